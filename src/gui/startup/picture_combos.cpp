// The fill routines of the three picture combos and of their image lists.
#include <QWidget> // before the controls, whose views are widgets

#include "startup/colours.h"

#include "controls/fields/imagecombo.h"
#include "controls/fields/imagelist.h"

namespace startup {

namespace {

void FillCombo(platform::ImageCombo& combo, const std::vector<StyleComboItem>& items) {
    for (const StyleComboItem& item : items) combo.Add(0, QString(), item.text, item.image);
}

void FillImages(platform::ImageList& list, int count, QPixmap (*picture)(int)) {
    for (int k = 1; k <= count; ++k) list.Add(0, QString(), picture(k));
}

} // namespace

void FillColorCombo(platform::ImageCombo& combo) {
    FillCombo(combo, ColorComboItems());
}

void FillLineTypeCombo(platform::ImageCombo& combo) {
    FillCombo(combo, LineTypeComboItems());
}

void FillPointMarkCombo(platform::ImageCombo& combo) {
    FillCombo(combo, PointMarkComboItems());
}

void FillPointMarkImages(platform::ImageList& list) {
    FillImages(list, kPointMarkPictures, &PointMarkPicture);
}

void FillLineTypeImages(platform::ImageList& list) {
    FillImages(list, kLineTypePictures, &LineTypePicture);
}

void FillColorImages(platform::ImageList& list) {
    FillImages(list, kColorPictures, &ColorPicture);
}

} // namespace startup
