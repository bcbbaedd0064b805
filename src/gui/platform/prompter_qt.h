// The prompter of the running program: Qt's message box, input dialog and common dialogs with
// Russian button captions.
#pragma once

#include "platform/prompter.h"

#include <memory>

class QFileDialog;
class QInputDialog;
class QMessageBox;
class QWidget;

namespace platform {

class QtPrompter : public Prompter {
public:
    int MsgBox(const QString& prompt, int style, const QString& title) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> PasswordBox(const QString& prompt, const QString& title) override;
    FileDialogResult OpenFile(const FileDialogRequest& request) override;
    FileDialogResult SaveFile(const FileDialogRequest& request) override;
    std::optional<QString> ChooseFolder(const QString& title, const QString& initialFolder) override;
    std::optional<long> ChooseColor(long initialColor, const QString& title) override;
    std::optional<FontChoice> ChooseFont(const FontChoice& initial, const QString& title) override;
};

// The message box MsgBox shows, not yet shown: the style's buttons with the captions "ОК", "Отмена",
// "Да", "Нет", its icon, its default button and the title as caption. A Yes/No box has no escape
// button: Esc and the window's close button leave it open.
std::unique_ptr<QMessageBox> MakeMessageBox(const QString& prompt, int style, const QString& title,
                                            QWidget* parent = nullptr);
// The result of a message box made by MakeMessageBox, after it closed.
int MessageBoxResult(const QMessageBox& box);

// Makes the Qt prompter the one used while no other is installed (the program at start and the
// test programs with windows).
void UseQtPrompterByDefault();

// Widens a dialog so that the window manager's title bar shows its whole caption beside its icon and
// buttons.
void FitTitle(QWidget& dialog);

// The input box InputBox and PasswordBox show, not yet shown: the prompt, the title as caption, "ОК" and
// "Отмена", the default text (none for a password, whose characters are hidden). Its box takes a text put in at once
// as every one-line box of the program does (TakeTextsAsOneLine).
std::unique_ptr<QInputDialog> MakeInputDialog(const QString& prompt, const QString& title, const QString& defaultText,
                                              bool password, QWidget* parent = nullptr);
// The file dialog OpenFile (save false) or SaveFile (save true) shows, not yet shown: Qt's own dialog with
// the request's title, filters, folder and file name, Russian captions and its list in Russian.
std::unique_ptr<QFileDialog> MakeFileDialog(const FileDialogRequest& request, bool save, QWidget* parent = nullptr);
// The folder dialog ChooseFolder shows, not yet shown: Qt's own dialog (the same on every desktop, its list
// in Russian), in the initial folder, or in the program's folder when none is given.
std::unique_ptr<QFileDialog> MakeFolderDialog(const QString& title, const QString& initialFolder,
                                              QWidget* parent = nullptr);

} // namespace platform
