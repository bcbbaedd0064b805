// Pictures kept for other controls (toolbar buttons, picture combos): a 1-based list of pictures
// with keys. It has no view.
#pragma once

#include "controls/control.h"

#include <QIcon>
#include <QPixmap>
#include <memory>
#include <vector>

namespace platform {

struct ListImage {
    QString Key;
    QString Tag;
    int Index = 0; // 1-based position
    QPixmap Picture;
};

class ImageList : public Control {
public:
    explicit ImageList(QString name = {});
    QString TypeName() const override { return QStringLiteral("ImageList"); }

    // Size of the pictures in pixels; 0 takes the size of the first picture added.
    int ImageWidth() const { return imageWidth_; }
    int ImageHeight() const { return imageHeight_; }
    bool SetImageWidth(int pixels);
    bool SetImageHeight(int pixels);

    // Adds a picture at a 1-based position (0 or -1: at the end); null when the position is out of
    // range or the key is already used.
    ListImage* Add(int index, const QString& key, const QPixmap& picture);
    bool Remove(int index);
    bool Remove(const QString& key);
    void Clear();
    int Count() const { return static_cast<int>(images_.size()); }
    // By 1-based position or by key; null when there is none.
    ListImage* Item(int index) const;
    ListImage* Item(const QString& key) const;
    // The picture at a 1-based position scaled to the list's size (a null pixmap when there is none).
    QPixmap Picture(int index) const;
    QIcon Icon(int index) const { return QIcon(Picture(index)); }

    void CopyFrom(const Control& source) override;

protected:
    QWidget* CreateView(QWidget*) override { return nullptr; }

private:
    void Renumber();
    int imageWidth_ = 0, imageHeight_ = 0;
    std::vector<std::unique_ptr<ListImage>> images_;
};

} // namespace platform
