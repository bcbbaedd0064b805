/*
 * Tests how a form's position, size and window state are saved to and restored from the program's
 * "Settings" section, in twips, under keys made of a prefix such as "Main" followed by Left, Top,
 * Width, Height and State. The fixture writes those raw values, reads them back, and measures the
 * primary screen's work area in twips, because RestorePlacement's two substitute results are
 * stated against it. A rectangle lying too far off the work area gives a default rectangle inset
 * 10% into it. A value that is no number, or that the form refuses, gives a fixed fallback
 * rectangle instead. The last tests call RectInside, PixelsToTwips, ChooseWorkArea and
 * SettingNumber directly.
 */
#include "startup/placement.h"

#include "support/fresh_env.h"
#include "platform/app.h"
#include "controls/form.h"
#include "platform/settings_store.h"
#include "platform/units.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cmath>

using startup::Rect;

namespace {

// All helpers are static and use the same program name, section and key names that SavePlacement
// and RestorePlacement use in these tests, so a test can lay down a stored placement exactly as it
// will be read back.
class PlacementTest : public testsupport::FreshEnvironment {
protected:
    static void Store(const QString& key, const QString& value) {
        ASSERT_TRUE(platform::SaveSetting(platform::ProgramName(), QStringLiteral("Settings"), key, value));
    }
    static QString Stored(const QString& key) {
        return platform::GetSetting(platform::ProgramName(), QStringLiteral("Settings"), key, QStringLiteral("<none>"));
    }
    // Tests that want one bad value call Store after this, so every other key holds a usable value
    // and only that one key decides the outcome.
    static void StorePlacement(int left, int top, int width, int height, int state) {
        Store("MainLeft", QString::number(left));
        Store("MainTop", QString::number(top));
        Store("MainWidth", QString::number(width));
        Store("MainHeight", QString::number(height));
        Store("MainState", QString::number(state));
    }
    // The primary screen's work area in twips.
    static Rect PrimaryTwips() {
        QRect g = QGuiApplication::primaryScreen()->availableGeometry();
        Rect r{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
        return startup::PixelsToTwips(r);
    }
    static Rect Placement(const platform::Form& f) {
        return Rect{f.Left(), f.Top(), f.Left() + f.Width(), f.Top() + f.Height()};
    }
    static void ExpectDefaultWithin(const platform::Form& f, const Rect& w) {
        // The default is inset by 10% of the work area at the left and top and is 80% of its size,
        // rounded to a whole twip. For a work area {0, 0, 28800, 15600} that is Left 2880, Top
        // 1560, Width 23040 and Height 12480, with state 0.
        int width = w.Right - w.Left, height = w.Bottom - w.Top;
        EXPECT_EQ(f.Left(), std::nearbyint(w.Left + width * 0.1));
        EXPECT_EQ(f.Top(), std::nearbyint(w.Top + height * 0.1));
        EXPECT_EQ(f.Width(), std::nearbyint(width * 0.8));
        EXPECT_EQ(f.Height(), std::nearbyint(height * 0.8));
        EXPECT_EQ(f.WindowState(), 0);
    }
    static void ExpectFallback(const platform::Form& f) {
        EXPECT_EQ(Placement(f), (Rect{1000, 1000, 11000, 8000}));
        EXPECT_EQ(f.WindowState(), 0);
    }
};

// With no stored keys the default rectangle is used; the ASSERT_GT stops the test on a zero-width
// work area, where every expected value would be 0.
TEST_F(PlacementTest, WithoutSettingsTheWindowCoversTheMiddleOfThePrimaryWorkArea) {
    platform::Form f;
    startup::RestorePlacement(f, "Main");
    Rect w = PrimaryTwips();
    ASSERT_GT(w.Right - w.Left, 0);
    ExpectDefaultWithin(f, w);
}

TEST_F(PlacementTest, SavedPlacementComesBack) {
    Rect w = PrimaryTwips();
    platform::Form a;
    a.Move(w.Left + 300, w.Top + 450, 6000, 4500);
    startup::SavePlacement(a, "Main");
    EXPECT_EQ(Stored("MainLeft"), QString::number(w.Left + 300));
    EXPECT_EQ(Stored("MainWidth"), "6000");
    EXPECT_EQ(Stored("MainState"), "0");

    platform::Form b;
    startup::RestorePlacement(b, "Main");
    EXPECT_EQ(Placement(b), (Rect{w.Left + 300, w.Top + 450, w.Left + 6300, w.Top + 4950}));
    EXPECT_EQ(b.WindowState(), 0);
}

// Each edge may stand up to 120 twips outside the primary work area. At 121 twips the stored
// rectangle is replaced by the default, not the fallback, because the stored values are themselves
// valid numbers and sizes.
TEST_F(PlacementTest, EdgesUpTo120TwipsOutsideAreKept) {
    Rect w = PrimaryTwips();
    int width = w.Right - w.Left, height = w.Bottom - w.Top;
    struct Case {
        const char* what;
        int left, top, right, bottom;
        bool kept;
    } cases[] = {
        {"left edge 120 out", w.Left - 120, w.Top, w.Left + 3000, w.Top + 3000, true},
        {"left edge 121 out", w.Left - 121, w.Top, w.Left + 3000, w.Top + 3000, false},
        {"top edge 120 out", w.Left, w.Top - 120, w.Left + 3000, w.Top + 3000, true},
        {"top edge 121 out", w.Left, w.Top - 121, w.Left + 3000, w.Top + 3000, false},
        {"right edge 120 out", w.Right - 3000, w.Top, w.Right + 120, w.Top + 3000, true},
        {"right edge 121 out", w.Right - 3000, w.Top, w.Right + 121, w.Top + 3000, false},
        {"bottom edge 120 out", w.Left, w.Bottom - 3000, w.Left + 3000, w.Bottom + 120, true},
        {"bottom edge 121 out", w.Left, w.Bottom - 3000, w.Left + 3000, w.Bottom + 121, false},
        {"whole work area", w.Left, w.Top, w.Right, w.Bottom, true},
        {"on a screen far to the right", w.Right + width, w.Top, w.Right + 2 * width, w.Top + height / 2, false},
    };
    // Every case stores all five keys again, so nothing from an earlier case is left over;
    // SCOPED_TRACE names the case in any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StorePlacement(c.left, c.top, c.right - c.left, c.bottom - c.top, 0);
        platform::Form f;
        startup::RestorePlacement(f, "Main");
        if (c.kept) {
            EXPECT_EQ(Placement(f), (Rect{c.left, c.top, c.right, c.bottom}));
        } else {
            ExpectDefaultWithin(f, w);
        }
    }
}

// A stored state of 1 restores as 0 while 2 is kept, surrounding spaces are accepted, and the
// state never changes the restored rectangle.
TEST_F(PlacementTest, StoredStates) {
    Rect w = PrimaryTwips();
    struct Case {
        QString state;
        int expected;
    } cases[] = {{"0", 0}, {"1", 0}, {"2", 2}, {" 2 ", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state.toStdString());
        StorePlacement(w.Left + 150, w.Top + 150, 5000, 4000, 0);
        Store("MainState", c.state);
        platform::Form f;
        startup::RestorePlacement(f, "Main");
        EXPECT_EQ(f.WindowState(), c.expected);
        EXPECT_EQ(Placement(f), (Rect{w.Left + 150, w.Top + 150, w.Left + 5150, w.Top + 4150}));
    }
}

// Only the normal rectangle is replaced, since it lies 5000 twips beyond the work area's right
// edge. Left becomes the default's 10% inset while state 2 stays.
TEST_F(PlacementTest, AMaximisedWindowOutsideItsScreenStaysMaximisedWithItsNormalPlacementMovedIn) {
    Rect w = PrimaryTwips();
    StorePlacement(w.Right + 5000, w.Top, 5000, 4000, 2);
    platform::Form f;
    startup::RestorePlacement(f, "Main");
    EXPECT_EQ(f.WindowState(), 2);
    EXPECT_EQ(f.Left(), std::nearbyint(w.Left + (w.Right - w.Left) * 0.1));
}

// Unlike an off-screen rectangle, a value in any of the five keys, the state included, that does
// not parse gives the fallback, and the stored state 2 is then dropped.
TEST_F(PlacementTest, AValueThatIsNoNumberGivesTheFallbackPlacement) {
    Rect w = PrimaryTwips();
    const QString keys[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight", "MainState"};
    const QString values[] = {"", "abc", "12px", "  "};
    for (const QString& key : keys) {
        for (const QString& value : values) {
            SCOPED_TRACE((key + "=" + value).toStdString());
            StorePlacement(w.Left + 150, w.Top + 150, 5000, 4000, 2);
            Store(key, value);
            platform::Form f;
            startup::RestorePlacement(f, "Main");
            ExpectFallback(f);
        }
    }
}

// These values parse as numbers but are refused: negative sizes, a state other than 0, 1 or 2, and
// a left edge of 1e12, which lies outside the range of int.
TEST_F(PlacementTest, AValueTheWindowRefusesGivesTheFallbackPlacement) {
    Rect w = PrimaryTwips();
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {{"MainWidth", "-5"}, {"MainHeight", "-1"},   {"MainState", "3"},
                 {"MainState", "-1"}, {"MainState", "70000"}, {"MainLeft", "1e12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        StorePlacement(w.Left + 150, w.Top + 150, 5000, 4000, 0);
        Store(c.key, c.value);
        platform::Form f;
        startup::RestorePlacement(f, "Main");
        ExpectFallback(f);
    }
}

// A size too small to use is no placement to restore: a window of 0 twips is never shown at all.
TEST_F(PlacementTest, ASizeTooSmallToUseGivesTheFallbackPlacement) {
    Rect w = PrimaryTwips();
    struct Case {
        int width;
        int height;
    } cases[] = {{0, 4000},
                 {5000, 0},
                 {15, 15},
                 {startup::kMinimumWindowWidth - 1, 4000},
                 {5000, startup::kMinimumWindowHeight - 1}};
    // Zero sizes, 15 by 15, and one twip below either minimum all give the fallback, while exactly
    // kMinimumWindowWidth by kMinimumWindowHeight is restored below.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        StorePlacement(w.Left + 150, w.Top + 150, c.width, c.height, 0);
        platform::Form f;
        startup::RestorePlacement(f, "Main");
        ExpectFallback(f);
    }
    // The smallest usable size is restored as it stands.
    StorePlacement(w.Left + 150, w.Top + 150, startup::kMinimumWindowWidth, startup::kMinimumWindowHeight, 0);
    platform::Form f;
    startup::RestorePlacement(f, "Main");
    EXPECT_EQ(f.Width(), startup::kMinimumWindowWidth);
    EXPECT_EQ(f.Height(), startup::kMinimumWindowHeight);
}

// Keys with the "frmClsf" prefix serve only that prefix, so "Main" still gets the default. No
// frmClsfState is stored, and the missing state does not stop the rectangle from being restored.
TEST_F(PlacementTest, PrefixesKeepTheirOwnPlacement) {
    Rect w = PrimaryTwips();
    Store("frmClsfLeft", QString::number(w.Left + 300));
    Store("frmClsfTop", QString::number(w.Top + 300));
    Store("frmClsfWidth", "3000");
    Store("frmClsfHeight", "2000");
    platform::Form clsf, main;
    startup::RestorePlacement(clsf, "frmClsf");
    startup::RestorePlacement(main, "Main");
    EXPECT_EQ(Placement(clsf), (Rect{w.Left + 300, w.Top + 300, w.Left + 3300, w.Top + 2300}));
    ExpectDefaultWithin(main, w);
}

// While the form's state is 1, SavePlacement writes the state but leaves the stored rectangle
// alone. So MainLeft and MainWidth keep the earlier 2000 and 5000, not the 0, 0, 100, 100 the form
// was moved to.
TEST_F(PlacementTest, AMinimisedWindowSavesItsStateButNotItsRectangle) {
    StorePlacement(2000, 2000, 5000, 4000, 0);
    platform::Form f;
    f.Move(0, 0, 100, 100);
    f.SetWindowState(1);
    startup::SavePlacement(f, "Main");
    EXPECT_EQ(Stored("MainLeft"), "2000");
    EXPECT_EQ(Stored("MainWidth"), "5000");
    EXPECT_EQ(Stored("MainState"), "1");
}

// Once the window exists, the rectangle saved is the widget's geometry converted back to twips
// (900, and 7500 by 6000), not the 600 and 6000 by 4500 given to Move.
TEST_F(PlacementTest, AShownWindowSavesWhatTheUserSees) {
    Rect w = PrimaryTwips();
    platform::Form f;
    f.Move(w.Left + 600, w.Top + 600, 6000, 4500);
    QWidget* view = f.EnsureWindow();
    view->setGeometry(platform::TwipsToPixelsX(w.Left + 900), platform::TwipsToPixelsY(w.Top + 900),
                      platform::TwipsToPixelsX(7500), platform::TwipsToPixelsY(6000));
    startup::SavePlacement(f, "Main");
    EXPECT_EQ(Stored("MainLeft"), QString::number(w.Left + 900));
    EXPECT_EQ(Stored("MainWidth"), "7500");
    EXPECT_EQ(Stored("MainHeight"), "6000");
}

TEST_F(PlacementTest, AShownWindowStandsWhereItsPlacementSays) {
    Rect w = PrimaryTwips();
    StorePlacement(w.Left + 300, w.Top + 300, 6000, 4500, 0);
    platform::Form f;
    // Load runs when EnsureWindow creates the window, so the placement is restored before the
    // widget's geometry is read below.
    f.Load = [&f] { startup::RestorePlacement(f, "Main"); };
    QWidget* view = f.EnsureWindow();
    EXPECT_EQ(view->geometry(), QRect(platform::TwipsToPixelsX(w.Left + 300), platform::TwipsToPixelsY(w.Top + 300),
                                      platform::TwipsToPixelsX(6000), platform::TwipsToPixelsY(4500)));
    startup::SavePlacement(f, "Main");
    EXPECT_EQ(Stored("MainLeft"), QString::number(w.Left + 300));
    EXPECT_EQ(Stored("MainHeight"), "4500");
}

TEST_F(PlacementTest, AMaximisedWindowSavesItsNormalRectangle) {
    Rect w = PrimaryTwips();
    StorePlacement(w.Left + 300, w.Top + 300, 6000, 4500, 2);
    platform::Form f;
    f.Load = [&f] { startup::RestorePlacement(f, "Main"); };
    f.Show(false);
    ASSERT_EQ(f.WindowState(), 2);
    // On an X server the window manager maximises the window some time after it is shown.
    ASSERT_TRUE(QTest::qWaitFor(
        [&f] { return f.View()->isMaximized() && f.View()->geometry().width() != platform::TwipsToPixelsX(6000); },
        5000));
    // The window fills the screen now; its normal rectangle is what is saved.
    startup::SavePlacement(f, "Main");
    EXPECT_EQ(Stored("MainState"), "2");
    // The stored size is the 6000 by 4500 normal rectangle, although the wait above made sure the
    // maximised widget is wider.
    EXPECT_EQ(Stored("MainWidth"), "6000");
    EXPECT_EQ(Stored("MainHeight"), "4500");
    f.Unload();
}

// Each edge may lie up to 120 twips beyond the matching edge of the bounds. {-120, -120, 1120,
// 1120} is exactly 120 out on all four sides and passes, while -121 on one side fails.
TEST(RectInside, ToleratesUpTo120Twips) {
    Rect b{0, 0, 1000, 1000};
    EXPECT_TRUE(startup::RectInside({-120, -120, 1120, 1120}, b));
    EXPECT_FALSE(startup::RectInside({-121, 0, 500, 500}, b));
    EXPECT_FALSE(startup::RectInside({0, 0, 500, 1121}, b));
    // Every edge counts, even a right edge left of the area.
    EXPECT_FALSE(startup::RectInside({0, 0, -200, 500}, b));
}

TEST(PixelsToTwips, ConvertsInPlaceByTheScreensTwipsPerPixel) {
    Rect r{10, 20, 110, 220};
    Rect& same = startup::PixelsToTwips(r);
    EXPECT_EQ(&same, &r);
    EXPECT_EQ(r.Left, platform::PixelsToTwipsX(10));
    EXPECT_EQ(r.Top, platform::PixelsToTwipsY(20));
    EXPECT_EQ(r.Right, platform::PixelsToTwipsX(110));
    EXPECT_EQ(r.Bottom, platform::PixelsToTwipsY(220));
}

// The arguments are the work areas, the index of the primary one, the window rectangle, and a flag
// that, when true, returns the primary area wherever the window lies.
TEST(ChooseWorkArea, TakesTheScreenTheWindowLiesOn) {
    std::vector<Rect> areas{{0, 0, 1920, 1040}, {1920, 0, 3200, 1024}, {-1280, 0, 0, 1000}};
    // Only the primary one when asked or when the window lies on it.
    EXPECT_EQ(startup::detail::ChooseWorkArea(areas, 0, {2000, 100, 2500, 600}, true), areas[0]);
    // In the next calls, {1800, 100, 2500, 600} shares 120 units of width with areas[0] and 580
    // with areas[1]. {-5000, 100, -4000, 600} touches no area and ends 2720 units left of areas[2]
    // but 4000 left of areas[0].
    EXPECT_EQ(startup::detail::ChooseWorkArea(areas, 0, {100, 100, 500, 500}, false), areas[0]);
    // Mostly on the second screen.
    EXPECT_EQ(startup::detail::ChooseWorkArea(areas, 0, {1800, 100, 2500, 600}, false), areas[1]);
    // On no screen: the nearest one.
    EXPECT_EQ(startup::detail::ChooseWorkArea(areas, 0, {-5000, 100, -4000, 600}, false), areas[2]);
    EXPECT_EQ(startup::detail::ChooseWorkArea(areas, 1, {100, 100, 500, 500}, true), areas[1]);
    // One screen: always it.
    EXPECT_EQ(startup::detail::ChooseWorkArea({areas[0]}, 0, {5000, 100, 6000, 600}, false), areas[0]);
}

// Text that parses comes back as a double, fractions and exponents included, with surrounding
// spaces ignored. Empty text, letters, a trailing unit, a thousands separator, nan and inf give no
// value. So a value such as 1e12 is refused later by the form, not here.
TEST(SettingNumber, ReadsWholeDecimalNumbersOnly) {
    struct Case {
        QString text;
        std::optional<double> value;
    } cases[] = {{"1500", 1500},        {" -120 ", -120},      {"1.5", 1.5},           {"1e3", 1000},
                 {"", std::nullopt},    {"abc", std::nullopt}, {"12px", std::nullopt}, {"1,000", std::nullopt},
                 {"nan", std::nullopt}, {"inf", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(startup::SettingNumber(c.text), c.value);
    }
}

} // namespace
