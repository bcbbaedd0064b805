/*
 * Keeps a status bar's panels as a model of Panel objects, owned by the StatusBar in a vector and
 * numbered from 1 by Renumber, and mirrors them into a QStatusBar view made of labels. Each Panel
 * setter stores its value and, once the panel has an owner, calls back into the bar. A text change
 * goes to SyncPanelText, which rewrites one label in place; any other change goes to SyncView,
 * which rebuilds every label from the model. PanelLabel cuts a text that does not fit and keeps
 * the whole text as its tooltip.
 */
#include "controls/bars/statusbar.h"

#include "platform/units.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolTip>

namespace platform {

namespace {

// A panel's label. A text wider than the panel shows up to its edge ending in "…", and whole as the
// label's tooltip (in lines when it is wider than the screen), unless the panel has a tooltip of its own.
class PanelLabel : public QLabel {
public:
    // The text is shown as plain text, never as rich text, and the tooltip is worked out as soon
    // as the label exists.
    PanelLabel(const QString& text, const QString& ownTip, QWidget* parent) : QLabel(text, parent), ownTip_(ownTip) {
        setTextFormat(Qt::PlainText);
        Refit();
    }
    void SetPanelText(const QString& text) {
        setText(text);
        Refit();
    }

protected:
    // A resize can make a text fit or stop fitting, so the tooltip is worked out again.
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        Refit();
    }
    // Only a cut text is painted here: the frame first, then the text cut with "…" inside the room
    // and aligned left, so its start stays in view.
    void paintEvent(QPaintEvent* event) override {
        if (!Cut()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        drawFrame(&painter);
        const QRect room = TextRoom();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
        style()->drawItemText(&painter, room, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), shown,
                              foregroundRole());
    }

private:
    // The room follows QLabel's own default indent: with no indent set and a frame, half an 'x'.
    // For example, margin 0, a frame and an 'x' 7 px wide give m = 3, so 3 px come off each side.
    QRect TextRoom() const {
        const int m =
            margin() +
            (indent() > 0 ? indent() : (frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0));
        return contentsRect().adjusted(m, 0, -m, 0);
    }
    bool Cut() const { return fontMetrics().horizontalAdvance(text()) > TextRoom().width(); }
    // The text broken at its blanks into lines that take at most two thirds of the screen's width.
    QString TipLines(const QString& text) const {
        const QScreen* s = screen();
        // With no screen, a width of 1600 is assumed. A 1920 px screen gives a line room of 1280
        // px.
        const int room = (s ? s->availableGeometry().width() : 1600) * 2 / 3;
        const QFontMetrics fm(QToolTip::font());
        if (fm.horizontalAdvance(text) <= room) return text;
        QStringList lines;
        QString line;
        for (const QString& word : text.split(QLatin1Char(' '))) {
            const QString wider = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // A line is never broken while it is empty, so a single word wider than the room keeps
            // a line of its own and no empty lines appear.
            if (!line.isEmpty() && fm.horizontalAdvance(wider) > room) {
                lines << line;
                line = word;
            } else {
                line = wider;
            }
        }
        lines << line;
        return lines.join(QLatin1Char('\n'));
    }
    void Refit() {
        // A panel's own tooltip always wins; otherwise there is a tooltip only while the text is
        // cut, and it is cleared once the text fits.
        const QString tip = !ownTip_.isEmpty() ? ownTip_ : (Cut() ? TipLines(text()) : QString());
        if (toolTip() != tip) setToolTip(tip);
    }
    QString ownTip_;
};

} // namespace

// Only this panel's label is updated, not the whole bar rebuilt.
bool Panel::SetText(const QString& text) {
    text_ = text;
    if (owner_) owner_->SyncPanelText(*this);
    return true;
}
bool Panel::SetStyle(int style) {
    // The range 0..6 covers sbrText to sbrDate.
    if (style < 0 || style > 6) return false;
    style_ = style;
    if (owner_) owner_->SyncView();
    return true;
}
bool Panel::SetWidth(int twips) {
    if (twips < 0) return false;
    width_ = twips;
    if (owner_) owner_->SyncView();
    return true;
}
bool Panel::SetAutoSize(int mode) {
    if (mode < 0 || mode > 2) return false;
    autoSize_ = mode;
    if (owner_) owner_->SyncView();
    return true;
}
bool Panel::SetAlignment(int alignment) {
    if (alignment < 0 || alignment > 2) return false;
    alignment_ = alignment;
    if (owner_) owner_->SyncView();
    return true;
}
bool Panel::SetToolTipText(const QString& text) {
    toolTip_ = text;
    if (owner_) owner_->SyncView();
    return true;
}
bool Panel::SetVisible(bool visible) {
    visible_ = visible;
    if (owner_) owner_->SyncView();
    return true;
}

// The height is 315 twips, and Add with its defaults puts the one first panel at the end.
StatusBar::StatusBar(QString name) : Control(std::move(name)) {
    align_ = vbAlignBottom;
    height_ = 315;
    width_ = 6000;
    tabStop_ = false;
    Add();
}

StatusBar::~StatusBar() = default;

Panel* StatusBar::Add(int index, const QString& key, const QString& text, int style) {
    // Count() + 1 is a valid position, the end. With 2 panels, 3 appends and 4 returns null; -1
    // and 0 also append.
    if (index < -1 || index > Count() + 1 || style < 0 || style > 6) return nullptr;
    if (!key.isEmpty() && Panels(key)) return nullptr;
    if (index <= 0) index = Count() + 1;
    auto panel = std::make_unique<Panel>();
    panel->owner_ = this;
    panel->key_ = key;
    panel->text_ = text;
    panel->style_ = style;
    Panel* raw = panel.get();
    // Renumber keeps every panel's index_ equal to its 1-based place, which SyncPanelText uses to
    // find the panel's label.
    panels_.insert(panels_.begin() + (index - 1), std::move(panel));
    Renumber();
    SyncView();
    return raw;
}

bool StatusBar::Remove(int index) {
    if (index < 1 || index > Count()) return false;
    panels_.erase(panels_.begin() + (index - 1));
    Renumber();
    SyncView();
    return true;
}

void StatusBar::Clear() {
    panels_.clear();
    SyncView();
}

Panel* StatusBar::Panels(int index) const {
    if (index < 1 || index > Count()) return nullptr;
    return panels_[index - 1].get();
}

Panel* StatusBar::Panels(const QString& key) const {
    if (key.isEmpty()) return nullptr;
    for (const auto& panel : panels_) {
        if (panel->key_ == key) return panel.get();
    }
    return nullptr;
}

bool StatusBar::SetStyle(int style) {
    if (style < 0 || style > 1) return false;
    style_ = style;
    SyncView();
    return true;
}

bool StatusBar::SetSimpleText(const QString& text) {
    simpleText_ = text;
    SyncView();
    return true;
}

void StatusBar::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    // The panels are copied deeply, and each copy is given this bar as its owner; the order is
    // kept, so the copied indices stay right.
    if (auto* s = dynamic_cast<const StatusBar*>(&source)) {
        style_ = s->style_;
        simpleText_ = s->simpleText_;
        panels_.clear();
        for (const auto& p : s->panels_) {
            auto copy = std::make_unique<Panel>(*p);
            copy->owner_ = this;
            panels_.push_back(std::move(copy));
        }
    }
    SyncView();
}

void StatusBar::Renumber() {
    for (size_t i = 0; i < panels_.size(); ++i) panels_[i]->index_ = static_cast<int>(i) + 1;
}

QWidget* StatusBar::CreateView(QWidget* parent) {
    auto* bar = new QStatusBar(parent);
    bar->setSizeGripEnabled(false);
    return bar;
}

QString StatusBar::ShownText(const Panel& panel) {
    // The time and date are read when the label is built or updated.
    if (panel.style_ == sbrTime) return QTime::currentTime().toString(QStringLiteral("HH:mm"));
    if (panel.style_ == sbrDate) return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    return panel.text_;
}

void StatusBar::SyncPanelText(const Panel& panel) {
    auto* bar = qobject_cast<QStatusBar*>(View());
    if (!bar) return;
    // The panel's own label takes the text; the others stay as they are.
    const auto labels = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    // With the simple style, or labels out of step with the panels, no label matches the panel one
    // to one, so the bar is rebuilt instead.
    if (style_ == 1 || labels.size() != static_cast<qsizetype>(panels_.size()) || panel.index_ < 1 ||
        panel.index_ > labels.size()) {
        SyncView();
        return;
    }
    // A label that is not a PanelLabel still gets the text, but with no cutting or tooltip.
    if (auto* label = dynamic_cast<PanelLabel*>(labels[panel.index_ - 1]))
        label->SetPanelText(ShownText(panel));
    else
        labels[panel.index_ - 1]->setText(ShownText(panel));
}

void StatusBar::SyncView() {
    auto* bar = qobject_cast<QStatusBar*>(View());
    if (!bar) return;
    // The labels are made again from the model: a status bar holds few of them.
    for (QLabel* old : bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        bar->removeWidget(old);
        delete old;
    }
    // Any temporary message is dropped as well, so the rebuilt labels are what shows.
    bar->clearMessage();
    if (style_ == 1) {
        auto* label = new QLabel(simpleText_, bar);
        bar->addWidget(label, 1);
        label->show();
        return;
    }
    for (const auto& p : panels_) {
        auto* label = new PanelLabel(ShownText(*p), p->toolTip_, bar);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAlignment((p->alignment_ == 1   ? Qt::AlignHCenter
                             : p->alignment_ == 2 ? Qt::AlignRight
                                                  : Qt::AlignLeft) |
                            Qt::AlignVCenter);
        // AutoSize 0 fixes the width; otherwise the width is a minimum of at most 600 twips, so a
        // 1440-twip panel may shrink to 600.
        if (p->autoSize_ == 0)
            label->setFixedWidth(TwipsToPixelsX(p->width_));
        else
            label->setMinimumWidth(TwipsToPixelsX(std::min(p->width_, 600)));
        // Stretch 1 makes AutoSize 1 take the room that is left.
        bar->addWidget(label, p->autoSize_ == 1 ? 1 : 0);
        // A hidden panel still gets its label, so the labels stay one per panel, as SyncPanelText
        // requires.
        label->setVisible(p->visible_);
    }
}

} // namespace platform
