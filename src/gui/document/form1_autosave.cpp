// The automatic save of the main editor's document: every so many minutes of the settings field
// "МПАвтоФайл" a modified document is written into the file the user last opened or saved it as, and
// nothing else: the remembered lists, the size file, the settings and the recent files are the user's own
// save's business. It asks nothing: a save it cannot make quietly is skipped, said in the status bar and
// tried again after the next interval.
#include "editor/form1.h"

#include "controls/form.h"
#include "editor/editor_state.h"
#include "platform/prompter.h"

#include <algorithm>

namespace editor {

namespace {

constexpr int kRealMinute = 60000;

int& MinuteMilliseconds() {
    static int milliseconds = kRealMinute;
    return milliseconds;
}

void ShowStatus(Form1& form, const QString& text) {
    if (platform::Panel* panel = form.SB1.Panels(1)) panel->SetText(text);
}

const QString kNotDone = QStringLiteral("Автоматическое сохранение не выполнено: ");
const QString kSaveYourself = QStringLiteral(" Сохраните документ командой \"Сохранить\".");

} // namespace

void Form1::SetAutoSaveMinute(int milliseconds) {
    MinuteMilliseconds() = milliseconds > 0 ? milliseconds : kRealMinute;
}

void Form1::StartAutoSaveClock() {
    autoSaveClock_.start();
    const int pace = std::max(1, MinuteMilliseconds() / 10);
    if (TimerAvtoObn.Interval() != pace) TimerAvtoObn.SetInterval(pace);
    if (!TimerAvtoObn.Enabled()) TimerAvtoObn.SetEnabled(true);
}

void Form1::AutoSaveTick() {
    const int minutes = СколькоМинут();
    if (minutes != autoSaveMinutes_) {
        // A new interval counts from now.
        autoSaveMinutes_ = minutes;
        StartAutoSaveClock();
        return;
    }
    if (minutes <= 0 || !autoSaveClock_.isValid()) return;
    if (autoSaveClock_.elapsed() < static_cast<qint64>(minutes) * MinuteMilliseconds()) return;
    const EditorFlags& flags = Flags();
    if (!flags.NoSave) {
        autoSaveClock_.start();
        return;
    }
    // The save waits until the user has answered and the program has finished what it is doing.
    if (flags.Loading || flags.Busy || platform::UserIsAsked()) return;
    autoSaveClock_.start();
    АвтоСохранить();
}

bool Form1::АвтоСохранить() {
    const QString refused = SaveQuietly();
    ShowStatus(*this, refused.isEmpty() ? QStringLiteral("Файл автоматически сохранен: ") + DocumentFile
                                        : kNotDone + refused + kSaveYourself);
    return refused.isEmpty();
}

} // namespace editor
