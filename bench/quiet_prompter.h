// A prompter for benchmarks: answers every question with its first button and cancels every dialog, so
// a repeated run never waits for a user.
#pragma once

#include "platform/prompter.h"

class QuietPrompter : public platform::Prompter {
public:
    int MsgBox(const QString&, int style, const QString&) override { return platform::MsgBoxButtonResults(style)[0]; }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return {}; }
    platform::FileDialogResult OpenFile(const platform::FileDialogRequest&) override { return {}; }
    platform::FileDialogResult SaveFile(const platform::FileDialogRequest&) override { return {}; }
    std::optional<QString> ChooseFolder(const QString&, const QString&) override { return {}; }
    std::optional<long> ChooseColor(long, const QString&) override { return {}; }
    std::optional<platform::FontChoice> ChooseFont(const platform::FontChoice&, const QString&) override { return {}; }
};
