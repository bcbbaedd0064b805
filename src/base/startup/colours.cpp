/*
 * Supplies the colours and drawing styles of the style cells. Colour names become numeric values,
 * and each back colour gets a readable text colour. The three picture combos get their item tables
 * and pictures drawn at run time, and a point-mark cell is read into a mark name and a radius.
 * Each picture function looks up its own item table, and ColorPicture goes through ColorFromName,
 * so a swatch shows the same value the colour's name gives. The combo tables are function-local
 * statics, built on first use and shared by every caller.
 */
#include "startup/colours.h"

#include "inherited/geometry_state.h"
#include "startup/program_names.h"
#include "startup/text_routines.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace startup {

namespace {

// One row of the name table: the upper-case spelling compared against, and the colour value it
// stands for.
struct NamedColor {
    const char* upper;
    long value;
};
// Compared in this order, the empty text first.
const NamedColor kColorNames[] = {
    {"", 0},
    {"ЧЕРНЫЙ", 0},
    {"КРАСНЫЙ", 255},
    {"ГОЛУБОЙ", 16763904},
    {"ЗЕЛЕНЫЙ", 65280},
    {"Т.ЗЕЛЕНЫЙ", 26112},
    {"ЖЕЛТЫЙ", 65535},
    {"СИНИЙ", 8323072},
};

// Splits a colour value into its parts, lowest byte first: red, then green, then blue. For
// example, 255 gives pure red and 65280 gives pure green.
QColor FromNumber(long value) {
    return QColor(static_cast<int>(value & 255), static_cast<int>((value >> 8) & 255),
                  static_cast<int>((value >> 16) & 255));
}

const QColor kInk(0, 0, 0);

// Every picture starts from a transparent sheet, so only the drawn marks cover the combo's
// background.
QPixmap Blank(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

// Trimming writes back into the caller's string, so the caller sees the trimmed text. Names are
// compared in upper case, which makes "Красный" and "КРАСНЫЙ" both give 255.
long ColorFromName(QString& name) {
    name = TrimBlanks(name);
    const QString upper = name.toUpper();
    for (const NamedColor& named : kColorNames)
        if (upper == QString::fromUtf8(named.upper)) return named.value;
    bool ok = true;
    const double value = LeadingNumber(name, &ok);
    // When LeadingNumber clears ok, or gives an infinite or NaN value, the result is 0, the same
    // as black.
    if (!ok || !std::isfinite(value)) return 0;
    const double rounded = std::nearbyint(value); // halves to the even neighbour
    // Only values from the signed 32-bit minimum up to the unsigned 32-bit maximum are kept;
    // anything outside that gives 0.
    if (rounded < -2147483648.0 || rounded > 4294967295.0) return 0;
    return static_cast<long>(rounded);
}

// Counts the parts of 128 or more. For 65535: blue = 65535 / 65536 = 0, green = 65535 / 256 = 255
// and red = 255. Two parts are bright, so the text is black.
long ContrastColor(long color) {
    if (color < 0) return 16777215;
    const long blue = color / 65536;
    const long green = (color - 65536 * blue) / 256;
    const long red = color % 256;
    const int bright = (red >= 128) + (green >= 128) + (blue >= 128);
    return bright >= 2 ? 0 : 16777215;
}

// Items are listed in display order, not picture order. Their image numbers pick pictures 1–16 of
// PointMarkPicture, and the custom item "радиус..." has no picture.
const std::vector<StyleComboItem>& PointMarkComboItems() {
    static const std::vector<StyleComboItem> items = {
        {QStringLiteral("нет"), 0},
        {QStringLiteral("окружн. зал. 1 мм"), 15},
        {QStringLiteral("окружн."), 1},
        {QStringLiteral("окружн. зал."), 2},
        {QStringLiteral("окружн. зал. 3 мм"), 12},
        {QStringLiteral("квадрат 2 мм"), 3},
        {QStringLiteral("кв.зал. 2 мм"), 4},
        {QStringLiteral("квадрат 3 мм"), 5},
        {QStringLiteral("кв.зал. 3 мм"), 6},
        {QStringLiteral("точка"), 7},
        {QStringLiteral("станция"), 8},
        {QStringLiteral("квадрат пол."), 9},
        {QStringLiteral("треуг. вверх"), 10},
        {QStringLiteral("треуг. вниз"), 11},
        {QStringLiteral("треуг. 3 мм с точкой"), 13},
        {QStringLiteral("квадр. 2 мм с точкой"), 14},
        {QStringLiteral("окруж. 1 мм с точкой"), 16},
        {QStringLiteral("радиус..."), 0},
    };
    return items;
}

const std::vector<StyleComboItem>& LineTypeComboItems() {
    static const std::vector<StyleComboItem> items = {
        {QStringLiteral("нет"), 0},
        {QStringLiteral("сплошная"), 1},
        {QStringLiteral("пунктирная"), 2},
        {QStringLiteral("двойная"), 3},
        {QStringLiteral("дв.пунктир"), 4},
        {QStringLiteral("длин.пунктир"), 5},
        {QStringLiteral("шир.пунктир"), 6},
        {QStringLiteral("пунктир 1 т."), 7},
        {QStringLiteral("пунктир 2 т."), 8},
        {QStringLiteral("стрелка влево"), 9},
        {QStringLiteral("стрелка вправо"), 10},
        {QStringLiteral("другая..."), 0},
    };
    return items;
}

// The items are numbered 1–7 in list order, which is why ColorPicture can find picture k's name at
// index k − 1.
const std::vector<StyleComboItem>& ColorComboItems() {
    static const std::vector<StyleComboItem> items = {
        {QStringLiteral("черный"), 1},  {QStringLiteral("красный"), 2},    {QStringLiteral("голубой"), 3},
        {QStringLiteral("зеленый"), 4}, {QStringLiteral("т.зеленый"), 5},  {QStringLiteral("желтый"), 6},
        {QStringLiteral("синий"), 7},   {QStringLiteral("палитра..."), 0},
    };
    return items;
}

// Pictures share one painter and one pen of width 1.2. The lambdas set the brush they need each
// time, so no case depends on what an earlier step left behind.
QPixmap PointMarkPicture(int image) {
    if (image < 1 || image > kPointMarkPictures) return {};
    QPixmap pixmap = Blank(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(8, 8);
    QPen pen(kInk, 1.2);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    auto circle = [&](double radius, bool filled) {
        p.setBrush(filled ? QBrush(kInk) : Qt::NoBrush);
        p.drawEllipse(c, radius, radius);
    };
    auto square = [&](double half, bool filled) {
        p.setBrush(filled ? QBrush(kInk) : Qt::NoBrush);
        p.drawRect(QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half));
    };
    auto triangle = [&](bool up) {
        QPolygonF t;
        if (up)
            t << QPointF(8, 2) << QPointF(14, 13) << QPointF(2, 13);
        else
            t << QPointF(8, 14) << QPointF(14, 3) << QPointF(2, 3);
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(t);
    };
    // Turns the pen off so the dot is exactly its radius, without an outline widening it, then
    // restores the shared pen for any strokes that follow.
    auto dot = [&](double radius) {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(c, radius, radius);
        p.setPen(pen);
    };
    switch (image) {
    case 1:
        circle(5, false);
        break; // окружн.
    case 2:
        circle(5, true);
        break; // окружн. зал.
    case 3:
        square(3.5, false);
        break; // квадрат 2 мм
    case 4:
        square(3.5, true);
        break; // кв.зал. 2 мм
    case 5:
        square(5.5, false);
        break; // квадрат 3 мм
    case 6:
        square(5.5, true);
        break; // кв.зал. 3 мм
    case 7:
        dot(2);
        break; // точка
    case 8:    // станция: a circle with a centre dot and ticks
        circle(4, false);
        dot(1.3);
        p.drawLine(QPointF(8, 0.5), QPointF(8, 3));
        p.drawLine(QPointF(8, 13), QPointF(8, 15.5));
        p.drawLine(QPointF(0.5, 8), QPointF(3, 8));
        p.drawLine(QPointF(13, 8), QPointF(15.5, 8));
        break;
    // The filled half is drawn first without a pen, and the outline second, so the border stays
    // visible over the fill.
    case 9: // квадрат пол.: a square with its left half filled
        p.setBrush(kInk);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(2.5, 2.5, 5.5, 11));
        p.setPen(pen);
        square(5.5, false);
        break;
    case 10:
        triangle(true);
        break; // треуг. вверх
    case 11:
        triangle(false);
        break; // треуг. вниз
    case 12:
        circle(6.5, true);
        break; // окружн. зал. 3 мм
    // The dot sits at y 9.5 rather than at the picture centre 8. The triangle spans y 2 to 13, so
    // its centroid lies at (2 + 13 + 13) / 3 ≈ 9.3.
    case 13:   // треуг. 3 мм с точкой
        triangle(true);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(8, 9.5), 1.3, 1.3);
        break;
    case 14:
        square(3.5, false);
        dot(1);
        break; // квадр. 2 мм с точкой
    case 15:
        circle(2.5, true);
        break; // окружн. зал. 1 мм
    case 16:
        circle(3.5, false);
        dot(1);
        break; // окруж. 1 мм с точкой
    }
    return pixmap;
}

// Lines are drawn without antialiasing so that 1-pixel strokes stay crisp; only the arrowheads
// switch it on.
QPixmap LineTypePicture(int image) {
    if (image < 1 || image > kLineTypePictures) return {};
    QPixmap pixmap = Blank(32, 16);
    QPainter p(&pixmap);
    auto line = [&](double y, double width, const QVector<qreal>& dashes) {
        // A flat cap keeps each dash exactly its pattern length. Qt measures dash patterns in pen
        // widths, so {3, 2} at width 1 gives 3-pixel dashes and 2-pixel gaps, and {2, 1} at width
        // 3 gives 6 and 3.
        QPen pen(kInk, width, Qt::SolidLine, Qt::FlatCap);
        if (!dashes.isEmpty()) pen.setDashPattern(dashes);
        p.setPen(pen);
        p.drawLine(QPointF(2, y), QPointF(30, y));
    };
    // The shaft is drawn first, with a plain pen. The filled head then covers its end without an
    // outline.
    auto arrow = [&](bool left) {
        line(8, 1, {});
        p.setRenderHint(QPainter::Antialiasing);
        QPolygonF head;
        if (left)
            head << QPointF(1, 8) << QPointF(8, 4) << QPointF(8, 12);
        else
            head << QPointF(31, 8) << QPointF(24, 4) << QPointF(24, 12);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawPolygon(head);
    };
    switch (image) {
    case 1:
        line(8, 1, {});
        break; // сплошная
    case 2:
        line(8, 1, {3, 2});
        break; // пунктирная
    case 3:
        line(6, 1, {});
        line(10, 1, {});
        break; // двойная
    case 4:
        line(6, 1, {3, 2});
        line(10, 1, {3, 2});
        break; // дв.пунктир
    case 5:
        line(8, 1, {8, 3});
        break; // длин.пунктир
    case 6:
        line(8, 3, {2, 1});
        break; // шир.пунктир (dash lengths in pen widths)
    case 7:
        line(8, 1, {6, 2, 1, 2});
        break; // пунктир 1 т.
    case 8:
        line(8, 1, {6, 2, 1, 2, 1, 2});
        break; // пунктир 2 т.
    case 9:
        arrow(true);
        break; // стрелка влево
    case 10:
        arrow(false);
        break; // стрелка вправо
    }
    return pixmap;
}

QPixmap ColorPicture(int image) {
    if (image < 1 || image > kColorPictures) return {};
    QPixmap pixmap = Blank(16, 16);
    QPainter p(&pixmap);
    // The name is copied into a local string because ColorFromName trims its argument in place.
    QString name = ColorComboItems().at(static_cast<size_t>(image - 1)).text;
    p.setPen(QColor(64, 64, 64));
    p.setBrush(FromNumber(ColorFromName(name)));
    p.drawRect(QRect(1, 2, 13, 11));
    return pixmap;
}

// Matching is done on the upper-cased text. Each name found is cut out before the next names are
// tried, and the last name found is the one kept, so the order of Names().PointMarkNames decides
// between overlapping names.
QString ParsePointMark(const QString& cellText, double& radius) {
    QString work = cellText.toUpper();
    work = TrimBlanks(work);
    QString result;
    for (const QString& name : Names().PointMarkNames) {
        const QString upper = name.toUpper();
        if (work.contains(upper)) {
            work.remove(upper);
            result = name;
        }
    }
    work = TrimBlanks(work);
    radius = 0;
    if (!work.isEmpty()) {
        // Minus signs are removed, so the radius never comes out negative. The decimal comma
        // becomes a point, so "2,5" is read as 2.5.
        work.remove(u'-');
        work.replace(u',', u'.');
        bool ok = true;
        const double value = LeadingNumber(NumericFilter(work, 0), &ok);
        if (ok) radius = value;
    }
    // A radius given without any mark name is reported as the mark "радиус".
    if (radius > 0 && result.isEmpty()) result = QStringLiteral("радиус");
    return result;
}

int PointStylesUBound() {
    return SafeUBound(inherited::Geometry().PointStyles);
}
int LineStylesUBound() {
    return SafeUBound(inherited::Geometry().LineStyles);
}

} // namespace startup
