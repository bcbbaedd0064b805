// The prompter of the running program: Qt's message box, input dialog and common dialogs with
// Russian button captions.
#pragma once

#include "platform/prompter.h"

#include <memory>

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

} // namespace platform
