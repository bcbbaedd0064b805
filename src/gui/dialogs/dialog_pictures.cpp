/*
 * Draws each named 16 × 16 picture into a transparent pixmap with a QPainter, using three shared
 * helpers: a page with a folded corner, a folder whose open form adds a lighter flap, and a
 * centred text glyph. DialogPicture compares the name with each known name in turn. A name that
 * matches none falls through every branch and returns the transparent pixmap untouched. Some names
 * share a drawing: "open" is the same open folder as "folderOpen", and "new" is a page without the
 * lines of "page".
 */
#include "dialogs/dialog_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace dialogs {

namespace {

// Outlines a page from (3,1) to (13,15) whose top right corner is cut off diagonally from (10,1)
// to (13,4), filled with the given colour and edged in grey; the pen and brush it sets stay on the
// painter for the caller.
void Page(QPainter& p, const QColor& fill) {
    QPainterPath path;
    path.moveTo(3, 1);
    path.lineTo(10, 1);
    path.lineTo(13, 4);
    path.lineTo(13, 15);
    path.lineTo(3, 15);
    path.closeSubpath();
    p.setPen(QColor(90, 90, 90));
    p.setBrush(fill);
    p.drawPath(path);
}

// A folder body 13 × 10 at (1,4) with a 5 × 2 tab above it at (1,2); the open form draws a
// slanted, lighter flap over the lower body, from the edge (3,8)-(15,8) down to (13,14)-(1,14).
void Folder(QPainter& p, bool open) {
    p.setPen(QColor(150, 110, 20));
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(1, 4, 13, 10);
    p.drawRect(1, 2, 5, 2);
    if (open) {
        QPolygonF flap({QPointF(3, 8), QPointF(15, 8), QPointF(13, 14), QPointF(1, 14)});
        p.setBrush(QColor(252, 226, 140));
        p.drawPolygon(flap);
    }
}

// Draws the text centred in the whole 16 × 16 square with a copy of the painter's current font at
// the given pixel size; the font and pen it sets remain on the painter, and each DialogPicture
// call uses a new painter.
void Glyph(QPainter& p, const QString& text, const QColor& color, int size = 9, bool bold = true) {
    QFont f = p.font();
    f.setPixelSize(size);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(color);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
}

} // namespace

QPixmap DialogPicture(const QString& name) {
    QPixmap pixmap(16, 16);
    // Starting transparent keeps every unpainted pixel see-through, which is also what an unknown
    // name returns.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor blue(30, 70, 160), green(30, 120, 40), red(170, 40, 40), dark(60, 60, 60);
    if (name == QLatin1String("page")) {
        Page(p, Qt::white);
        p.setPen(QColor(150, 150, 150));
        // Three grey text lines at y = 6, 9 and 12; the loop stops once y passes 12.
        for (int y = 6; y <= 12; y += 3) p.drawLine(5, y, 11, y);
    } else if (name == QLatin1String("folderOpen")) {
        Folder(p, true);
    } else if (name == QLatin1String("folderClosed")) {
        Folder(p, false);
    } else if (name == QLatin1String("sortText")) {
        Glyph(p, QStringLiteral("АЯ"), blue, 8);
    } else if (name == QLatin1String("sortCode")) {
        Glyph(p, QStringLiteral("09"), blue, 8);
    } else if (name == QLatin1String("expand")) {
        p.setPen(dark);
        p.drawRect(3, 3, 10, 10);
        p.drawLine(5, 8, 11, 8);
        p.drawLine(8, 5, 8, 11);
    } else if (name == QLatin1String("collapse")) {
        p.setPen(dark);
        p.drawRect(3, 3, 10, 10);
        // The expand box without its vertical stroke: a minus where expand has a plus.
        p.drawLine(5, 8, 11, 8);
    } else if (name == QLatin1String("new")) {
        Page(p, Qt::white);
    } else if (name == QLatin1String("open")) {
        Folder(p, true);
    } else if (name == QLatin1String("save")) {
        p.setPen(dark);
        p.setBrush(QColor(70, 110, 180));
        p.drawRect(1, 1, 14, 14);
        p.setBrush(Qt::white);
        p.drawRect(4, 2, 8, 5);
    } else if (name == QLatin1String("print")) {
        p.setPen(dark);
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 8, 5);
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(1, 6, 14, 6);
        p.setBrush(Qt::white);
        p.drawRect(4, 10, 8, 5);
    } else if (name == QLatin1String("copy")) {
        Page(p, QColor(235, 235, 235));
        // The second page is drawn two pixels right and down over the grey first one, so the pair
        // reads as a copy; this branch ends the drawing, so the translation affects nothing else.
        p.translate(2, 2);
        Page(p, Qt::white);
    } else if (name == QLatin1String("cut")) {
        Glyph(p, QStringLiteral("✂"), dark, 13, false);
    } else if (name == QLatin1String("paste")) {
        p.setPen(dark);
        p.setBrush(QColor(200, 160, 90));
        p.drawRect(2, 2, 11, 13);
        p.setBrush(Qt::white);
        p.drawRect(6, 6, 8, 9);
    } else if (name == QLatin1String("undo")) {
        Glyph(p, QStringLiteral("↶"), blue, 14);
    } else if (name == QLatin1String("check")) {
        Glyph(p, QStringLiteral("✓"), green, 14);
    } else if (name == QLatin1String("sign")) {
        Glyph(p, QStringLiteral("✎"), dark, 13, false);
    } else if (name == QLatin1String("zip")) {
        Glyph(p, QStringLiteral("ZIP"), red, 7);
    } else if (name == QLatin1String("bigger")) {
        Glyph(p, QStringLiteral("A+"), dark, 9);
    } else if (name == QLatin1String("smaller")) {
        Glyph(p, QStringLiteral("a-"), dark, 9);
    } else if (name == QLatin1String("find")) {
        // The lens is an 8 × 8 circle at (2,2) with a handle from (9,9) to (14,14), drawn with a
        // 2-pixel pen and no fill.
        p.setPen(QPen(dark, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(2, 2, 8, 8);
        p.drawLine(9, 9, 14, 14);
    }
    return pixmap;
}

} // namespace dialogs
