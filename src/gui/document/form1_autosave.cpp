// The automatic save of the main editor's document: every so many minutes of the settings field
// "МПАвтоФайл" a modified document is written by the save command's routine. It asks nothing: a save
// that would ask is skipped, said in the status bar and tried again after the next interval.
#include "editor/form1.h"

#include "controls/form.h"
#include "editor/editor_state.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "startup/program_names.h"

#include <QFileInfo>
#include <algorithm>
#include <memory>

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

// Stands in for the prompter while the auto-save runs: it shows nothing, keeps the first message, and
// answers as a user who does not go on would (No, Cancel; a dialog cancelled).
class QuietPrompter : public platform::Prompter {
public:
    int MsgBox(const QString& prompt, int style, const QString&) override {
        Note(prompt);
        switch (platform::MsgBoxButtons(style)) {
        case platform::vbYesNo:
            return platform::vbNo;
        case platform::vbYesNoCancel:
        case platform::vbOKCancel:
            return platform::vbCancel;
        default:
            return platform::vbOK;
        }
    }
    std::optional<QString> InputBox(const QString& prompt, const QString&, const QString&) override {
        Note(prompt);
        return std::nullopt;
    }
    std::optional<QString> PasswordBox(const QString& prompt, const QString&) override {
        Note(prompt);
        return std::nullopt;
    }
    platform::FileDialogResult OpenFile(const platform::FileDialogRequest& request) override {
        Note(request.title);
        return {};
    }
    platform::FileDialogResult SaveFile(const platform::FileDialogRequest& request) override {
        Note(request.title);
        return {};
    }
    std::optional<QString> ChooseFolder(const QString& title, const QString&) override {
        Note(title);
        return std::nullopt;
    }
    std::optional<long> ChooseColor(long, const QString& title) override {
        Note(title);
        return std::nullopt;
    }
    std::optional<platform::FontChoice> ChooseFont(const platform::FontChoice&, const QString& title) override {
        Note(title);
        return std::nullopt;
    }

    bool asked = false;
    QString first;

private:
    void Note(const QString& text) {
        if (!asked) first = text;
        asked = true;
    }
};

// Puts the quiet prompter in place of the one in use until it ends.
class QuietQuestions {
public:
    QuietQuestions() {
        auto owned = std::make_unique<QuietPrompter>();
        quiet_ = owned.get();
        previous_ = platform::ExchangePrompter(std::move(owned));
    }
    ~QuietQuestions() { platform::ExchangePrompter(std::move(previous_)); }
    QuietQuestions(const QuietQuestions&) = delete;
    QuietQuestions& operator=(const QuietQuestions&) = delete;
    const QuietPrompter& Prompter() const { return *quiet_; }

private:
    QuietPrompter* quiet_ = nullptr;
    std::unique_ptr<platform::Prompter> previous_;
};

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
    if (flags.Loading || flags.Busy || AutoSaving || platform::UserIsAsked()) return;
    autoSaveClock_.start();
    АвтоСохранить();
}

bool Form1::АвтоСохранить() {
    const QString name = TextFile.Text().trimmed();
    if (name.isEmpty()) {
        ShowStatus(*this, kNotDone + QStringLiteral("у документа нет имени файла.") + kSaveYourself);
        return false;
    }
    const QString path = DocumentPathOfName(name);
    const QString full = QFileInfo(path).absoluteFilePath();
    const bool exists = startup::TheFileSystem().FileExists(path);
    if (exists && !PartlyReadPath.isEmpty() && full == PartlyReadPath) {
        ShowStatus(*this, kNotDone + QStringLiteral("файл ") + path +
                              QStringLiteral(" был открыт не полностью, при сохранении непрочитанные строки будут "
                                             "потеряны.") +
                              kSaveYourself);
        return false;
    }
    if (exists && full != DocumentFile) {
        ShowStatus(*this, kNotDone + QStringLiteral("файл ") + path +
                              QStringLiteral(" уже существует, и это не файл этого документа.") + kSaveYourself);
        return false;
    }

    QuietQuestions quiet;
    bool saved = false;
    {
        const ScopedFlag autoSaving(AutoSaving, true, false);
        saved = СохранитьДокумент(name, false, true);
    }
    if (saved) return true;
    if (quiet.Prompter().asked) ShowStatus(*this, kNotDone + quiet.Prompter().first);
    return false;
}

} // namespace editor
