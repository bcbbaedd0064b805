// Every question the program asks the user: message boxes, input boxes and the common dialogs
// (open and save file, folder, colour, font) go through one Prompter. The program uses the Qt
// prompter (made the default by the windows' side at start); tests install a scripted one. With no
// default either, questions go to a prompter that asks nothing and answers as the Qt prompter
// does without windows. Without a
// QApplication (a program without windows) the Qt prompter asks nothing: a message box gives the
// answer of Esc (No for a Yes/No box) and every dialog counts as cancelled.
//
// The free functions below fill in the caption (the application title when none is given) and then
// ask the installed prompter.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Buttons, icon and default button of a message box; add one of each group.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    // Our own: in an OK/Cancel box whose OK stops what the question is about, Esc answers OK.
    vbEscapeOK = 0x1000000,
};
// The button a message box was closed with.
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

// Parts of a message box style.
inline int MsgBoxButtons(int style) {
    return style & 0x0F;
}
inline int MsgBoxIcon(int style) {
    return style & 0x70;
}
// 0-based index of the default button.
inline int MsgBoxDefaultButton(int style) {
    return (style & 0x300) >> 8;
}
// The captions of a style's buttons, left to right: "ОК"; "ОК", "Отмена"; "Да", "Нет", "Отмена";
// "Да", "Нет". Any other button group is taken as "ОК" alone.
QStringList MsgBoxButtonCaptions(int style);
// The results of a style's buttons, in the same order.
std::vector<int> MsgBoxButtonResults(int style);
// The answer Esc gives: OK for an OK box and for an OK/Cancel box with vbEscapeOK, Cancel where there is
// a Cancel button otherwise; none (the box stays open) for a Yes/No box.
std::optional<int> MsgBoxEscapeResult(int style);

// A file dialog. Filter is the platform's filter text: description and pattern alternating, all
// separated by "|" ("Документы (*.qdx)|*.qdx|Все файлы (*.*)|*.*"); several patterns of one
// description are separated by ";". FilterIndex is 1-based.
struct FileDialogRequest {
    QString title;
    QString initialFolder;
    QString fileName; // the name proposed (save) or preselected (open)
    QString filter;
    int filterIndex = 1;
    bool multiSelect = false;      // open: several files may be chosen
    QString defaultExtension;      // save: appended (with a point) to a name typed without extension
    bool confirmOverwrite = false; // save: the dialog asks before an existing file is chosen
};
struct FileDialogResult {
    bool cancelled = true;
    QStringList files;   // the chosen file(s), full paths
    int filterIndex = 1; // the filter in use when the dialog closed, 1-based
    QString file() const { return files.isEmpty() ? QString() : files.first(); }
};

// A font as the font dialog shows and returns it (size in points; the colour is passed through, as
// the Qt font dialog offers none).
struct FontChoice {
    QString name;
    double size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    long color = 0;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows a message box with the style's buttons, icon and default button; returns a MsgBoxResult.
    virtual int MsgBox(const QString& prompt, int style, const QString& title) = 0;
    // Asks for a text; nullopt when the user cancels.
    virtual std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
    // Asks for a secret (a password) in a masked input; nullopt when the user cancels. The default asks
    // nothing and counts as cancelled, so a prompter that cannot mask never shows a secret.
    virtual std::optional<QString> PasswordBox(const QString& prompt, const QString& title);
    virtual FileDialogResult OpenFile(const FileDialogRequest& request) = 0;
    virtual FileDialogResult SaveFile(const FileDialogRequest& request) = 0;
    // The chosen folder (no trailing "/"), or nullopt.
    virtual std::optional<QString> ChooseFolder(const QString& title, const QString& initialFolder) = 0;
    // The chosen colour number R + 256·G + 65536·B, or nullopt.
    virtual std::optional<long> ChooseColor(long initialColor, const QString& title) = 0;
    virtual std::optional<FontChoice> ChooseFont(const FontChoice& initial, const QString& title) = 0;
};

// Installs the prompter every question goes to (null: back to the default prompter).
void InstallPrompter(std::unique_ptr<Prompter> prompter);
// Installs a prompter and hands back the one installed before (null when it was the default).
std::unique_ptr<Prompter> ExchangePrompter(std::unique_ptr<Prompter> prompter);
// The prompter used while none is installed (null: the one that asks nothing). It must outlive
// its use; the windows' side sets the Qt prompter (UseQtPrompterByDefault).
void SetDefaultPrompter(Prompter* prompter);
// The prompter in use.
Prompter& CurrentPrompter();

// The questions. An empty title stands for the application title.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = {});
// The text typed, or "" when the user cancels.
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});
// The secret typed in a masked input, or nullopt when the user cancels.
std::optional<QString> PasswordBox(const QString& prompt, const QString& title = {});
FileDialogResult ShowOpen(FileDialogRequest request);
FileDialogResult ShowSave(FileDialogRequest request);
std::optional<QString> BrowseForFolder(const QString& title, const QString& initialFolder = {});
std::optional<long> ShowColor(long initialColor = 0, const QString& title = {});
std::optional<FontChoice> ShowFont(const FontChoice& initial, const QString& title = {});

// A filter pair of the platform's filter text.
struct FileFilter {
    QString description;
    QStringList patterns;
};
// The pairs of a filter text; a description without pattern gets "*". A closing "|" names no filter.
std::vector<FileFilter> ParseFileFilter(const QString& filter);
// The same filters as Qt name filters ("Документы (*.qdx)"); "*.*" becomes "*" (every file). A description that
// ends with its own patterns (in parentheses or not, in any case) shows them once.
QStringList QtNameFilters(const QString& filter);

} // namespace platform
