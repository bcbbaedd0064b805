// Colours and drawing styles of the style cells: colour names and their values, the text colour
// that stays readable on a coloured cell, the items of the three picture combos (point mark, line
// type, colour) with their pictures, and the reading of a point-mark cell.
//
// Colour values are whole numbers red + 256 × green + 65536 × blue.
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {
class ImageCombo;
class ImageList;
} // namespace platform

namespace startup {

// Trims the argument in place and gives the value of a colour name ("красный" 255, "" and "черный"
// 0, ...; case does not matter); any other text gives its number ("255", "&HFF"), 0 for no number.
long ColorFromName(QString& name);

// The text colour for a cell of that back colour: 0 (black) when at least two of its red, green and
// blue parts are 128 or more, else 16777215 (white); a negative value gives white.
long ContrastColor(long color);

// One item of a picture combo: its text and the number of its picture in the combo's image list
// (0 for none).
struct StyleComboItem {
    QString text;
    int image = 0;
};
// The items of the three picture combos, in their order; the last item of each asks for a value of
// the user's own ("радиус...", "другая...", "палитра...").
const std::vector<StyleComboItem>& PointMarkComboItems();
const std::vector<StyleComboItem>& LineTypeComboItems();
const std::vector<StyleComboItem>& ColorComboItems();

// The pictures of the image lists of the picture combos, drawn by the program: picture number k
// (1-based, as the items name them) of each list; a null pixmap for a number the list lacks.
// Point marks and colours are 16 × 16 pixels, line types 32 × 16.
QPixmap PointMarkPicture(int image);
QPixmap LineTypePicture(int image);
QPixmap ColorPicture(int image);
constexpr int kPointMarkPictures = 16;
constexpr int kLineTypePictures = 10;
constexpr int kColorPictures = 7;

// Puts the drawn pictures into an image list (appended in number order, so picture k is image k).
void FillPointMarkImages(platform::ImageList& list);
void FillLineTypeImages(platform::ImageList& list);
void FillColorImages(platform::ImageList& list);

// Append the items of their table to the combo (without clearing it first).
void FillColorCombo(platform::ImageCombo& combo);
void FillLineTypeCombo(platform::ImageCombo& combo);
void FillPointMarkCombo(platform::ImageCombo& combo);

// Reads a point-mark cell ("окружн. 2,5", "R=3") into a mark name (in the spelling of the names
// table; "радиус" for a positive radius without a name; "" for neither) and a radius (0 for none).
QString ParsePointMark(const QString& cellText, double& radius);

// The highest index of the program-wide lists of point styles and line styles (inherited/geometry.h),
// -1 while a list is empty; no operation of the program fills them.
int PointStylesUBound();
int LineStylesUBound();

} // namespace startup
