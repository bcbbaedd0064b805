/*
 * Keeps the single Form1 of the run in a function-local owner. ShowMainWindow creates it on the
 * first call, installs the dialog windows and connects the XML editor's status text to the first
 * status-bar panel. The owner is reset on DestroyMainWindow and when the application is about to
 * quit.
 */
#include "editor/main_window.h"

#include "editor/form1.h"

#include "dialogs/dialog_windows.h"

#include <QCoreApplication>
#include <memory>

namespace editor {

namespace {
std::unique_ptr<Form1>& TheMainForm() {
    static std::unique_ptr<Form1> form;
    return form;
}
} // namespace

Form1* MainForm() {
    return TheMainForm().get();
}

void ShowMainWindow() {
    auto& form = TheMainForm();
    if (!form) {
        form = std::make_unique<Form1>();
        dialogs::InstallDialogWindows();
        // The lambda holds the raw form pointer, which stays valid only while TheMainForm owns the
        // form.
        form->Routines.OpenXmlEditor = [f = form.get()] {
            dialogs::OpenXmlEditor([f](const QString& text) {
                if (auto* panel = f->SB1.Panels(1)) panel->SetText(text);
            });
        };
        // The window and its views go while the application still exists.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { TheMainForm().reset(); });
    }
    // Show(false) shows the form without waiting for it to close.
    form->Show(false);
}

void DestroyMainWindow() {
    TheMainForm().reset();
}

} // namespace editor
