/*
 * Holds an owned, 1-based list of keyed pictures and a common image size that controls such as
 * ImageCombo read. Add and Remove keep each image's Index equal to its position through Renumber.
 * The size is fixed by the first picture added unless it was set before. Picture scales the stored
 * picture to that size on each read, so stored pictures keep their own size.
 */
#include "controls/fields/imagelist.h"

#include <QWidget>

namespace platform {

ImageList::ImageList(QString name) : Control(std::move(name)) {
    tabStop_ = false;
}

bool ImageList::SetImageWidth(int pixels) {
    // Changing the size resizes nothing stored; a 0 in either dimension makes Picture return
    // pictures at their own size.
    if (pixels < 0) return false;
    imageWidth_ = pixels;
    return true;
}

bool ImageList::SetImageHeight(int pixels) {
    if (pixels < 0) return false;
    imageHeight_ = pixels;
    return true;
}

ListImage* ImageList::Add(int index, const QString& key, const QPixmap& picture) {
    if (index > Count() + 1 || index < -1) return nullptr;
    if (!key.isEmpty() && Item(key)) return nullptr;
    if (index <= 0) index = Count() + 1;
    // The first picture decides any dimension still 0: a 16×16 picture added to an empty list of
    // size 0 makes the size 16×16.
    if (images_.empty()) {
        if (imageWidth_ == 0) imageWidth_ = picture.width();
        if (imageHeight_ == 0) imageHeight_ = picture.height();
    }
    auto image = std::make_unique<ListImage>();
    image->Key = key;
    image->Picture = picture;
    ListImage* raw = image.get();
    images_.insert(images_.begin() + (index - 1), std::move(image));
    Renumber();
    return raw;
}

bool ImageList::Remove(int index) {
    if (index < 1 || index > Count()) return false;
    images_.erase(images_.begin() + (index - 1));
    Renumber();
    return true;
}

bool ImageList::Remove(const QString& key) {
    ListImage* image = Item(key);
    // Removal by key goes through the image's Index, which Renumber keeps current.
    return image && Remove(image->Index);
}

void ImageList::Clear() {
    // The image size stays, so pictures added later are scaled to it.
    images_.clear();
}

ListImage* ImageList::Item(int index) const {
    if (index < 1 || index > Count()) return nullptr;
    return images_[index - 1].get();
}

ListImage* ImageList::Item(const QString& key) const {
    if (key.isEmpty()) return nullptr;
    for (const auto& image : images_) {
        if (image->Key == key) return image.get();
    }
    return nullptr;
}

QPixmap ImageList::Picture(int index) const {
    ListImage* image = Item(index);
    if (!image) return {};
    // Scaling ignores the aspect ratio: a 32×24 picture read from a 16×16 list comes back 16×16.
    if (imageWidth_ > 0 && imageHeight_ > 0 && image->Picture.size() != QSize(imageWidth_, imageHeight_))
        return image->Picture.scaled(imageWidth_, imageHeight_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image->Picture;
}

void ImageList::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    if (auto* l = dynamic_cast<const ImageList*>(&source)) {
        imageWidth_ = l->imageWidth_;
        imageHeight_ = l->imageHeight_;
        images_.clear();
        for (const auto& image : l->images_) images_.push_back(std::make_unique<ListImage>(*image));
    }
}

void ImageList::Renumber() {
    for (size_t i = 0; i < images_.size(); ++i) images_[i]->Index = static_cast<int>(i) + 1;
}

} // namespace platform
