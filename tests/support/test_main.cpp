// The one main of every test program: an offscreen application (unless a platform is named) with
// Qt's Russian texts and the Qt prompter as the default, so that a test that installs no scripted prompter behaves as
// the program does.
#include "platform/prompter_qt.h"
#include "platform/translations.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Notes that a window was shown.
class ShowWatcher : public QObject {
public:
    using QObject::QObject;
    bool shown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            shown = true;
        return false;
    }
};

// With ZELENTAR_SHOWN_WINDOWS_LOG naming a file, each test that shows a window adds a line
// "Suite.Test" to it: the list from which tests/x11_suites.cmake, the tests run again on an X
// server, is chosen.
class ShownWindowsLog : public ::testing::EmptyTestEventListener {
public:
    ShownWindowsLog(ShowWatcher* watcher, QString path) : watcher_(watcher), path_(std::move(path)) {}
    void OnTestStart(const ::testing::TestInfo&) override { watcher_->shown = false; }
    void OnTestEnd(const ::testing::TestInfo& info) override {
        if (!watcher_->shown) return;
        QFile log(path_);
        if (log.open(QIODevice::Append))
            log.write(QByteArray(info.test_suite_name()) + '.' + QByteArray(info.name()) + '\n');
    }

private:
    ShowWatcher* watcher_;
    QString path_;
};

// The exit status that tells CTest a test was skipped.
constexpr int kSkipped = 77;

} // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    // The tests run again on an X server (QT_QPA_PLATFORM=xcb) are skipped where there is none.
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" && qgetenv("DISPLAY").isEmpty()) {
        std::fputs("no X display (DISPLAY is not set): the test is skipped\n", stderr);
        return kSkipped;
    }
    QApplication app(argc, argv);
    platform::LoadQtTranslations();
    platform::UseQtPrompterByDefault();
    ::testing::InitGoogleTest(&argc, argv);
    const QString shownLog = qEnvironmentVariable("ZELENTAR_SHOWN_WINDOWS_LOG");
    if (!shownLog.isEmpty()) {
        auto* watcher = new ShowWatcher(&app);
        app.installEventFilter(watcher);
        ::testing::UnitTest::GetInstance()->listeners().Append(new ShownWindowsLog(watcher, shownLog));
    }
    return RUN_ALL_TESTS();
}
