/*
 * Exercises the startup splash window: its texts and sizes once built, which input closes it, how
 * its own timer ends a modal show, how ShowSplash places the window, and the drawn logo. A splash
 * gets a very long interval whenever something other than its timer must close it. Modal shows run
 * behind a guard timer, so a loop that never ends still lets the test finish.
 */
#include "startup/splash.h"
#include "startup/logo.h"

#include "support/fresh_env.h"
#include "platform/app.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

using SplashTest = testsupport::FreshEnvironment;

// A splash that stays until something closes it.
constexpr int kLong = 600000;

// Shows the splash modally. A guard closes it after 20 seconds, so that a splash that never closes
// fails the test instead of hanging it; true when the guard had to close it.
bool ShowModalGuarded(startup::frmSplash& splash) {
    // Show(true) blocks in a modal loop, so the guard must be armed before it. The flag is the
    // only way to tell, after it returns, a close by the splash itself from a forced one.
    bool forced = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        forced = true;
        splash.Unload();
    });
    guard.start(20000);
    splash.Show(true);
    return forced;
}

TEST_F(SplashTest, LoadSetsTheTexts) {
    // EnsureWindow builds the window without showing it, which is enough to read the captions and
    // sizes set when it loads.
    startup::frmSplash splash(kLong);
    splash.EnsureWindow();
    EXPECT_EQ(splash.lblProductName.Caption(), "Гранвел:");
    EXPECT_EQ(splash.Label1.Caption(), "Зелентарь");
    EXPECT_EQ(splash.Label1.FontSize(), 21);
    EXPECT_FALSE(splash.Label1.AutoSize());
    EXPECT_EQ(splash.Label1.Width(), 4500);
    EXPECT_EQ(splash.Label1.Top(), 1780);
    // The version caption is built from the three version parts the platform reports, so it holds
    // for any build.
    EXPECT_EQ(splash.lblVersion.Caption(), QStringLiteral("Версия %1.%2.%3")
                                               .arg(platform::VersionMajor())
                                               .arg(platform::VersionMinor())
                                               .arg(platform::VersionRevision()));
    EXPECT_EQ(splash.Метка1.Caption(), "Программа для сотрудников органов власти");
    EXPECT_EQ(splash.lblSubtitle.Caption(), "Программа создания электронных документов для внесения в ГКН");
    EXPECT_FALSE(splash.lblCompanyProduct.Caption().isEmpty());
    // The warning is two lines joined by CR LF.
    EXPECT_EQ(splash.lblWarning.Caption().split("\r\n").size(), 2);
    EXPECT_EQ(splash.Width(), 7380);
    EXPECT_EQ(splash.Height(), 4245);
    // The timer interval is the value given to the constructor.
    EXPECT_EQ(splash.Часы1.Interval(), kLong);
}

// sendEvent delivers at once, so the splash has reacted to both press and release by the time this
// returns, and the test can check the result straight away.
void sendKey(QWidget* window, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(window, &release);
}

// A key closes the splash exactly when its event carries text. Enter and Esc close it through
// their control characters, while arrows, function keys, Shift and Home carry none and leave it
// open. Each case builds a new splash, so an earlier close cannot hide a later one.
TEST_F(SplashTest, AKeyThatTypesACharacterClosesItOtherKeysDoNot) {
    struct Case {
        const char* what;
        int key;
        QString text;
        bool closes;
    } cases[] = {
        {"letter", Qt::Key_A, "a", true},        {"Cyrillic letter", Qt::Key_unknown, "ж", true},
        {"digit", Qt::Key_1, "1", true},         {"blank", Qt::Key_Space, " ", true},
        {"Enter", Qt::Key_Return, "\r", true},   {"Esc", Qt::Key_Escape, "\x1b", true},
        {"arrow left", Qt::Key_Left, "", false}, {"arrow down", Qt::Key_Down, "", false},
        {"F1", Qt::Key_F1, "", false},           {"F5", Qt::Key_F5, "", false},
        {"Shift", Qt::Key_Shift, "", false},     {"Home", Qt::Key_Home, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startup::frmSplash splash(kLong);
        splash.Show(false);
        ASSERT_TRUE(splash.View());
        sendKey(splash.View(), c.key, c.text);
        EXPECT_EQ(splash.IsLoaded(), !c.closes);
        EXPECT_EQ(splash.View()->isVisible(), !c.closes);
    }
}

TEST_F(SplashTest, AClickOnItsFrameClosesIt) {
    startup::frmSplash splash(kLong);
    splash.Show(false);
    ASSERT_TRUE(splash.Frame1.View());
    // A left click just inside the frame's corner must unload the form.
    QTest::mouseClick(splash.Frame1.View(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(splash.IsLoaded());
}

TEST_F(SplashTest, ItClosesItselfWhenItsTimerFiresAndEndsTheModalShow) {
    // With a 20 ms interval the splash's own timer must end the modal show long before the 20 s
    // guard, and the timer is stopped once it has closed the splash.
    startup::frmSplash splash(20);
    EXPECT_FALSE(ShowModalGuarded(splash));
    EXPECT_FALSE(splash.IsLoaded());
    EXPECT_FALSE(splash.Часы1.Running());
}

TEST_F(SplashTest, TheModalSplashClosesOnAKey) {
    startup::frmSplash splash(kLong);
    // These run only once the modal loop spins: a left arrow first, then one pass later, and only
    // if the splash is still up, a typed x that must end the show without the guard.
    QTimer::singleShot(0, [&] {
        if (splash.View()) sendKey(splash.View(), Qt::Key_Left, "");
        QTimer::singleShot(0, [&] {
            if (splash.IsLoaded() && splash.View()) sendKey(splash.View(), Qt::Key_X, "x");
        });
    });
    EXPECT_FALSE(ShowModalGuarded(splash));
    EXPECT_FALSE(splash.IsLoaded());
}

TEST_F(SplashTest, ShowSplashShowsABareModalWindowCentredOnTheScreen) {
    QWidget* shown = nullptr;
    Qt::WindowFlags flags;
    QRect geometry;
    // ShowSplash blocks until its 20 ms timer closes the window, so the window's flags and
    // geometry are read from inside its modal loop.
    QTimer::singleShot(0, [&] {
        shown = QApplication::activeModalWidget();
        if (shown) {
            flags = shown->windowFlags();
            geometry = shown->geometry();
        }
    });
    startup::ShowSplash(20);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::SplashScreen);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The centre may differ from the screen's by one pixel, since halving an odd size rounds.
    EXPECT_LE(std::abs(geometry.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(geometry.center().y() - screen.center().y()), 1);
    // Once ShowSplash returns, no modal window is left.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(SplashLogo, IsDrawnAtTheAskedSize) {
    QPixmap logo = startup::DrawLogo(120);
    ASSERT_EQ(logo.size(), QSize(120, 120));
    QImage image = logo.toImage();
    // Something is drawn on the transparent ground.
    int coloured = 0;
    // Sampling every fourth pixel of the 120 by 120 image gives 30 by 30, or 900 points, and more
    // than 100 of them must be non-transparent.
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (image.pixelColor(x, y).alpha() > 0) ++coloured;
    EXPECT_GT(coloured, 100);
}

} // namespace
