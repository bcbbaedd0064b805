#include "startup/start.h"

#include "document/command_line.h"
#include "editor/form1.h"
#include "editor/main_window.h"
#include "platform/prompter.h"
#include "platform/prompter_qt.h"
#include "platform/translations.h"
#include "startup/file_type.h"
#include "startup/program_names.h"
#include "startup/logo.h"
#include "startup/splash.h"

#include <QApplication>
#include <QTimer>
#include <QIcon>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>

namespace startup {

namespace {

// The number and description of a failure caught by the start.
struct Failure {
    int number;
    QString description;
};

Failure describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return {7, QStringLiteral("Недостаточно памяти")};
    } catch (const std::exception& e) {
        return {51, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {51, QStringLiteral("Внутренняя ошибка")};
    }
}

bool argumentsNamePlatform(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0) return true;
    }
    return false;
}

// True when a window system can be reached as far as can be told before the application starts.
bool displayExpected(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || argumentsNamePlatform(argc, argv)) return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

const char* const kNoDisplay =
    "zelentar: нет дисплея для окон программы (переменные DISPLAY и WAYLAND_DISPLAY не заданы или дисплей "
    "недоступен).\nЗапустите программу в графическом сеансе или без окон на экране: "
    "QT_QPA_PLATFORM=offscreen zelentar\n";

QtMessageHandler previousHandler = nullptr;

// While the application starts, a fatal message of the window system (no display to connect to) ends
// the program with a clear message instead of a crash.
void startHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        std::fputs(qPrintable(message), stderr);
        std::fputs("\n", stderr);
        std::fputs(kNoDisplay, stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (previousHandler) {
        previousHandler(type, context, message);
    } else {
        std::fputs(qPrintable(qFormatLogMessage(type, context, message)), stderr);
        std::fputs("\n", stderr);
    }
}

bool anyWindowShown() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible()) return true;
    }
    return false;
}

// For tests of the whole program: ZELENTAR_CLOSE_AFTER_MS closes the main window that many
// milliseconds after the start, as the user's close would (its unload saves the placement).
void closeMainWindowWhenAsked() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("ZELENTAR_CLOSE_AFTER_MS", &ok);
    if (!ok || ms < 0) return;
    QTimer::singleShot(ms, qApp, [] {
        if (editor::Form1* form = editor::MainForm()) {
            if (form->Unload()) return;
        }
        QCoreApplication::quit();
    });
}

} // namespace

QString UnexpectedErrorMessage(int number, const QString& description) {
    return QStringLiteral("Произошла непредвиденная ошибка. ") + QString::number(number) + QLatin1Char(' ') +
           description;
}

bool Main(const StartOptions& options) {
    // Names and tables, the file-system object and the splash: a failure skips the rest of them.
    try {
        SetProgramNames();
        TheFileSystem();
        if (options.showSplash) {
            options.showSplash();
        } else {
            ShowSplash(options.splashIntervalMs);
        }
    } catch (...) {
    }

    // The document file type, written at every start; failures are ignored.
    try {
        RegisterDocumentType(options.runDesktopTools);
    } catch (...) {
    }

    // The main window, shown without waiting for it.
    try {
        if (options.showMainWindow) {
            options.showMainWindow();
        } else {
            editor::ShowMainWindow();
        }
        return true;
    } catch (...) {
        Failure failure = describe(std::current_exception());
        try {
            platform::MsgBox(UnexpectedErrorMessage(failure.number, failure.description), platform::vbExclamation);
        } catch (...) {
        }
        return false;
    }
}

int RunProgram(int argc, char** argv) {
    if (!displayExpected(argc, argv)) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    previousHandler = qInstallMessageHandler(startHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;

    // The windows end before the application object, whichever way the start ends.
    struct WindowsEnd {
        ~WindowsEnd() { editor::DestroyMainWindow(); }
    } windowsEnd;

    // Qt's own dialogs and menus in Russian; without the translation file they stay English.
    platform::LoadQtTranslations();
    QApplication::setWindowIcon(QIcon(DrawLogo(64)));
    platform::UseQtPrompterByDefault();

    if (!Main()) return 1;
    document::OpenCommandLineDocument(QCoreApplication::arguments());
    // The program lives while its main window does; unloading the main window ends it.
    if (!anyWindowShown()) return 0;
    closeMainWindowWhenAsked();
    return app.exec();
}

} // namespace startup
