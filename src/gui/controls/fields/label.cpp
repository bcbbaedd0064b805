/*
 * Keeps a label's caption and display settings and mirrors them onto a plain QLabel. Each setter
 * stores its value, refits the size through FitSize when AutoSize is on, and then calls SyncView,
 * which writes to the QLabel only if a view exists. The caption's line breaks are normalised the
 * same way for measuring and for display. A font change refits the size as well.
 */
#include "controls/fields/label.h"

#include "platform/units.h"

#include <QFontMetrics>
#include <QLabel>

namespace platform {

Label::Label(QString name) : Control(std::move(name)) {
    clickOnMouseUp_ = true;
    // A label is left out of the tab order.
    tabStop_ = false;
}

bool Label::SetCaption(const QString& caption) {
    caption_ = caption;
    FitSize();
    SyncView();
    return true;
}

bool Label::SetAlignment(int alignment) {
    // Only 0, 1 and 2 are taken; any other value returns false and leaves the alignment as it was.
    if (alignment < 0 || alignment > 2) return false;
    alignment_ = alignment;
    SyncView();
    return true;
}

bool Label::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    FitSize();
    return true;
}

bool Label::SetWordWrap(bool wrap) {
    wordWrap_ = wrap;
    FitSize();
    SyncView();
    return true;
}

bool Label::SetBorderStyle(int style) {
    if (style < 0 || style > 1) return false;
    borderStyle_ = style;
    SyncView();
    return true;
}

bool Label::SetBackStyle(int style) {
    if (style < 0 || style > 1) return false;
    backStyle_ = style;
    SyncView();
    return true;
}

void Label::CopyFrom(const Control& source) {
    // The base part is copied first. The label's own fields are copied only when the source is a
    // Label; otherwise the view is just synced again with the base's state.
    Control::CopyFrom(source);
    if (auto* l = dynamic_cast<const Label*>(&source)) {
        caption_ = l->caption_;
        alignment_ = l->alignment_;
        autoSize_ = l->autoSize_;
        wordWrap_ = l->wordWrap_;
        borderStyle_ = l->borderStyle_;
        backStyle_ = l->backStyle_;
    }
    SyncView();
}

void Label::FitSize() {
    // Without AutoSize the label keeps whatever size it was given.
    if (!autoSize_) return;
    QFontMetrics fm(Font());
    QString text = caption_;
    // CR LF is turned into LF first, then any lone CR, so each break counts once: "a\r\nb"
    // measures as two lines, not three.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (wordWrap_) {
        // With wrapping the width stays as it is, taken as at least 1 pixel so a zero width still
        // gives a rectangle to wrap into. The large height is only a bound that keeps the text
        // from being cut off, and only the height is set from the result.
        QRect r = fm.boundingRect(QRect(0, 0, std::max(1, TwipsToPixelsX(width_)), 100000), Qt::TextWordWrap, text);
        SetHeight(PixelsToTwipsY(r.height()));
    } else {
        // Without wrapping the width follows the longest line, plus 2 pixels. The height is never
        // less than one line's, so an empty caption keeps the height of one line.
        QRect r = fm.boundingRect(QRect(0, 0, 100000, 100000), 0, text);
        SetWidth(PixelsToTwipsX(r.width() + 2));
        SetHeight(PixelsToTwipsY(std::max(r.height(), fm.height())));
    }
}

void Label::ApplyFont() {
    Control::ApplyFont();
    FitSize();
}

QWidget* Label::CreateView(QWidget* parent) {
    auto* label = new QLabel(parent);
    // Plain text, so a caption that looks like markup is shown as typed.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void Label::SyncView() {
    auto* label = qobject_cast<QLabel*>(View());
    if (!label) return;
    QString text = caption_;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    label->setText(text);
    Qt::Alignment h = alignment_ == 1 ? Qt::AlignRight : alignment_ == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    label->setAlignment(h | Qt::AlignTop);
    // A label of fixed size breaks its caption into lines at its width; an automatic one grows instead.
    label->setWordWrap(!autoSize_ || wordWrap_);
    label->setFrameShape(borderStyle_ == 1 ? QFrame::Box : QFrame::NoFrame);
    // The background is filled only for BackStyle 1 with a back colour other than -1.
    label->setAutoFillBackground(backStyle_ == 1 && backColor_ != -1);
}

void Label::LetGoOfView(QWidget* view, bool pooled) {
    auto* label = qobject_cast<QLabel*>(view);
    // Only a pooled view is reset: its text and frame are cleared so the next label to use it does
    // not show this one's caption or box.
    if (!label || !pooled) return;
    label->clear();
    label->setFrameShape(QFrame::NoFrame);
}

} // namespace platform
