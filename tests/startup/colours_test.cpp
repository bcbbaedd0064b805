/*
 * Tests the colour and style helpers: reading a colour from a name or a number, choosing black or
 * white text for a background, parsing a point mark's name and radius, and filling the picture
 * combos and image lists. Colours are longs with red in the lowest byte, so 255 is красный and
 * 65280 is зеленый. The picture test runs three lists through one table of count, picture
 * function, fill function and combo items. It ties every image number an item names to a picture
 * that the filled list holds.
 */
#include <QWidget> // before the controls, whose views are widgets

#include "startup/colours.h"
#include "startup/grid_helpers.h"

#include "controls/fields/imagecombo.h"
#include "controls/fields/imagelist.h"

#include <QImage>
#include <gtest/gtest.h>
#include <vector>

using namespace startup;

namespace {

// ColorFromName takes its argument by reference and trims it in place, so a name of blanks only
// comes back empty.
TEST(ColorFromName, GivesTheValueOfANameOrANumberAndTrimsTheArgument) {
    struct Case {
        QString name;
        long value;
        QString argument;
    };
    // Names match in any case, as "КРАСНЫЙ" shows; decimal text and &H hex text are read as
    // numbers, and an unknown word gives 0, the same value as черный.
    const std::vector<Case> cases = {
        {QStringLiteral(" т.зеленый "), 26112, QStringLiteral("т.зеленый")},
        {QString(), 0, QString()},
        {QStringLiteral("черный"), 0, QStringLiteral("черный")},
        {QStringLiteral("КРАСНЫЙ"), 255, QStringLiteral("КРАСНЫЙ")},
        {QStringLiteral("Голубой"), 16763904, QStringLiteral("Голубой")},
        {QStringLiteral("зеленый"), 65280, QStringLiteral("зеленый")},
        {QStringLiteral("желтый"), 65535, QStringLiteral("желтый")},
        {QStringLiteral("синий"), 8323072, QStringLiteral("синий")},
        {QStringLiteral("255"), 255, QStringLiteral("255")},
        {QStringLiteral("&HFF"), 255, QStringLiteral("&HFF")},
        {QStringLiteral("16777215"), 16777215, QStringLiteral("16777215")},
        {QStringLiteral("абв"), 0, QStringLiteral("абв")},
        {QStringLiteral("  "), 0, QString()},
    };
    for (const auto& c : cases) {
        QString argument = c.name;
        EXPECT_EQ(ColorFromName(argument), c.value) << c.name.toStdString();
        EXPECT_EQ(argument, c.argument);
    }
}

TEST(ContrastColor, ChoosesBlackOnBrightAndWhiteOnDarkColours) {
    const std::vector<std::pair<long, long>> cases = {
        {16763904, 0},        // голубой: red 0, green 204, blue 255
        {255, 16777215},      // красный
        {65535, 0},           // желтый
        {0, 16777215},        // черный
        {1, 16777215},        // black as the grid's colour 1
        {16777215, 0},        // white
        {8323072, 16777215},  // синий
        {128 + 128 * 256, 0}, // exactly 128 counts as bright
        {-1, 16777215},
    };
    // Both -1 and the grid's colour 1 get white text, like black itself.
    for (const auto& [color, text] : cases) EXPECT_EQ(ContrastColor(color), text) << color;
}

TEST(ParsePointMark, ReadsAMarkNameAndARadius) {
    struct Case {
        QString text;
        QString name;
        double radius;
    };
    // Known names come back lowercased and trimmed, with any number in them kept and the radius
    // left at 0. A trailing number with a decimal comma is read as the radius and cut from the
    // name. Text that is only a number, with a sign or "R=" in front, is named радиус and gets the
    // absolute value. Unreadable text gives an empty name.
    const std::vector<Case> cases = {
        {QStringLiteral("окружн. зал. 3 мм"), QStringLiteral("окружн. зал. 3 мм"), 0},
        {QStringLiteral("окружн. зал. 1 мм"), QStringLiteral("окружн. зал. 1 мм"), 0},
        {QStringLiteral("ОКРУЖН. ЗАЛ."), QStringLiteral("окружн. зал."), 0},
        {QStringLiteral("окружн. 2,5"), QStringLiteral("окружн."), 2.5},
        {QStringLiteral("точка 1,5"), QStringLiteral("точка"), 1.5},
        {QStringLiteral("2,5"), QStringLiteral("радиус"), 2.5},
        {QStringLiteral("-3"), QStringLiteral("радиус"), 3},
        {QStringLiteral("R=3"), QStringLiteral("радиус"), 3},
        {QStringLiteral("абв"), QString(), 0},
        {QString(), QString(), 0},
        {QStringLiteral("треуг. 3 мм с точкой"), QStringLiteral("треуг. 3 мм с точкой"), 0},
        {QStringLiteral(" квадрат пол. "), QStringLiteral("квадрат пол."), 0},
    };
    for (const auto& c : cases) {
        // Starting at -1 shows that ParsePointMark always writes the radius, setting 0 when it
        // reads no number.
        double radius = -1;
        EXPECT_EQ(ParsePointMark(c.text, radius), c.name) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(radius, c.radius) << c.text.toStdString();
    }
}

TEST(StyleTables, AreEmpty) {
    // Both style tables start empty, so each upper bound is -1.
    EXPECT_EQ(PointStylesUBound(), -1);
    EXPECT_EQ(LineStylesUBound(), -1);
}

// The texts and image numbers of a filled combo.
std::vector<std::pair<QString, int>> ItemsOf(const platform::ImageCombo& combo) {
    std::vector<std::pair<QString, int>> items;
    // Combo items are numbered from 1 to Count, so index 0 of the result holds item 1.
    for (int i = 1; i <= combo.Count(); ++i) items.emplace_back(combo.Item(i)->Text(), combo.Item(i)->Image());
    return items;
}

TEST(PictureCombos, AreFilledWithTheirItemsInOrder) {
    platform::ImageCombo marks, lines, colours;
    FillPointMarkCombo(marks);
    FillLineTypeCombo(lines);
    FillColorCombo(colours);
    const auto markItems = ItemsOf(marks);
    // The first and last of the 18 marks, "нет" and "радиус...", carry image 0, which means no
    // picture.
    ASSERT_EQ(markItems.size(), 18u);
    EXPECT_EQ(markItems.front(), std::make_pair(QStringLiteral("нет"), 0));
    EXPECT_EQ(markItems[1], std::make_pair(QStringLiteral("окружн. зал. 1 мм"), 15));
    EXPECT_EQ(markItems[4], std::make_pair(QStringLiteral("окружн. зал. 3 мм"), 12));
    EXPECT_EQ(markItems[16], std::make_pair(QStringLiteral("окруж. 1 мм с точкой"), 16));
    EXPECT_EQ(markItems.back(), std::make_pair(QStringLiteral("радиус..."), 0));
    const auto lineItems = ItemsOf(lines);
    ASSERT_EQ(lineItems.size(), 12u);
    // Line types 1 to 10 carry images 1 to 10 in order, so index k holds image k.
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(lineItems[static_cast<size_t>(k)].second, k);
    EXPECT_EQ(lineItems[10].first, QStringLiteral("стрелка вправо"));
    EXPECT_EQ(lineItems.back(), std::make_pair(QStringLiteral("другая..."), 0));
    const auto colourItems = ItemsOf(colours);
    ASSERT_EQ(colourItems.size(), 8u);
    EXPECT_EQ(colourItems.front(), std::make_pair(QStringLiteral("черный"), 1));
    EXPECT_EQ(colourItems[6], std::make_pair(QStringLiteral("синий"), 7));
    EXPECT_EQ(colourItems.back(), std::make_pair(QStringLiteral("палитра..."), 0));

    // Appended, not replaced: a second fill doubles the items.
    FillColorCombo(colours);
    EXPECT_EQ(colours.Count(), 16);
}

TEST(PictureCombos, EveryImageNumberHasAPictureThatShowsSomething) {
    struct List {
        int count;
        QPixmap (*picture)(int);
        void (*fill)(platform::ImageList&);
        const std::vector<StyleComboItem>& items;
    };
    const List lists[] = {
        {kPointMarkPictures, &PointMarkPicture, &FillPointMarkImages, PointMarkComboItems()},
        {kLineTypePictures, &LineTypePicture, &FillLineTypeImages, LineTypeComboItems()},
        {kColorPictures, &ColorPicture, &FillColorImages, ColorComboItems()},
    };
    for (const auto& list : lists) {
        // Picture numbers run from 1 to count; 0 and count + 1 give null pixmaps, which pins both
        // ends of the range.
        EXPECT_TRUE(list.picture(0).isNull());
        EXPECT_TRUE(list.picture(list.count + 1).isNull());
        std::vector<QImage> seen;
        for (int k = 1; k <= list.count; ++k) {
            const QImage image = list.picture(k).toImage();
            ASSERT_FALSE(image.isNull()) << k;
            EXPECT_EQ(image.height(), 16);
            bool inked = false;
            // Both loops stop at the first pixel with any alpha, so a picture that is fully
            // transparent fails.
            for (int y = 0; y < image.height() && !inked; ++y)
                for (int x = 0; x < image.width() && !inked; ++x) inked = qAlpha(image.pixel(x, y)) > 0;
            EXPECT_TRUE(inked) << "picture " << k << " is empty";
            // Each picture is compared with every earlier one, so any two equal pictures in the
            // list are caught.
            for (const QImage& other : seen) EXPECT_NE(image, other) << "picture " << k << " repeats another";
            seen.push_back(image);
        }
        // Every image number an item names exists in the filled list.
        platform::ImageList images;
        list.fill(images);
        // A fill adds exactly count pictures to an empty list.
        EXPECT_EQ(images.Count(), list.count);
        for (const auto& item : list.items) {
            // Items with image 0 have no picture and are skipped.
            if (item.image > 0) {
                EXPECT_FALSE(images.Picture(item.image).isNull()) << item.text.toStdString();
            }
        }
    }
}

// ComboItemPicture finds the item by its text in any case and returns the list's picture for that
// item's image number. It gives a null pixmap when the item has no picture, when no item has that
// text, or when the text is empty.
TEST(ComboItemPicture, FindsThePictureOfAnItemByItsTextInAnyCase) {
    platform::ImageList images;
    FillColorImages(images);
    platform::ImageCombo colours;
    colours.SetImageList(&images);
    FillColorCombo(colours);
    const QImage red = ComboItemPicture(images, colours, QStringLiteral("КРАСНЫЙ")).toImage();
    ASSERT_FALSE(red.isNull());
    // красный is the colour combo's second item and carries image 2.
    EXPECT_EQ(red, images.Picture(2).toImage());
    // The pictures are 16 pixels high, so (8, 8) lies inside the filled colour.
    EXPECT_EQ(QColor(red.pixel(8, 8)), QColor(255, 0, 0));
    EXPECT_TRUE(ComboItemPicture(images, colours, QStringLiteral("палитра...")).isNull()); // no picture
    EXPECT_TRUE(ComboItemPicture(images, colours, QStringLiteral("255")).isNull());        // no item
    EXPECT_TRUE(ComboItemPicture(images, colours, QString()).isNull());
}

} // namespace
