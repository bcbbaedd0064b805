/*
 * Prompts that show nothing and return at once: MsgBox and MessageBoxResult answer vbCancel, the
 * input, folder, colour and font choices give no value, the file dialogs give an empty result, and
 * MakeMessageBox builds no box and gives null.
 */
#include "platform/prompter_qt.h"

#include <QMessageBox>

namespace platform {

int QtPrompter::MsgBox(const QString&, int, const QString&) {
    return vbCancel;
}
std::optional<QString> QtPrompter::InputBox(const QString&, const QString&, const QString&) {
    return std::nullopt;
}
FileDialogResult QtPrompter::OpenFile(const FileDialogRequest&) {
    return {};
}
FileDialogResult QtPrompter::SaveFile(const FileDialogRequest&) {
    return {};
}
std::optional<QString> QtPrompter::ChooseFolder(const QString&, const QString&) {
    return std::nullopt;
}
std::optional<long> QtPrompter::ChooseColor(long, const QString&) {
    return std::nullopt;
}
std::optional<FontChoice> QtPrompter::ChooseFont(const FontChoice&, const QString&) {
    return std::nullopt;
}
std::unique_ptr<QMessageBox> MakeMessageBox(const QString&, int, const QString&, QWidget*) {
    return nullptr;
}
int MessageBoxResult(const QMessageBox&) {
    return vbCancel;
}

} // namespace platform
