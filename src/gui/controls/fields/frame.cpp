#include "controls/fields/frame.h"

#include <QGroupBox>
#include <QLabel>
#include <QWheelEvent>

namespace platform {

namespace {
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
    return box;
}

void Frame::SyncView() {
    auto* box = qobject_cast<QGroupBox*>(View());
    if (!box) return;
    box->setTitle(caption_);
    if (borderStyle_ == 0) {
        box->setFlat(true);
        // Named after the view itself, so that frames inside it keep their own border.
        box->setObjectName(QStringLiteral("frame%1").arg(reinterpret_cast<quintptr>(box)));
        box->setStyleSheet(
            QStringLiteral("QGroupBox#%1 { border: none; margin: 0; padding: 0; }").arg(box->objectName()));
    } else {
        box->setFlat(false);
        box->setStyleSheet(QString());
    }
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
