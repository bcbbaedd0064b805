/*
 * Sends every user question to one prompter, chosen again on each call: the installed prompter,
 * which is owned here, comes first, then the borrowed default, then a built-in one that asks
 * nothing. The free question functions swap an empty caption for the application title and forward
 * the call to CurrentPrompter(), so a prompter installed between two questions answers the next
 * one. The message box helpers read a style's button group and give its captions, results and Esc
 * answer in matching order, for prompters to build their boxes from. The filter helpers split the
 * "|" filter text into description and pattern pairs and turn them into Qt name filters.
 */
#include "platform/prompter.h"

#include "platform/msgbox_escape.h"

#include "platform/app.h"

#include <QRegularExpression>

namespace platform {

namespace {

// Function-local statics exist from their first use, whatever order other files start their
// statics in. The installed prompter is owned, so assigning a new one destroys the old one.
std::unique_ptr<Prompter>& Installed() {
    static std::unique_ptr<Prompter> installed;
    return installed;
}

// Borrowed pointer: the caller keeps ownership and must keep the prompter alive while it is set.
Prompter*& DefaultPrompter() {
    static Prompter* prompter = nullptr;
    return prompter;
}

// Asks nothing: a message box gives the answer of Esc (No for a Yes/No box), every dialog counts
// as cancelled.
class SilentPrompter : public Prompter {
public:
    // For a Yes/No box without vbEscapeNo, the Esc answer is nullopt, so the silent prompter falls
    // back to No.
    int MsgBox(const QString&, int style, const QString&) override { return MsgBoxEscapeResult(style).value_or(vbNo); }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    // The dialog counts as cancelled with no files, and the requested filter index is handed back
    // unchanged.
    FileDialogResult OpenFile(const FileDialogRequest& request) override {
        return FileDialogResult{true, {}, request.filterIndex};
    }
    FileDialogResult SaveFile(const FileDialogRequest& request) override {
        return FileDialogResult{true, {}, request.filterIndex};
    }
    std::optional<QString> ChooseFolder(const QString&, const QString&) override { return std::nullopt; }
    std::optional<long> ChooseColor(long, const QString&) override { return std::nullopt; }
    std::optional<FontChoice> ChooseFont(const FontChoice&, const QString&) override { return std::nullopt; }
};

QString CaptionOr(const QString& title) {
    return title.isEmpty() ? AppTitle() : title;
}

} // namespace

// Only the low four bits are read, so icon, default button and escape flags never change the
// captions. Any button value other than 1, 3 or 4, vbOKOnly included, gives OK alone.
QStringList MsgBoxButtonCaptions(int style) {
    switch (MsgBoxButtons(style)) {
    case vbOKCancel:
        return {QStringLiteral("ОК"), QStringLiteral("Отмена")};
    case vbYesNoCancel:
        return {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")};
    case vbYesNo:
        return {QStringLiteral("Да"), QStringLiteral("Нет")};
    default:
        return {QStringLiteral("ОК")};
    }
}

// Must list buttons in the same order as MsgBoxButtonCaptions, so a prompter can map a clicked
// caption's index to its result. For example, vbYesNoCancel | vbQuestion (35) masks to 3 and gives
// {vbYes, vbNo, vbCancel}.
std::vector<int> MsgBoxButtonResults(int style) {
    switch (MsgBoxButtons(style)) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    default:
        return {vbOK};
    }
}

// The escape flags lie above the 0x0F mask, so they never change the button group. For example,
// vbOKCancel | vbEscapeOK still masks to 1 and gives vbOK, while vbYesNo alone gives nullopt,
// meaning Esc does nothing.
std::optional<int> MsgBoxEscapeResult(int style) {
    switch (MsgBoxButtons(style)) {
    case vbOKCancel:
        return (style & vbEscapeOK) ? vbOK : vbCancel;
    case vbYesNoCancel:
        return vbCancel;
    case vbYesNo:
        return (style & vbEscapeNo) ? std::optional<int>(vbNo) : std::nullopt;
    default:
        return vbOK;
    }
}

// A null argument clears the installed prompter, so CurrentPrompter falls back to the default.
void InstallPrompter(std::unique_ptr<Prompter> prompter) {
    Installed() = std::move(prompter);
}

// The old prompter is moved out before the new one moves in, so the caller gets it back alive and
// can reinstall it later.
std::unique_ptr<Prompter> ExchangePrompter(std::unique_ptr<Prompter> prompter) {
    std::unique_ptr<Prompter> previous = std::move(Installed());
    Installed() = std::move(prompter);
    return previous;
}

void SetDefaultPrompter(Prompter* prompter) {
    DefaultPrompter() = prompter;
}

// The silent prompter is built once, on the first call that finds neither an installed nor a
// default prompter, and lives until the program ends.
Prompter& CurrentPrompter() {
    if (Installed()) return *Installed();
    if (DefaultPrompter()) return *DefaultPrompter();
    static SilentPrompter silent;
    return silent;
}

int MsgBox(const QString& prompt, int style, const QString& title) {
    return CurrentPrompter().MsgBox(prompt, style, CaptionOr(title));
}

// A cancel and an empty answer both come back as an empty string; only the prompter's own InputBox
// tells them apart.
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    return CurrentPrompter().InputBox(prompt, CaptionOr(title), defaultText).value_or(QString());
}

// This is the base answer for prompters that do not override it: nothing is asked and the result
// counts as a cancel.
std::optional<QString> Prompter::PasswordBox(const QString&, const QString&) {
    return std::nullopt;
}

std::optional<QString> PasswordBox(const QString& prompt, const QString& title) {
    return CurrentPrompter().PasswordBox(prompt, CaptionOr(title));
}

// The request comes by value, so the caption is filled in without touching the caller's copy.
FileDialogResult ShowOpen(FileDialogRequest request) {
    request.title = CaptionOr(request.title);
    return CurrentPrompter().OpenFile(request);
}

FileDialogResult ShowSave(FileDialogRequest request) {
    request.title = CaptionOr(request.title);
    return CurrentPrompter().SaveFile(request);
}

std::optional<QString> BrowseForFolder(const QString& title, const QString& initialFolder) {
    return CurrentPrompter().ChooseFolder(CaptionOr(title), initialFolder);
}

std::optional<long> ShowColor(long initialColor, const QString& title) {
    return CurrentPrompter().ChooseColor(initialColor, CaptionOr(title));
}

std::optional<FontChoice> ShowFont(const FontChoice& initial, const QString& title) {
    return CurrentPrompter().ChooseFont(initial, CaptionOr(title));
}

std::vector<FileFilter> ParseFileFilter(const QString& filter) {
    std::vector<FileFilter> result;
    if (filter.isEmpty()) return result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // A closing "|" (or several) ends the text and names no filter.
    qsizetype count = parts.size();
    // Drops trailing blank parts that cannot start a real pair. An odd count loses one blank part;
    // an even count loses a pair only when both its parts are blank. For example, "Docs|*.qdx|"
    // has 3 parts and becomes 2, while "A|*.a|B|" keeps 4 parts, so B survives with pattern "*".
    while (count > 0 && parts[count - 1].trimmed().isEmpty() &&
           (count % 2 == 1 || parts[count - 2].trimmed().isEmpty()))
        count -= count % 2 == 1 ? 1 : 2;
    for (qsizetype i = 0; i < count; i += 2) {
        FileFilter f;
        f.description = parts[i].trimmed();
        // With an odd count, the last description has no pattern part and gets an empty pattern
        // text here.
        const QString patterns = i + 1 < count ? parts[i + 1] : QString();
        // SkipEmptyParts drops only empty pieces; the trim check below also drops pieces made of
        // blanks.
        for (const QString& p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            if (!t.isEmpty()) f.patterns << t;
        }
        if (f.patterns.isEmpty()) f.patterns << QStringLiteral("*");
        // A pair with no description, such as "|*.txt", is labelled by its own patterns, here
        // "*.txt".
        if (f.description.isEmpty()) f.description = f.patterns.join(QLatin1Char(';'));
        result.push_back(f);
    }
    return result;
}

namespace {

// The patterns of a text as one compares them: split at ";", "," and blanks, without regard to case, "*.*" as "*".
QStringList PatternWords(const QString& text) {
    // Static, so the expression is compiled once; a run of ";", "," and whitespace counts as one
    // separator.
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    QStringList words;
    for (const QString& w : text.split(separators, Qt::SkipEmptyParts))
        words << (w == QLatin1String("*.*") ? QStringLiteral("*") : w.toLower());
    return words;
}

// The description without a closing mention of exactly its own patterns ("Документы (*.qdx)", "Файлы *.mdb"):
// Qt's item shows the patterns once, after it.
QString WithoutOwnPatterns(const QString& description, const QStringList& patterns) {
    // The word lists are compared in order, so "(*.b;*.a)" does not match the patterns "*.a;*.b".
    const QStringList own = PatternWords(patterns.join(QLatin1Char(';')));
    // A description made only of its own patterns, such as "*.txt" for "*.txt", becomes empty,
    // leaving just the patterns to show. Any "(" in it sends it to the checks below instead.
    if (PatternWords(description) == own && !description.contains(QLatin1Char('('))) return {};
    if (description.endsWith(QLatin1Char(')'))) {
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // Reads the text between the last "(" and the final ")": "Документы (*.qdx)" with pattern
        // "*.qdx" gives "Документы". If the parentheses hold other words, the whole description is
        // kept and the blank rule is not tried.
        if (open >= 0 && PatternWords(description.mid(open + 1, description.size() - open - 2)) == own)
            return description.left(open).trimmed();
        return description;
    }
    const qsizetype blank = description.lastIndexOf(QLatin1Char(' '));
    // Otherwise the last word after a blank is tried, so "Файлы *.mdb" gives "Файлы". A blank at
    // index 0 is not used.
    if (blank > 0 && PatternWords(description.mid(blank + 1)) == own) return description.left(blank).trimmed();
    return description;
}

} // namespace

// Example: "Все файлы (*.*)|*.*" gives the description "Все файлы (*.*)" with pattern "*.*". Both
// sides read "*.*" as "*", so the parenthesis is stripped and the result is "Все файлы (*)".
QStringList QtNameFilters(const QString& filter) {
    QStringList result;
    for (const FileFilter& f : ParseFileFilter(filter)) {
        QStringList qtPatterns;
        for (const QString& p : f.patterns) qtPatterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        const QString spaced = qtPatterns.join(QLatin1Char(' '));
        // Qt reads the patterns from the parentheses at the end of a name filter, or from the whole text when it has
        // none: a description that names its own patterns leaves them to that part.
        const QString description = WithoutOwnPatterns(f.description, f.patterns);
        // An emptied description leaves only the bare patterns, which Qt reads as the whole
        // filter.
        result << (description.isEmpty() ? spaced : description + QStringLiteral(" (") + spaced + QLatin1Char(')'));
    }
    return result;
}

} // namespace platform
