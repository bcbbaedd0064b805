// Containers: a Frame (a box with a caption) and a PictureBox (a plain area that may show a
// picture). Their children are placed in twips from the container's top left corner.
#pragma once

#include "controls/control.h"

#include <QPixmap>

namespace platform {

class Frame : public Control {
public:
    explicit Frame(QString name = {});
    QString TypeName() const override { return QStringLiteral("Frame"); }

    QString Caption() const override { return caption_; }
    bool SetCaption(const QString& caption) override;
    // 0 none, 1 a line around the frame.
    int BorderStyle() const { return borderStyle_; }
    bool SetBorderStyle(int style);

    void CopyFrom(const Control& source) override;

    // The mouse wheel turned over the frame or a control in it that leaves the wheel alone: the steps
    // turned, positive away from the user.
    std::function<void(int steps)> MouseWheel;

protected:
    QWidget* CreateView(QWidget* parent) override;
    void SyncView() override;

private:
    QString caption_;
    int borderStyle_ = 1;
};

class PictureBox : public Control {
public:
    explicit PictureBox(QString name = {});
    QString TypeName() const override { return QStringLiteral("PictureBox"); }

    // 0 none, 1 a sunken line around the area.
    int BorderStyle() const { return borderStyle_; }
    bool SetBorderStyle(int style);
    QPixmap Picture() const { return picture_; }
    bool SetPicture(const QPixmap& picture);

    void CopyFrom(const Control& source) override;

protected:
    QWidget* CreateView(QWidget* parent) override;
    void SyncView() override;

private:
    int borderStyle_ = 1;
    QPixmap picture_;
};

} // namespace platform
