/*
 * Serves as the test double behind the platform's prompter calls, answering from a queue that
 * tests fill with the Expect methods. Each question method first appends a ShownQuestion to shown_
 * and calls the watcher, then asks Take for the front answer. When Take gives nothing, the method
 * falls back to an empty optional, a default FileDialogResult, or for message boxes the fallback
 * or escape result. ScopedPrompter installs a fresh ScriptedPrompter through ExchangePrompter,
 * keeps a raw pointer for the test, and on destruction checks the queue before putting the
 * previous prompter back.
 */
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace testsupport {

namespace {

// The record of a question as it is shown.
ShownQuestion Question(QuestionKind kind, const QString& prompt, const QString& title) {
    ShownQuestion q;
    q.kind = kind;
    q.prompt = prompt;
    q.title = title;
    return q;
}

// What a file dialog gives back for a scripted answer (none: the dialog is cancelled).
template <class Answer>
platform::FileDialogResult FileResult(const platform::FileDialogRequest& request, const std::optional<Answer>& a) {
    // Starts from the request's filter index, so an answer index of 0 or below keeps it. For a
    // request index of 2, an answer of 0 gives 2 and an answer of 3 gives 3. With no answer, only
    // this index is set and every other field keeps FileDialogResult's defaults.
    platform::FileDialogResult result;
    result.filterIndex = request.filterIndex;
    if (a) {
        result.files = a->files;
        // An empty file list is how ExpectOpenFile and ExpectSaveFile script a cancel.
        result.cancelled = a->files.isEmpty();
        if (a->filterIndex > 0) result.filterIndex = a->filterIndex;
    }
    return result;
}

} // namespace

const char* KindName(QuestionKind kind) {
    switch (kind) {
    case QuestionKind::MsgBox:
        return "MsgBox";
    case QuestionKind::InputBox:
        return "InputBox";
    case QuestionKind::Password:
        return "Password";
    case QuestionKind::OpenFile:
        return "OpenFile";
    case QuestionKind::SaveFile:
        return "SaveFile";
    case QuestionKind::Folder:
        return "Folder";
    case QuestionKind::Color:
        return "Color";
    case QuestionKind::Font:
        return "Font";
    }
    // Reached only for a value outside the enumerators, such as one made by a cast.
    return "?";
}

ScriptedPrompter& ScriptedPrompter::ExpectMsgBox(int result, const QString& promptContains) {
    Answer a(QuestionKind::MsgBox, promptContains);
    a.result = result;
    // Answers go to the back of the queue, so the order of Expect calls must match the order the
    // code asks. Returning *this lets calls chain.
    answers_.push_back(a);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::ExpectInputBox(std::optional<QString> text, const QString& promptContains) {
    Answer a(QuestionKind::InputBox, promptContains);
    a.text = std::move(text);
    answers_.push_back(a);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::ExpectPassword(std::optional<QString> text, const QString& promptContains) {
    Answer a(QuestionKind::Password, promptContains);
    a.text = std::move(text);
    answers_.push_back(a);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::ExpectOpenFile(const QStringList& files, int filterIndex) {
    // Dialog answers carry an empty promptContains, so Take never checks their titles.
    Answer a(QuestionKind::OpenFile, {});
    a.files = files;
    a.filterIndex = filterIndex;
    answers_.push_back(a);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::ExpectSaveFile(const QString& file, int filterIndex) {
    Answer a(QuestionKind::SaveFile, {});
    // An empty name leaves files empty, which FileResult turns into a cancelled dialog.
    if (!file.isEmpty()) a.files << file;
    a.filterIndex = filterIndex;
    answers_.push_back(a);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::ExpectFolder(std::optional<QString> folder) {
    Answer a(QuestionKind::Folder, {});
    a.text = std::move(folder);
    answers_.push_back(a);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::ExpectColor(std::optional<long> color) {
    Answer a(QuestionKind::Color, {});
    a.color = color;
    answers_.push_back(a);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::ExpectFont(std::optional<platform::FontChoice> font) {
    Answer a(QuestionKind::Font, {});
    a.font = std::move(font);
    answers_.push_back(a);
    return *this;
}

QStringList ScriptedPrompter::MsgBoxPrompts() const {
    QStringList prompts;
    for (const ShownQuestion& q : shown_)
        if (q.kind == QuestionKind::MsgBox) prompts << q.prompt;
    return prompts;
}

void ScriptedPrompter::VerifyAllAnswered() {
    for (const Answer& a : answers_)
        ADD_FAILURE() << "expected " << KindName(a.kind) << " was never shown"
                      << (a.promptContains.isEmpty() ? std::string()
                                                     : " (prompt with \"" + a.promptContains.toStdString() + "\")");
    // Clearing keeps a second call, such as the one ScopedPrompter's destructor makes, from
    // reporting the same answers again.
    answers_.clear();
}

std::optional<ScriptedPrompter::Answer> ScriptedPrompter::Take(QuestionKind kind, const QString& prompt) {
    // Only the front answer is ever considered, and a kind mismatch leaves the queue untouched.
    // Every later question therefore still sees the same front answer and fails too, until one of
    // the right kind comes.
    if (answers_.empty() || answers_.front().kind != kind) {
        // With a fallback set, an unexpected message box is silent, even when the front answer is
        // for another kind.
        if (kind == QuestionKind::MsgBox && msgBoxFallback_) return std::nullopt;
        ADD_FAILURE() << "unexpected " << KindName(kind) << ": \"" << prompt.toStdString() << "\""
                      << (answers_.empty()
                              ? std::string(" (no answer left)")
                              : std::string(" (next answer is for ") + KindName(answers_.front().kind) + ")");
        return std::nullopt;
    }
    Answer a = answers_.front();
    answers_.pop_front();
    // A prompt mismatch fails the test but still hands back the answer, so the code under test
    // goes on as scripted.
    if (!a.promptContains.isEmpty() && !prompt.contains(a.promptContains))
        ADD_FAILURE() << KindName(kind) << " \"" << prompt.toStdString() << "\" does not contain \""
                      << a.promptContains.toStdString() << "\"";
    return a;
}

int ScriptedPrompter::MsgBox(const QString& prompt, int style, const QString& title) {
    ShownQuestion q = Question(QuestionKind::MsgBox, prompt, title);
    q.style = style;
    shown_.push_back(q);
    // Runs after the question is recorded and before Take. The watcher gets the stored prompt, not
    // the caller's argument.
    if (questionWatcher_) questionWatcher_(shown_.back().prompt);
    if (const auto a = Take(QuestionKind::MsgBox, prompt)) {
        const std::vector<int> results = platform::MsgBoxButtonResults(style);
        // A result that matches no button of the style is reported, but it is still returned as
        // scripted.
        if (std::find(results.begin(), results.end(), a->result) == results.end())
            ADD_FAILURE() << "answer " << a->result << " is no button of the message box \"" << prompt.toStdString()
                          << "\" (style " << style << ")";
        return a->result;
    }
    if (msgBoxFallback_) return *msgBoxFallback_;
    // Used only when Take gave nothing: the fallback wins, then the style's escape result, then
    // vbNo.
    return platform::MsgBoxEscapeResult(style).value_or(platform::vbNo);
}

std::optional<QString> ScriptedPrompter::InputBox(const QString& prompt, const QString& title,
                                                  const QString& defaultText) {
    ShownQuestion q = Question(QuestionKind::InputBox, prompt, title);
    q.defaultText = defaultText;
    shown_.push_back(q);
    if (questionWatcher_) questionWatcher_(shown_.back().prompt);
    if (const auto a = Take(QuestionKind::InputBox, prompt)) return a->text;
    return std::nullopt;
}

std::optional<QString> ScriptedPrompter::PasswordBox(const QString& prompt, const QString& title) {
    shown_.push_back(Question(QuestionKind::Password, prompt, title));
    if (questionWatcher_) questionWatcher_(shown_.back().prompt);
    if (const auto a = Take(QuestionKind::Password, prompt)) return a->text;
    return std::nullopt;
}

platform::FileDialogResult ScriptedPrompter::OpenFile(const platform::FileDialogRequest& request) {
    // File, folder, colour and font dialogs have no prompt, so their title is recorded as the
    // prompt and matched against promptContains.
    ShownQuestion q = Question(QuestionKind::OpenFile, request.title, request.title);
    q.file = request;
    shown_.push_back(q);
    if (questionWatcher_) questionWatcher_(shown_.back().prompt);
    const auto a = Take(QuestionKind::OpenFile, request.title);
    // Several files for a single-file dialog fail the test, yet all of them are still returned.
    if (a && !request.multiSelect && a->files.size() > 1)
        ADD_FAILURE() << "several files answered to a single-file open dialog";
    return FileResult(request, a);
}

platform::FileDialogResult ScriptedPrompter::SaveFile(const platform::FileDialogRequest& request) {
    ShownQuestion q = Question(QuestionKind::SaveFile, request.title, request.title);
    q.file = request;
    shown_.push_back(q);
    if (questionWatcher_) questionWatcher_(shown_.back().prompt);
    return FileResult(request, Take(QuestionKind::SaveFile, request.title));
}

std::optional<QString> ScriptedPrompter::ChooseFolder(const QString& title, const QString& initialFolder) {
    ShownQuestion q = Question(QuestionKind::Folder, title, title);
    q.initialFolder = initialFolder;
    shown_.push_back(q);
    if (questionWatcher_) questionWatcher_(shown_.back().prompt);
    if (const auto a = Take(QuestionKind::Folder, title)) return a->text;
    return std::nullopt;
}

std::optional<long> ScriptedPrompter::ChooseColor(long initialColor, const QString& title) {
    ShownQuestion q = Question(QuestionKind::Color, title, title);
    q.initialColor = initialColor;
    shown_.push_back(q);
    if (questionWatcher_) questionWatcher_(shown_.back().prompt);
    if (const auto a = Take(QuestionKind::Color, title)) return a->color;
    return std::nullopt;
}

std::optional<platform::FontChoice> ScriptedPrompter::ChooseFont(const platform::FontChoice& initial,
                                                                 const QString& title) {
    ShownQuestion q = Question(QuestionKind::Font, title, title);
    // A font question records the initial font's name in defaultText, the only font detail kept.
    q.defaultText = initial.name;
    shown_.push_back(q);
    if (questionWatcher_) questionWatcher_(shown_.back().prompt);
    if (const auto a = Take(QuestionKind::Font, title)) return a->font;
    return std::nullopt;
}

ScopedPrompter::ScopedPrompter() {
    auto prompter = std::make_unique<ScriptedPrompter>();
    // The raw pointer is taken before ownership moves into the platform. It stays valid until the
    // destructor exchanges the previous prompter back.
    prompter_ = prompter.get();
    previous_ = platform::ExchangePrompter(std::move(prompter));
}

ScopedPrompter::~ScopedPrompter() {
    // Checked first, while prompter_ still points at the installed prompter, since it cannot be
    // used once the exchange below has run.
    prompter_->VerifyAllAnswered();
    platform::ExchangePrompter(std::move(previous_)); // destroys the scripted prompter
}

} // namespace testsupport
