// A prompter for tests: records every question shown and answers from a queue of expected
// answers. A question it was not told to expect fails the running test (and is answered with
// Cancel, or OK where that is the only button). ScopedPrompter installs one for a test and puts
// the previous prompter back; when it ends, answers that were never asked for fail the test.
//
//   testsupport::ScopedPrompter prompts;
//   prompts->ExpectMsgBox(platform::vbYes, "Сохранить изменения");
//   ... code that asks ...
//   EXPECT_EQ(prompts->Shown().size(), 1u);
#pragma once

#include "platform/prompter.h"

#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// QString in gtest messages as readable text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace testsupport {

enum class QuestionKind { MsgBox, InputBox, Password, OpenFile, SaveFile, Folder, Color, Font };
const char* KindName(QuestionKind kind);

// One question as it was shown.
struct ShownQuestion {
    QuestionKind kind = QuestionKind::MsgBox;
    QString prompt;                   // the message or input prompt; for the dialogs their title
    int style = 0;                    // message box buttons, icon and default button
    QString title;                    // the caption
    QString defaultText;              // input box default
    platform::FileDialogRequest file; // file dialogs
    QString initialFolder;            // folder dialog
    long initialColor = 0;            // colour dialog
};

class ScriptedPrompter : public platform::Prompter {
public:
    // The answers, in the order the questions will come. `promptContains`, when not empty, must
    // occur in the prompt of the question that gets the answer.
    ScriptedPrompter& ExpectMsgBox(int result, const QString& promptContains = {});
    // nullopt: the user cancels.
    ScriptedPrompter& ExpectInputBox(std::optional<QString> text, const QString& promptContains = {});
    // Empty list: the user cancels. filterIndex 0 keeps the index the request had.
    // A masked input; nullopt: the user cancels. The answer is not recorded among the questions shown.
    ScriptedPrompter& ExpectPassword(std::optional<QString> text, const QString& promptContains = {});
    ScriptedPrompter& ExpectOpenFile(const QStringList& files, int filterIndex = 0);
    ScriptedPrompter& ExpectSaveFile(const QString& file, int filterIndex = 0); // "" cancels
    ScriptedPrompter& ExpectFolder(std::optional<QString> folder);
    ScriptedPrompter& ExpectColor(std::optional<long> color);
    ScriptedPrompter& ExpectFont(std::optional<platform::FontChoice> font);

    // Message boxes that were not expected are answered with this result, without failing the test.
    void SetMsgBoxFallback(std::optional<int> result) { msgBoxFallback_ = result; }
    // Called with the prompt of every question (a message box, a file dialog, ...) as it is shown, before it is
    // answered (empty: none).
    void SetQuestionWatcher(std::function<void(const QString& prompt)> watcher) {
        questionWatcher_ = std::move(watcher);
    }

    const std::vector<ShownQuestion>& Shown() const { return shown_; }
    // The prompts of the message boxes shown, in order.
    QStringList MsgBoxPrompts() const;
    // The answers not yet asked for.
    size_t Pending() const { return answers_.size(); }
    // Fails the test for every answer not asked for, and forgets them.
    void VerifyAllAnswered();

    int MsgBox(const QString& prompt, int style, const QString& title) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> PasswordBox(const QString& prompt, const QString& title) override;
    platform::FileDialogResult OpenFile(const platform::FileDialogRequest& request) override;
    platform::FileDialogResult SaveFile(const platform::FileDialogRequest& request) override;
    std::optional<QString> ChooseFolder(const QString& title, const QString& initialFolder) override;
    std::optional<long> ChooseColor(long initialColor, const QString& title) override;
    std::optional<platform::FontChoice> ChooseFont(const platform::FontChoice& initial, const QString& title) override;

private:
    struct Answer {
        Answer(QuestionKind k, QString contains) : kind(k), promptContains(std::move(contains)) {}
        QuestionKind kind;
        QString promptContains;
        int result = 0;
        std::optional<QString> text;
        QStringList files;
        int filterIndex = 0;
        std::optional<long> color;
        std::optional<platform::FontChoice> font;
    };
    // The next answer when it is of the kind and fits the prompt; otherwise fails the test.
    std::optional<Answer> Take(QuestionKind kind, const QString& prompt);

    std::deque<Answer> answers_;
    std::vector<ShownQuestion> shown_;
    std::optional<int> msgBoxFallback_;
    std::function<void(const QString&)> questionWatcher_;
};

// Installs a ScriptedPrompter for its lifetime.
class ScopedPrompter {
public:
    ScopedPrompter();
    ~ScopedPrompter();
    ScopedPrompter(const ScopedPrompter&) = delete;
    ScopedPrompter& operator=(const ScopedPrompter&) = delete;

    ScriptedPrompter* operator->() const { return prompter_; }
    ScriptedPrompter& operator*() const { return *prompter_; }

private:
    ScriptedPrompter* prompter_;
    std::unique_ptr<platform::Prompter> previous_;
};

} // namespace testsupport
