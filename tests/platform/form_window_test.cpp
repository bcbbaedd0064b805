// The window model: geometry read back from the shown window, the normal rectangle of a maximised
// window, border styles and buttons as window flags, the start-up position, and the screens.
#include "gui_fixture.h"

#include "controls/form.h"
#include "controls/fields/label.h"
#include "controls/screens.h"
#include "platform/units.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

using platform::Form;
using platform::FormRect;
using platform::TwipsToPixelsX;
using platform::TwipsToPixelsY;

namespace {

using FormWindowTest = GuiTest;

FormRect Rect(const Form& f) {
    return FormRect{f.Left(), f.Top(), f.Width(), f.Height()};
}

// On an X server the window manager carries out a move, a size or a state later than it is asked for,
// and answers an earlier request after a later one was made: waits (at most two seconds) until the
// window has shown it for a while; the checks that follow say what it shows.
template <class Done> void AwaitWindowManager(Done done) {
    QDeadlineTimer deadline(2000);
    for (int held = 0; held < 3 && !deadline.hasExpired();) {
        QTest::qWait(20);
        held = done() ? held + 1 : 0;
    }
}

TEST_F(FormWindowTest, GeometryFollowsTheWindowWhereTheUserPutsIt) {
    Form f;
    // 1010 and 2020 twips are no whole pixels: what the program wrote reads back unchanged.
    f.Move(1010, 2020, 6000, 4500);
    f.Show();
    ASSERT_TRUE(f.View());
    AwaitWindowManager([&] { return f.View()->pos() == QPoint(TwipsToPixelsX(1010), TwipsToPixelsY(2020)); });
    EXPECT_EQ(Rect(f), (FormRect{1010, 2020, 6000, 4500}));

    // The user moves and sizes the window.
    f.View()->move(100, 120);
    f.View()->resize(500, 300);
    AwaitWindowManager([&] { return f.View()->pos() == QPoint(100, 120) && f.View()->size() == QSize(500, 300); });
    QCoreApplication::processEvents();
    EXPECT_EQ(Rect(f), (FormRect{platform::PixelsToTwipsX(100), platform::PixelsToTwipsY(120),
                                 platform::PixelsToTwipsX(500), platform::PixelsToTwipsY(300)}));
    EXPECT_EQ(f.NormalRect(), Rect(f));

    // Writing one edge keeps the others where the user left them.
    f.SetLeft(3000);
    AwaitWindowManager([&] { return f.View()->pos().x() == TwipsToPixelsX(3000); });
    EXPECT_EQ(f.View()->pos(), QPoint(TwipsToPixelsX(3000), 120));
    EXPECT_EQ(f.View()->size(), QSize(500, 300));
    EXPECT_EQ(f.Left(), 3000);
    f.SetHeight(2400);
    AwaitWindowManager([&] { return f.View()->height() == TwipsToPixelsY(2400); });
    EXPECT_EQ(f.View()->height(), TwipsToPixelsY(2400));
    EXPECT_EQ(f.View()->width(), 500);
    f.Unload();
}

TEST_F(FormWindowTest, AMaximisedWindowKeepsItsNormalRectangle) {
    Form f;
    f.Move(1500, 1500, 6000, 4500);
    f.Show();
    // The user maximises a window the window manager has framed (offscreen there is no frame).
    AwaitWindowManager([&] {
        return QGuiApplication::platformName() == QStringLiteral("offscreen") ||
               f.View()->frameGeometry() != f.View()->geometry();
    });
    ASSERT_TRUE(f.SetWindowState(2));
    AwaitWindowManager([&] { return f.View()->isMaximized() && f.View()->width() != TwipsToPixelsX(6000); });
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.View()->isMaximized());
    // The geometry is what the user sees; the normal rectangle is where it goes back to.
    EXPECT_NE(f.Width(), 6000);
    EXPECT_EQ(f.NormalRect(), (FormRect{1500, 1500, 6000, 4500}));

    // Moved while maximised: the normal rectangle changes, and the window takes it when made normal.
    f.Move(3000, 1500, 4500, 3000);
    EXPECT_EQ(f.NormalRect(), (FormRect{3000, 1500, 4500, 3000}));
    EXPECT_TRUE(f.View()->isMaximized());
    ASSERT_TRUE(f.SetWindowState(0));
    AwaitWindowManager([&] { return !f.View()->isMaximized() && f.View()->width() == TwipsToPixelsX(4500); });
    QCoreApplication::processEvents();
    EXPECT_EQ(Rect(f), (FormRect{3000, 1500, 4500, 3000}));
    EXPECT_EQ(f.NormalRect(), Rect(f));
    f.Unload();
}

TEST_F(FormWindowTest, AMinimisedWindowSavesTheRectangleItHadBefore) {
    Form f;
    f.Move(1500, 1500, 6000, 4500);
    f.Show();
    f.SetWindowState(1);
    AwaitWindowManager([&] { return f.View()->isMinimized(); });
    EXPECT_EQ(f.NormalRect(), (FormRect{1500, 1500, 6000, 4500}));
    f.Unload();
}

TEST_F(FormWindowTest, BorderStylesAndButtonsBecomeWindowFlags) {
    struct Case {
        const char* what;
        int style;
        bool controlBox, minButton, maxButton, taskbar;
        Qt::WindowType type;
        bool frameless, titled, closable, minimisable, maximisable, fixed;
    } cases[] = {
        {"sizable", 2, true, true, true, true, Qt::Window, false, true, true, true, true, false},
        {"sizable without max button", 2, true, true, false, true, Qt::Window, false, true, true, true, false, false},
        {"sizable without control box", 2, false, true, true, true, Qt::Window, false, true, false, false, false,
         false},
        {"sizable, not in the task bar", 2, true, true, true, false, Qt::Tool, false, true, true, true, true, false},
        {"none", 0, true, true, true, true, Qt::Window, true, false, false, false, false, true},
        {"none, not in the task bar", 0, false, false, false, false, Qt::SplashScreen, true, false, false, false, false,
         true},
        {"fixed single", 1, true, true, true, true, Qt::Window, false, true, true, true, true, true},
        {"fixed dialog", 3, true, false, false, true, Qt::Dialog, false, true, true, false, false, true},
        {"fixed tool window", 4, true, true, true, true, Qt::Tool, false, true, true, false, false, true},
        {"sizable tool window", 5, true, true, true, true, Qt::Tool, false, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form f;
        f.Move(1500, 1500, 6000, 4500);
        ASSERT_TRUE(f.SetBorderStyle(c.style));
        f.SetControlBox(c.controlBox);
        f.SetMinButton(c.minButton);
        f.SetMaxButton(c.maxButton);
        f.SetShowInTaskbar(c.taskbar);
        QWidget* w = f.EnsureWindow();
        Qt::WindowFlags flags = w->windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, c.type);
        EXPECT_EQ(bool(flags & Qt::FramelessWindowHint), c.frameless);
        if (!c.frameless) {
            bool custom = flags & Qt::CustomizeWindowHint;
            // Without the customise hint the window system gives every button.
            EXPECT_EQ(!custom || (flags & Qt::WindowTitleHint), c.titled);
            EXPECT_EQ(!custom || (flags & Qt::WindowCloseButtonHint), c.closable);
            EXPECT_EQ(!custom || (flags & Qt::WindowMinimizeButtonHint), c.minimisable);
            EXPECT_EQ(!custom || (flags & Qt::WindowMaximizeButtonHint), c.maximisable);
        }
        EXPECT_EQ(w->minimumSize() == w->maximumSize(), c.fixed);
        EXPECT_EQ(w->size(), QSize(TwipsToPixelsX(6000), TwipsToPixelsY(4500)));
        // A fixed window still takes the sizes the program gives it.
        f.SetWidth(7500);
        EXPECT_EQ(w->width(), TwipsToPixelsX(7500));
    }
}

TEST_F(FormWindowTest, ABorderStyleChangedOnAShownWindowKeepsItShownAndSizable) {
    Form f;
    EXPECT_FALSE(f.SetBorderStyle(6));
    EXPECT_FALSE(f.SetBorderStyle(-1));
    EXPECT_EQ(f.BorderStyle(), 2);
    f.SetBorderStyle(1);
    f.Show();
    QWidget* w = f.View();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    f.SetBorderStyle(2);
    EXPECT_TRUE(w->isVisible());
    EXPECT_NE(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->windowFlags() & Qt::WindowType_Mask, Qt::Window);
    f.Unload();
}

TEST_F(FormWindowTest, StartUpPositionCentresTheWindowOnTheScreenWhenItIsMade) {
    QRect screen = platform::PrimaryScreenArea();
    ASSERT_TRUE(screen.isValid());
    struct Case {
        int position;
        bool centred;
    } cases[] = {{0, false}, {2, true}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        Form f;
        ASSERT_TRUE(f.SetStartUpPosition(c.position));
        f.Move(0, 0, 6000, 4500);
        // Load may size the window before it is placed.
        f.Load = [&f] { f.SetWidth(7500); };
        QWidget* w = f.EnsureWindow();
        if (c.centred) {
            EXPECT_LE(std::abs(w->geometry().center().x() - screen.center().x()), 1);
            EXPECT_LE(std::abs(w->geometry().center().y() - screen.center().y()), 1);
        } else {
            EXPECT_EQ(w->pos(), QPoint(0, 0));
        }
    }
    Form f;
    EXPECT_FALSE(f.SetStartUpPosition(4));
    EXPECT_EQ(f.StartUpPosition(), 0);
}

TEST(Screens, TheAreaARectangleLiesOnIsTheOneItOverlapsMostElseTheNearest) {
    std::vector<QRect> areas{{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}, {-1280, 0, 1280, 1000}};
    struct Case {
        const char* what;
        QRect rect;
        int expected;
    } cases[] = {
        {"inside the first", {100, 100, 400, 400}, 0},
        {"mostly on the second", {1800, 100, 700, 500}, 1},
        {"half and half, the first found wins", {1820, 100, 200, 100}, 0},
        {"far to the left", {-5000, 100, 1000, 500}, 2},
        {"below the second", {2500, 3000, 100, 100}, 1},
        {"empty rectangle on the third", {-100, 10, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::AreaNearest(areas, c.rect), c.expected);
    }
    EXPECT_EQ(platform::AreaNearest({}, QRect(0, 0, 10, 10)), -1);
}

TEST(Screens, GiveTheQtScreensInPixels) {
    ASSERT_GE(platform::ScreenCount(), 1);
    EXPECT_EQ(platform::PrimaryWorkArea(), QGuiApplication::primaryScreen()->availableGeometry());
    EXPECT_EQ(platform::PrimaryScreenArea(), QGuiApplication::primaryScreen()->geometry());
    std::vector<QRect> areas = platform::WorkAreas();
    ASSERT_EQ(static_cast<int>(areas.size()), platform::ScreenCount());
    EXPECT_EQ(areas[platform::PrimaryScreenIndex()], platform::PrimaryWorkArea());
    Form f;
    f.Move(600, 600, 3000, 2000);
    EXPECT_EQ(platform::WorkAreaNearest(f), platform::PrimaryWorkArea());
}

} // namespace

namespace {

// A label that closes its window while the window is being shown, as a timer or a key can do on a
// loaded machine before the window's own loop has started.
class ClosingLabel : public platform::Label {
public:
    using platform::Label::Label;
    Form* closes = nullptr;

protected:
    QWidget* CreateView(QWidget* parent) override {
        if (closes) closes->Unload();
        return platform::Label::CreateView(parent);
    }
};

TEST_F(FormWindowTest, AModalWindowClosedWhileItIsShownDoesNotWaitForever) {
    Form form("frmClosing");
    ClosingLabel label("lblClosing");
    label.SetContainer(&form);
    label.closes = &form;
    bool forced = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        forced = true;
        form.Hide();
    });
    guard.start(5000);
    form.Show(true);
    EXPECT_FALSE(forced);
    EXPECT_FALSE(form.IsLoaded());
    ASSERT_NE(form.View(), nullptr);
    EXPECT_FALSE(form.View()->isVisible());
}

class FormModalShowTest : public GuiTest {};

// A window whose own events close it while it is being shown (a splash whose timer fires early)
// must not leave its opener waiting in a loop that nothing ends.
TEST_F(FormModalShowTest, AWindowClosedWhileBeingShownReturnsAtOnce) {
    platform::Form form("frmQuick");
    form.Resize = [&] {
        if (form.IsLoaded()) form.Unload();
    };
    bool rescued = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        rescued = true;
        form.Hide(); // ends the loop the show should not have entered
    });
    watchdog.start(2000);
    form.Show(true);
    EXPECT_FALSE(rescued);
    EXPECT_FALSE(form.IsLoaded());
}
} // namespace
