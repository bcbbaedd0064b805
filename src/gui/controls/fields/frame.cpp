#include "controls/fields/frame.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>
#include <QWheelEvent>
#include <qdrawutil.h>

#include <algorithm>

namespace platform {

namespace {

// The look of a frame: an etched border whose top edge runs through the middle of the caption, the
// caption standing across it near the left corner, so that the controls placed below it in the frame
// (from 240 twips down) lie clear of both; a frame without a border shows its caption alone. A style
// of the frame's own view, not a style sheet: a style sheet would also restyle every control inside
// the frame and take their own background colours from them.
class FrameStyle : public QProxyStyle {
public:
    static constexpr int kIndent = 6;  // the caption's distance from the left edge, in pixels
    static constexpr int kPadding = 2; // the room beside the caption where the border stops

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box) return QProxyStyle::subControlRect(control, option, part, widget);
        const QFontMetrics& fm = box->fontMetrics;
        const QString caption = box->text;
        const int captionHeight = caption.isEmpty() ? 0 : fm.height();
        switch (part) {
        case SC_GroupBoxLabel: {
            if (caption.isEmpty()) return {};
            const int width = fm.horizontalAdvance(QString(caption).remove(QLatin1Char('&'))) + 2 * kPadding;
            return QRect(kIndent, 0, std::min(width, std::max(0, box->rect.width() - kIndent)), captionHeight);
        }
        case SC_GroupBoxFrame:
            return box->rect.adjusted(0, captionHeight / 2, 0, 0);
        case SC_GroupBoxContents:
            return box->rect.adjusted(1, std::max(captionHeight, 1), -1, -1);
        default:
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);
        if (!(box->features & QStyleOptionFrame::Flat)) {
            painter->save();
            QRegion region(box->rect);
            if (!label.isEmpty()) region -= label;
            painter->setClipRegion(region);
            qDrawShadeRect(painter, subControlRect(control, option, SC_GroupBoxFrame, widget), box->palette, true, 1,
                           0);
            painter->restore();
        }
        if (!label.isEmpty())
            drawItemText(painter, label, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic, box->palette,
                         box->state & State_Enabled, box->text, QPalette::WindowText);
    }
};

// The one style of all frame views; made again for a new application.
QStyle* TheFrameStyle() {
    static QPointer<FrameStyle> style;
    if (!style) {
        style = new FrameStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

// The view of a frame: the wheel goes to the frame's handler.
class FrameView : public QGroupBox {
public:
    explicit FrameView(QWidget* parent) : QGroupBox(parent) {}

protected:
    void wheelEvent(QWheelEvent* e) override {
        auto* owner = Control::ViewOwner<Frame>(this);
        const int steps = e->angleDelta().y() / 120;
        if (!owner || !owner->MouseWheel || steps == 0) {
            QGroupBox::wheelEvent(e);
            return;
        }
        owner->MouseWheel(steps);
        e->accept();
    }
};
} // namespace

Frame::Frame(QString name) : Control(std::move(name)) {
    clickOnMouseUp_ = true;
    tabStop_ = false;
    width_ = 2000;
    height_ = 1500;
}

bool Frame::SetCaption(const QString& caption) {
    caption_ = caption;
    SyncView();
    return true;
}

bool Frame::SetBorderStyle(int style) {
    if (style < 0 || style > 1) return false;
    borderStyle_ = style;
    SyncView();
    return true;
}

void Frame::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    if (auto* f = dynamic_cast<const Frame*>(&source)) {
        caption_ = f->caption_;
        borderStyle_ = f->borderStyle_;
    }
    SyncView();
}

QWidget* Frame::CreateView(QWidget* parent) {
    auto* box = new FrameView(parent);
    box->setFocusPolicy(Qt::NoFocus);
    box->setStyle(TheFrameStyle());
    return box;
}

void Frame::SyncView() {
    auto* box = qobject_cast<QGroupBox*>(View());
    if (!box) return;
    box->setTitle(caption_);
    box->setFlat(borderStyle_ == 0);
}

PictureBox::PictureBox(QString name) : Control(std::move(name)) {
    clickOnMouseUp_ = true;
    width_ = 2000;
    height_ = 1500;
}

bool PictureBox::SetBorderStyle(int style) {
    if (style < 0 || style > 1) return false;
    borderStyle_ = style;
    SyncView();
    return true;
}

bool PictureBox::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    SyncView();
    return true;
}

void PictureBox::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    if (auto* p = dynamic_cast<const PictureBox*>(&source)) {
        borderStyle_ = p->borderStyle_;
        picture_ = p->picture_;
    }
    SyncView();
}

QWidget* PictureBox::CreateView(QWidget* parent) {
    auto* area = new QLabel(parent);
    area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return area;
}

void PictureBox::SyncView() {
    auto* area = qobject_cast<QLabel*>(View());
    if (!area) return;
    area->setFrameShape(borderStyle_ == 1 ? QFrame::StyledPanel : QFrame::NoFrame);
    area->setFrameShadow(QFrame::Sunken);
    area->setPixmap(picture_);
}

} // namespace platform
