// The start every benchmark program shares: offscreen unless a platform is named, a program folder,
// settings and data folders of its own (removed at the end), the application object, an optional
// prompter that never waits for a user, then the benchmarks named on the command line.
#pragma once

#include "editor/definitions.h"
#include "platform/app.h"
#include "platform/prompter.h"
#include "platform/settings_store.h"
#include "quiet_prompter.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

// Answers every question with Yes (OK where that is the only button) and cancels every dialog.
class YesPrompter : public platform::Prompter {
public:
    int MsgBox(const QString&, int style, const QString&) override {
        const int buttons = platform::MsgBoxButtons(style);
        return buttons == platform::vbOKOnly || buttons == platform::vbOKCancel ? platform::vbOK : platform::vbYes;
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString& d) override { return d; }
    platform::FileDialogResult OpenFile(const platform::FileDialogRequest&) override { return {}; }
    platform::FileDialogResult SaveFile(const platform::FileDialogRequest&) override { return {}; }
    std::optional<QString> ChooseFolder(const QString&, const QString&) override { return std::nullopt; }
    std::optional<long> ChooseColor(long, const QString&) override { return std::nullopt; }
    std::optional<platform::FontChoice> ChooseFont(const platform::FontChoice&, const QString&) override {
        return std::nullopt;
    }
};

// The resident memory of this process in megabytes (0 when it cannot be read).
inline double ResidentMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

struct BenchStart {
    std::unique_ptr<platform::Prompter> prompter; // installed when given
    bool buildDefinitions = false;                // builds the definition tables before the runs
    bool noNewPartQuestion = false;               // no question to add an absent section on a tab change
    std::function<void()> before;                 // more set-up once the application exists
    std::function<void()> after;                  // what must end before the application does
};

inline int RunBenchmarks(int argc, char** argv, BenchStart start = {}) {
    // Offscreen unless a platform is chosen (xcb under Xvfb shows the windows on an X server).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home, config, data;
    qputenv("ZELENTAR_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QApplication app(argc, argv);
    if (start.prompter) platform::InstallPrompter(std::move(start.prompter));
    if (start.noNewPartQuestion)
        platform::SaveSetting(platform::ProgramName(), QStringLiteral("User"), QStringLiteral("QNewPart"),
                              QStringLiteral("0"));
    if (start.buildDefinitions) editor::BuildDefinitions();
    if (start.before) start.before();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (start.after) start.after();
    return 0;
}
