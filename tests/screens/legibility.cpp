/*
 * Walks a shown window and its shown descendants and collects one line for each text that does not
 * fit its control and each control that covers a sibling. LegibilityProblems drives the walk: it
 * checks the caption and the window's own children, then for every shown descendant its tooltip,
 * the overlaps among its children, whether it stays within its parent, and the check for its kind.
 * Each check measures the text with the control's font metrics against its geometry and adds the
 * style's pixel metrics for indicators, frames and padding. Each line names the control through
 * NameOf. The combo check opens and closes the popup, so the window has to be shown first.
 */
#include "legibility.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>
#include <QToolTip>
#include <QSizeGrip>
#include <QToolBar>
#include <QAbstractScrollArea>
#include <QRegularExpression>
#include <QToolButton>
#include <QWidget>

namespace testsupport {

namespace {

// The control's class, its text (shortened) and where it stands in its parent.
QString NameOf(const QWidget* w) {
    // Object names starting with "frame" are left out, and the text is cut to 40 characters. The
    // geometry is relative to the parent, giving for example "QLabel lbl "Name" [8,12 120×20]".
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QStringLiteral("frame")))
        name += QLatin1Char(' ') + w->objectName();
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
    if (auto* box = qobject_cast<const QGroupBox*>(w)) text = box->title();
    if (!text.isEmpty()) name += QStringLiteral(" \"") + text.left(40) + QLatin1Char('"');
    const QRect g = w->geometry();
    return name + QStringLiteral(" [%1,%2 %3×%4]").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

// "Save && E&xit" becomes "Save & Exit": the doubled mark is parked as \x01 while the single marks
// are removed, then turned back. A \x01 already in the text would come out as an ampersand.
QString Plain(QString text) {
    // An accelerator mark is not drawn; a doubled one draws one ampersand.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Takes the width of the widest line, because a multi-line text is as wide as its longest line and
// not as the sum of its lines.
int LinesWidth(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// Uses visibility relative to the window, so a control counts as shown only when every ancestor up
// to the window is visible. A control of zero width or height is treated as not shown.
bool Shown(const QWidget* w, const QWidget* window) {
    return w->isVisibleTo(window) && w->width() > 0 && w->height() > 0;
}

void CheckLabel(const QLabel* label, QStringList& problems) {
    QString text = label->text();
    if (text.isEmpty()) return;
    // Rich text is measured by its plain text as a QTextDocument renders it, so tags and entities
    // do not add width.
    if (Qt::mightBeRichText(text) && label->textFormat() != Qt::PlainText) {
        QTextDocument doc;
        doc.setHtml(text);
        text = doc.toPlainText();
    }
    const QFontMetrics fm(label->font());
    // The label's margin is taken off every side of the contents rectangle, so the text is
    // measured against the space left inside the frame.
    const QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const QString shown = Plain(text);
    // A wrapped label overflows in two ways: when one word is wider than the room, or when
    // heightForWidth at the current width asks for more than one pixel above the label's height.
    if (label->wordWrap()) {
        for (const QString& word : shown.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (fm.horizontalAdvance(word) > room.width())
                problems << NameOf(label) + QStringLiteral(" \"") + shown +
                                QStringLiteral("\": a word is wider than the label");
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height() + 1)
            problems << NameOf(label) + QStringLiteral(" \"") + shown +
                            QStringLiteral("\": needs %1 px of height, has %2").arg(needed).arg(label->height());
        return;
    }
    // Without wrapping, each newline adds a line of fm.height(), and two pixels of slack are
    // allowed. For example, two 15 px lines (30 px) pass in a room 28 px high but fail in one 27
    // px high.
    const int lines = int(shown.count(QLatin1Char('\n'))) + 1;
    if (LinesWidth(fm, shown) > room.width())
        problems << NameOf(label) + QStringLiteral(" \"") + shown +
                        QStringLiteral("\": %1 px of text in %2 px").arg(LinesWidth(fm, shown)).arg(room.width());
    if (fm.height() * lines > room.height() + 2)
        problems << NameOf(label) + QStringLiteral(" \"") + shown +
                        QStringLiteral("\": %1 px high text in %2 px").arg(fm.height() * lines).arg(room.height());
}

void CheckButton(const QAbstractButton* button, QStringList& problems) {
    const QString text = Plain(button->text());
    if (text.isEmpty()) return;
    // The text of an icon-only tool button is not drawn, so it is not measured.
    if (auto* tool = qobject_cast<const QToolButton*>(button);
        tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return;
    const QFontMetrics fm(button->font());
    const QStyle* style = button->style();
    int needed = LinesWidth(fm, text);
    // A check box or radio button adds its style's indicator width and the gap between the
    // indicator and the label to the text width.
    if (qobject_cast<const QCheckBox*>(button)) {
        needed += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                  style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    } else if (qobject_cast<const QRadioButton*>(button)) {
        needed += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
                  style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
    } else {
        // Push and tool buttons get a frame width on each side and, with an icon, the icon width
        // plus four pixels of gap.
        needed += 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        if (!button->icon().isNull()) needed += button->iconSize().width() + 4;
    }
    if (needed > button->width())
        problems << NameOf(button) + QStringLiteral(" \"") + text +
                        QStringLiteral("\": needs %1 px, has %2").arg(needed).arg(button->width());
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    if (fm.height() * lines > button->height())
        problems << NameOf(button) + QStringLiteral(" \"") + text +
                        QStringLiteral("\": %1 px high text in %2 px").arg(fm.height() * lines).arg(button->height());
}

void CheckGroupBox(const QGroupBox* box, const QWidget* window, QStringList& problems) {
    // The style option is filled the way the group box is painted, so subControlRect returns the
    // rectangle where the style draws the title.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame;
    if (!box->title().isEmpty()) option.subControls |= QStyle::SC_GroupBoxLabel;
    if (box->isFlat()) option.features |= QStyleOptionFrame::Flat;
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const QString title = Plain(box->title());
    if (!title.isEmpty() && QFontMetrics(box->font()).horizontalAdvance(title) > box->width())
        problems << NameOf(box) + QStringLiteral(" \"") + title +
                        QStringLiteral("\": the title is wider than the frame");
    // The width check runs before this return, and a frame without a title has no label rectangle
    // that a child could cover.
    if (title.isEmpty()) return;
    // A control in the frame stands below its title.
    for (const QWidget* child : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!Shown(child, window) || child->isWindow()) continue;
        if (child->geometry().intersects(label))
            problems << NameOf(child) + QStringLiteral(" lies under the title of ") + NameOf(box) +
                            QStringLiteral(" \"") + title + QLatin1Char('"');
    }
}

void CheckTabs(const QTabBar* bar, QStringList& problems) {
    const QFontMetrics fm(bar->font());
    // The style's horizontal tab padding is added to each tab's text width, and so is the icon
    // plus four pixels when the tab has an icon.
    const int padding = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        // A hidden tab has no drawn rectangle, so it is skipped.
        if (!bar->isTabVisible(i)) continue;
        const QRect r = bar->tabRect(i);
        int needed = fm.horizontalAdvance(Plain(bar->tabText(i))) + padding;
        if (!bar->tabIcon(i).isNull()) needed += bar->iconSize().width() + 4;
        if (r.width() < needed)
            problems << NameOf(bar) + QStringLiteral(" tab \"") + bar->tabText(i) +
                            QStringLiteral("\": %1 px wide, needs %2").arg(r.width()).arg(needed);
    }
}

// The popup is shown only to let the view size itself, and the viewport width is read before it is
// hidden. The list must be at least the widest entry plus 8 px, but never more than the screen
// less 40 px, with 1600 px assumed when there is no screen. For example, a widest entry of 300 px
// on a 1280 px screen needs 308 px, while one of 1300 px needs only 1240 px.
void CheckCombo(QComboBox* combo, QStringList& problems) {
    if (combo->count() == 0) return;
    const QAbstractItemView* view = combo->view();
    // The list as it opens.
    combo->showPopup();
    const int opened = view->viewport()->width();
    combo->hidePopup();
    const QFontMetrics fm(view->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
    const QScreen* screen = combo->screen() ? combo->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1600;
    // An entry's text stands a few pixels off the list's edges; the list itself stays within the screen.
    const int margins = 8;
    const int listWidth = opened;
    if (listWidth < std::min(widest + margins, screenWidth - 40))
        problems << NameOf(combo) + QStringLiteral(": the open list is %1 px wide, its longest entry needs %2")
                                        .arg(listWidth)
                                        .arg(widest);
    int cut = 0;
    QString first;
    // An entry that does not fit passes only when its tooltip role holds exactly its text. The
    // entries that fail are counted, and only the first one is named.
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        if (fm.horizontalAdvance(text) + margins <= listWidth) continue;
        if (combo->itemData(i, Qt::ToolTipRole).toString() == text) continue;
        if (cut++ == 0) first = text;
    }
    if (cut > 0)
        problems << NameOf(combo) + QStringLiteral(": %1 entries are cut in the open list without their whole text as "
                                                   "tooltip, the first \"%2\"")
                                        .arg(cut)
                                        .arg(first);
}

void CheckToolTip(const QWidget* w, QStringList& problems) {
    const QString tip = w->toolTip();
    if (tip.isEmpty()) return;
    // QChar(0x2026) is the horizontal ellipsis. A tooltip containing one counts as cut, whatever
    // its width.
    if (tip.contains(QChar(0x2026)))
        problems << NameOf(w) + QStringLiteral(": the tooltip \"") + tip + QStringLiteral("\" is cut");
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1600;
    // Rich tooltips are not measured, and a plain one is measured line by line in the tooltip font
    // against the available screen width.
    if (!Qt::mightBeRichText(tip) && LinesWidth(QFontMetrics(QToolTip::font()), tip) > screenWidth)
        problems << NameOf(w) + QStringLiteral(": the tooltip \"") + tip +
                        QStringLiteral("\" is wider than the screen");
}

// A tab strip's body: the controls of its tabs stand on it.
bool IsTabStripBody(const QWidget* w) {
    // Only a direct child tab bar marks a widget as a tab strip body.
    return !w->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly).isEmpty();
}

// A label that shows nothing.
bool IsEmptyLabel(const QWidget* w) {
    auto* label = qobject_cast<const QLabel*>(w);
    return label && label->text().isEmpty() && label->pixmap().isNull() && label->frameShape() == QFrame::NoFrame;
}

// Two shown siblings whose overlap the user does not see as one control over another.
bool OverlapAllowed(const QWidget* lower, const QWidget* upper) {
    // The pairs allowed here are: a tab strip body, an empty label or a size grip on either side,
    // a label lying wholly under a scroll area, and a tool bar whose visible buttons stay clear of
    // the other control.
    if (IsTabStripBody(lower) || IsTabStripBody(upper)) return true;
    if (IsEmptyLabel(lower) || IsEmptyLabel(upper)) return true;
    if (qobject_cast<const QSizeGrip*>(lower) || qobject_cast<const QSizeGrip*>(upper)) return true;
    // A table's caption lies beneath its grid, which covers it whole and names its columns itself.
    if (qobject_cast<const QLabel*>(lower) && qobject_cast<const QAbstractScrollArea*>(upper) &&
        upper->geometry().contains(lower->geometry()))
        return true;
    // A control on a tool bar stands beside its buttons.
    for (const QWidget* bar : {lower, upper}) {
        const QWidget* other = bar == lower ? upper : lower;
        if (!qobject_cast<const QToolBar*>(bar)) continue;
        for (const QWidget* button : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (button->isVisible() && button->geometry().translated(bar->pos()).intersects(other->geometry()))
                return false;
        return true;
    }
    return false;
}

void CheckOverlaps(const QWidget* parent, const QWidget* window, QStringList& problems) {
    std::vector<const QWidget*> shown; // in stacking order, the lowest first
    for (const QWidget* child : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && Shown(child, window)) shown.push_back(child);
    // Every pair of shown siblings is tested once, the lower one first, because OverlapAllowed
    // checks the caption case only as label below and scroll area above.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const QRect common = shown[i]->geometry().intersected(shown[j]->geometry());
            // Positions in twips rounded to pixels may meet on one pixel's row or column.
            if (common.width() <= 1 || common.height() <= 1 || OverlapAllowed(shown[i], shown[j])) continue;
            problems << NameOf(shown[i]) + QStringLiteral(" and ") + NameOf(shown[j]) +
                            QStringLiteral(" overlap by %1×%2 px").arg(common.width()).arg(common.height());
        }
}

void CheckTitle(const QWidget* window, QStringList& problems) {
    QFont font = QApplication::font();
    font.setBold(true);
    // The title bar holds the window's icon and its buttons beside the caption.
    const int buttons = (window->windowFlags() & Qt::WindowMinimizeButtonHint ? 24 : 0) +
                        (window->windowFlags() & Qt::WindowMaximizeButtonHint ? 24 : 0) + 24 + 24 + 16;
    const int needed = QFontMetrics(font).horizontalAdvance(window->windowTitle()) + buttons;
    if (!window->windowTitle().isEmpty() && needed > window->width())
        problems << NameOf(window) + QStringLiteral(" caption \"") + window->windowTitle() +
                        QStringLiteral("\": needs %1 px, the window is %2").arg(needed).arg(window->width());
}

// A control with a text lies within its parent: a part beyond the parent's edge is cut off.
void CheckInsideParent(const QWidget* w, QStringList& problems) {
    // Only labels, buttons, group boxes and tab bars are checked, and an empty label or a control
    // without a parent widget is skipped.
    const bool texted = qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
                        qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabBar*>(w);
    if (!texted || IsEmptyLabel(w) || !w->parentWidget()) return;
    // Inside a scrolled area the view shows one part at a time.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p)) return;
    // The parent's rectangle is widened by one pixel on every side, so a control that reaches one
    // pixel past the edge still passes.
    const QRect inside = w->parentWidget()->rect().adjusted(-1, -1, 1, 1);
    if (!inside.contains(w->geometry()))
        problems << NameOf(w) +
                        QStringLiteral(" reaches beyond its parent %1 and is cut").arg(NameOf(w->parentWidget()));
}

} // namespace

// Without the direct-children flag, findChildren returns every descendant. The window's own
// children are checked for overlaps before the loop, because inside the loop each descendant
// checks only its own children.
QStringList LegibilityProblems(QWidget* window) {
    QStringList problems;
    CheckTitle(window, problems);
    CheckOverlaps(window, window, problems);
    for (QWidget* w : window->findChildren<QWidget*>(QString())) {
        // Separate windows such as popups are skipped, and so is any descendant not shown relative
        // to the window.
        if (w->isWindow() || !Shown(w, window)) continue;
        // A control inside a hidden one, or in a page of a stack not shown, is not seen.
        CheckToolTip(w, problems);
        CheckOverlaps(w, window, problems);
        CheckInsideParent(w, problems);
        if (auto* label = qobject_cast<QLabel*>(w)) CheckLabel(label, problems);
        if (auto* button = qobject_cast<QAbstractButton*>(w)) CheckButton(button, problems);
        if (auto* box = qobject_cast<QGroupBox*>(w)) CheckGroupBox(box, window, problems);
        if (auto* bar = qobject_cast<QTabBar*>(w)) CheckTabs(bar, problems);
        if (auto* combo = qobject_cast<QComboBox*>(w)) CheckCombo(combo, problems);
    }
    return problems;
}

} // namespace testsupport
