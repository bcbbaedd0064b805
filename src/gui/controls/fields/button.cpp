#include "controls/fields/button.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>

namespace platform {

namespace {

// The mark of the keyboard focus on a control the style marks only after a Tab of Qt's own (buttons, check
// boxes): a dotted frame in the highlight colour.
void DrawFocusMark(QWidget& w, const QRect& r) {
    QPainter painter(&w);
    painter.setPen(QPen(w.palette().color(QPalette::Highlight), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r);
}

// A push button whose caption is drawn smaller, down to 7 points, when the button is too narrow for
// it in the window's font, so that both ends of the caption stay readable.
class ButtonView : public QPushButton {
public:
    explicit ButtonView(QWidget* parent) : QPushButton(parent), base_(font()) {}

    void FitCaption() {
        fitting_ = true;
        QFont font = base_;
        const int room = width() - 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) - 2;
        QString caption = text();
        caption.remove(QLatin1Char('&'));
        while (font.pointSizeF() > 7 && QFontMetrics(font).horizontalAdvance(caption) > room)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        if (font != this->font()) setFont(font);
        fitting_ = false;
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QPushButton::resizeEvent(event);
        FitCaption();
    }
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        if (hasFocus()) DrawFocusMark(*this, rect().adjusted(3, 3, -4, -4));
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange && !fitting_) {
            base_ = font();
            FitCaption();
        }
        QPushButton::changeEvent(event);
    }

private:
    QFont base_; // the font the button is given; the caption is drawn in it when it fits
    bool fitting_ = false;
};

} // namespace

CommandButton::CommandButton(QString name) : Control(std::move(name)) {}

bool CommandButton::SetCaption(const QString& caption) {
    caption_ = caption;
    SyncView();
    return true;
}

bool CommandButton::SetDefault(bool value) {
    default_ = value;
    SyncView();
    return true;
}

bool CommandButton::SetCancel(bool value) {
    cancel_ = value;
    return true;
}

bool CommandButton::SetValue(int value) {
    if (value != 0) RaiseClick();
    return true;
}

void CommandButton::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    if (auto* b = dynamic_cast<const CommandButton*>(&source)) caption_ = b->caption_;
    SyncView();
}

QWidget* CommandButton::CreateView(QWidget* parent) {
    auto* button = new ButtonView(parent);
    // Enter on the focused button presses it, as Space does.
    button->setAutoDefault(true);
    QObject::connect(button, &QPushButton::clicked, button, [button] {
        if (auto* owner = ViewOwner<CommandButton>(button)) owner->RaiseClick();
    });
    return button;
}

void CommandButton::SyncView() {
    auto* button = qobject_cast<QPushButton*>(View());
    if (!button) return;
    button->setText(caption_);
    button->setDefault(default_);
    if (auto* view = dynamic_cast<ButtonView*>(button)) view->FitCaption();
}

// A check box whose state only the model changes: a click asks the model for the next value. While it holds
// the focus a mark frames its box (the box of a field has no caption of its own for the style to frame).
class CheckView : public QCheckBox {
public:
    explicit CheckView(QWidget* parent) : QCheckBox(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QCheckBox::paintEvent(event);
        if (!hasFocus()) return;
        QStyleOptionButton option;
        initStyleOption(&option);
        const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
        DrawFocusMark(*this, box.adjusted(-2, -2, 1, 1).intersected(rect().adjusted(0, 0, -1, -1)));
    }
    void nextCheckState() override {
        if (auto* owner = Control::ViewOwner<CheckBox>(this)) owner->UserClicked();
    }
};

CheckBox::CheckBox(QString name) : Control(std::move(name)) {}

bool CheckBox::SetCaption(const QString& caption) {
    caption_ = caption;
    SyncView();
    return true;
}

bool CheckBox::SetValue(int value) {
    if (value < 0 || value > 2) return false;
    if (value == value_) return true;
    value_ = value;
    SyncView();
    RaiseClick();
    return true;
}

bool CheckBox::SetAlignment(int alignment) {
    if (alignment < 0 || alignment > 1) return false;
    alignment_ = alignment;
    SyncView();
    return true;
}

void CheckBox::UserClicked() {
    if (!enabled_) return;
    // A click checks a clear or grey box and clears a checked one.
    SetValue(value_ == 1 ? 0 : 1);
}

void CheckBox::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    if (auto* c = dynamic_cast<const CheckBox*>(&source)) {
        caption_ = c->caption_;
        value_ = c->value_;
        alignment_ = c->alignment_;
    }
    SyncView();
}

QWidget* CheckBox::CreateView(QWidget* parent) {
    return new CheckView(parent);
}

void CheckBox::SyncView() {
    auto* box = qobject_cast<QCheckBox*>(View());
    if (!box) return;
    QSignalBlocker block(box);
    box->setText(caption_);
    box->setTristate(value_ == 2);
    box->setCheckState(value_ == 1 ? Qt::Checked : value_ == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    box->setLayoutDirection(alignment_ == 1 ? Qt::RightToLeft : Qt::LeftToRight);
}

void CommandButton::LetGoOfView(QWidget* view, bool pooled) {
    auto* button = qobject_cast<QPushButton*>(view);
    if (!button || !pooled) return;
    button->setText(QString());
    button->setDefault(false);
    button->setDown(false);
}

void CheckBox::LetGoOfView(QWidget* view, bool pooled) {
    auto* box = qobject_cast<QCheckBox*>(view);
    if (!box || !pooled) return;
    QSignalBlocker block(box);
    box->setText(QString());
    box->setTristate(false);
    box->setCheckState(Qt::Unchecked);
    box->setLayoutDirection(Qt::LeftToRight);
}

} // namespace platform
