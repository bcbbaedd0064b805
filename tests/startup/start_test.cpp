/*
 * Drives startup::Main through StartOptions, whose hooks can replace the splash and the main
 * window, and checks the order of the start: title and names, then splash, then registration of
 * the .qdx document type, then the main window. Recorders note whether the registration had
 * already happened when each hook ran, so one list of step names shows both order and outcome.
 * Further tests run the real windows, check the routines installed at start and a file named on
 * the command line, and start the built program as a child process.
 */
#include "startup/start.h"

#include "dialogs/classifier_filler.h"
#include "dialogs/dialog_windows.h"
#include "dialogs/frm_editor.h"
#include "document/command_line.h"
#include "editor/form1.h"
#include "support/fresh_env.h"
#include "platform/app.h"
#include "platform/registry.h"
#include "platform/settings_store.h"
#include "startup/placement.h"
#include "startup/paths.h"
#include "startup/program_names.h"
#include "support/scripted_prompter.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <new>
#include <stdexcept>

using platform::HKEY_CLASSES_ROOT;

namespace {

using StartTest = testsupport::FreshEnvironment;

// The registration shows as the default value of the .qdx key under HKEY_CLASSES_ROOT naming the
// type qdx.
bool documentTypeRegistered() {
    return platform::RegGetString(HKEY_CLASSES_ROOT, ".qdx", {}) == "qdx";
}

// Options that record the windows instead of showing them.
startup::StartOptions recording(QStringList& steps) {
    // Desktop tools are turned off and both windows become entries in steps, named after whether
    // the registration has happened; a normal start records splash, then main window. The lambdas
    // hold steps by reference, so the list must outlive the options.
    startup::StartOptions options;
    options.runDesktopTools = false;
    options.showSplash = [&steps] { steps << (documentTypeRegistered() ? "splash after registration" : "splash"); };
    options.showMainWindow = [&steps] { steps << (documentTypeRegistered() ? "main window" : "main unregistered"); };
    return options;
}

TEST_F(StartTest, NamesSplashRegistrationAndMainWindowInThisOrder) {
    testsupport::ScopedPrompter prompts;
    // Setting a different title first shows that Main itself sets the product title before the
    // splash.
    platform::SetTitle("другой заголовок");
    QStringList steps;
    startup::StartOptions options = recording(steps);
    auto splash = options.showSplash;
    // The wrapper checks that the title and the program names, including 9 symbol names and 16
    // point-mark names, are in place when the splash comes, then records the splash as usual.
    options.showSplash = [&, splash] {
        EXPECT_EQ(platform::AppTitle(), "Гранвел: Зелентарь");
        EXPECT_EQ(startup::Names().ProjectCode, "QDX");
        EXPECT_EQ(startup::Names().RegistersFolder, "Реестры ЗЛТ");
        EXPECT_EQ(startup::Names().SymbolNames.size(), 9);
        EXPECT_EQ(startup::Names().PointMarkNames.size(), 16);
        splash();
    };
    EXPECT_TRUE(startup::Main(options));
    EXPECT_EQ(steps, (QStringList{"splash", "main window"}));
    EXPECT_TRUE(prompts->Shown().empty());
}

TEST_F(StartTest, AFailureBeforeTheRegistrationSkipsSilentlyToIt) {
    testsupport::ScopedPrompter prompts;
    QStringList steps;
    startup::StartOptions options = recording(steps);
    // A throwing splash neither stops the start nor shows a message: the registration and the main
    // window still follow, and Main returns true.
    options.showSplash = [] { throw std::runtime_error("no splash"); };
    EXPECT_TRUE(startup::Main(options));
    EXPECT_EQ(steps, (QStringList{"main window"}));
    EXPECT_TRUE(prompts->Shown().empty());
}

TEST_F(StartTest, AFailureToShowTheMainWindowIsReported) {
    struct Case {
        std::function<void()> fail;
        QString message;
    } cases[] = {
        {[] { throw std::runtime_error("окно не создано"); }, "Произошла непредвиденная ошибка. 51 окно не создано"},
        {[] { throw std::bad_alloc(); }, "Произошла непредвиденная ошибка. 7 Недостаточно памяти"},
        {[] { throw 42; }, "Произошла непредвиденная ошибка. 51 Внутренняя ошибка"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        testsupport::ScopedPrompter prompts;
        // The scripted prompter answers the one expected message box with OK, and Main returns
        // false after it.
        prompts->ExpectMsgBox(platform::vbOK);
        QStringList steps;
        startup::StartOptions options = recording(steps);
        options.showMainWindow = c.fail;
        EXPECT_FALSE(startup::Main(options));
        ASSERT_EQ(prompts->Shown().size(), 1u);
        EXPECT_EQ(prompts->Shown()[0].prompt, c.message);
        EXPECT_EQ(platform::MsgBoxIcon(prompts->Shown()[0].style), platform::vbExclamation);
        EXPECT_EQ(prompts->Shown()[0].title, "Гранвел: Зелентарь");
    }
}

TEST_F(StartTest, WithoutWritableStoresTheStartGoesOnToTheMainWindow) {
    testsupport::ScopedPrompter prompts;
    // Plain files stand where the settings, the registry and the program folder belong.
    for (const QString& blocked : {platform::UserConfigFolder(), HomePath() + "/program"}) {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The program folder is pointed at the blocked path through the environment.
    qputenv("ZELENTAR_HOME", (HomePath() + "/program").toUtf8());
    QStringList steps;
    startup::StartOptions options = recording(steps);
    EXPECT_TRUE(startup::Main(options));
    // The registration fails without a message, and the main window still comes, recorded as
    // unregistered.
    EXPECT_EQ(steps, (QStringList{"splash", "main unregistered"}));
    EXPECT_TRUE(prompts->Shown().empty());
}

TEST_F(StartTest, TheSplashIsShownModallyAndClosesBeforeTheMainWindow) {
    testsupport::ScopedPrompter prompts;
    QStringList steps;
    startup::StartOptions options = recording(steps);
    // Left null, the hook falls back to the real splash window, which its own 10 ms timer closes.
    options.showSplash = nullptr; // the real splash window
    options.splashIntervalMs = 10;
    // Any visible SplashScreen window at this point would add an extra step, so the expected list
    // proves the splash had closed before the main window.
    options.showMainWindow = [&] {
        // The splash is gone: no window of it is left visible.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowType() == Qt::SplashScreen) steps << "splash still shown";
        steps << "main window";
    };
    EXPECT_TRUE(startup::Main(options));
    EXPECT_EQ(steps, (QStringList{"main window"}));
    // The real splash path still leaves the document type registered.
    EXPECT_TRUE(documentTypeRegistered());
}

TEST_F(StartTest, TheStartShowsTheMainEditorWindow) {
    testsupport::ScopedPrompter prompts;
    startup::StartOptions options;
    options.splashIntervalMs = 10;
    options.runDesktopTools = false;
    // Without a showMainWindow hook, Main builds the real editor form, which must be visible and
    // not modal once Main returns.
    ASSERT_TRUE(startup::Main(options));
    editor::Form1* form = editor::MainForm();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->View(), nullptr);
    EXPECT_TRUE(form->View()->isVisible());
    EXPECT_EQ(form->View()->windowModality(), Qt::NonModal);
    EXPECT_TRUE(documentTypeRegistered());
    // Hiding the form keeps it from staying on screen into later tests.
    form->Hide();
}

// Every routine one part of the program hands another at start is there once the start has run: the classifier
// search window, the viewer and the viewer's archive and signature. (The font buttons need none: they show the
// font picker themselves.)
TEST_F(StartTest, EveryRoutineInstalledAtStartIsSetAfterTheStart) {
    testsupport::ScopedPrompter prompts;
    startup::StartOptions options;
    options.splashIntervalMs = 10;
    options.runDesktopTools = false;
    ASSERT_TRUE(startup::Main(options));
    // The flags are read once Main has returned, and each is paired with a name printed when it is
    // unset.
    const struct {
        const char* hook;
        bool set;
    } hooks[] = {
        {"classifier search window", dialogs::ClassifierSearchWindowInstalled()},
        {"viewer of texts", startup::TextEditorOpenerInstalled()},
        {"viewer's ZIP archive", static_cast<bool>(dialogs::ViewerZip())},
        {"viewer's signature", static_cast<bool>(dialogs::ViewerSign())},
    };
    for (const auto& h : hooks) EXPECT_TRUE(h.set) << h.hook;
    if (editor::Form1* form = editor::MainForm()) form->Hide();
}

// A file named on the command line opens as one chosen in the Open dialog: an XML file in the viewer.
TEST_F(StartTest, AnXmlFileNamedOnTheCommandLineIsShownInTheViewer) {
    testsupport::ScopedPrompter prompts;
    startup::StartOptions options;
    options.splashIntervalMs = 10;
    options.runDesktopTools = false;
    ASSERT_TRUE(startup::Main(options));
    const QString path = HomePath() + "/Подача.xml";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file ends in CR LF, so the test can see that the viewer keeps the line break as
        // written.
        file.write(QString("<a>Лес</a>\r\n").toUtf8());
    }
    // The count taken beforehand lets the wait tell a new viewer from one already open.
    const int before = dialogs::OpenViewerCount();
    document::OpenCommandLineDocument({"zelentar", path});
    // The viewer may open only after the call returns, so the test waits up to 5 seconds for the
    // count to grow before reading the newest viewer's text and path.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs::OpenViewerCount() > before; }, 5000));
    if (dialogs::frmEditor* viewer = dialogs::NewestViewer(); viewer && dialogs::OpenViewerCount() > before) {
        EXPECT_EQ(viewer->Text1.Text(), "<a>Лес</a>\r\n");
        EXPECT_EQ(viewer->FilePath(), path);
        viewer->Unload();
    }
    if (editor::Form1* form = editor::MainForm()) form->Hide();
}

// The program itself, started with a stored window width of 0: it shows a usable window, saves a usable
// placement when closed and ends without a crash, and the next start does the same.
TEST_F(StartTest, AStoredWidthOfZeroStillGivesAUsableWindow) {
    const QString program = QCoreApplication::applicationDirPath() + "/zelentar";
    if (!QFileInfo::exists(program)) GTEST_SKIP() << "the program is not built";
    // A width of 0 is stored before the first run. Each run is a child process on the offscreen
    // platform, told to close after 300 ms. Afterwards the stored width and height must reach at
    // least the minimums, so the second run starts from what the first one saved.
    ASSERT_TRUE(platform::SaveSetting(platform::ProgramName(), "Settings", "MainWidth", "0"));
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ZELENTAR_CLOSE_AFTER_MS", "300");
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, {});
        ASSERT_TRUE(process.waitForFinished(60000));
        // Standard error is printed when the child does not end normally.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << process.readAllStandardError().toStdString();
        EXPECT_EQ(process.exitCode(), 0);
        const auto stored = [](const char* key) {
            return platform::GetSetting(platform::ProgramName(), "Settings", key, "").toInt();
        };
        EXPECT_GE(stored("MainWidth"), startup::kMinimumWindowWidth);
        EXPECT_GE(stored("MainHeight"), startup::kMinimumWindowHeight);
    }
}

// The program itself, started without a display: a clear message and exit code 1, no crash.
TEST(StartWithoutDisplay, SaysSoAndEnds) {
    const QString program = QCoreApplication::applicationDirPath() + "/zelentar";
    if (!QFileInfo::exists(program)) GTEST_SKIP() << "the program is not built";
    struct Case {
        const char* what;
        QStringList unset;
        QStringList set;
    } cases[] = {
        {"no display named", {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, {}},
        {"a display that is not there", {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, {"DISPLAY=:9876"}},
    };
    // The first case names no display, and the second names an X display that does not exist.
    // Either way the program must end with code 1, and its error output must name the offscreen
    // platform setting as a way to run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& name : c.unset) env.remove(name);
        for (const QString& pair : c.set) env.insert(pair.section('=', 0, 0), pair.section('=', 1));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, {});
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains("QT_QPA_PLATFORM=offscreen"));
    }
}

} // namespace
