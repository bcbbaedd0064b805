/*
 * Implements the field buttons of the main editor and the main window's side of the shared
 * choosers. Cmd_Click reads the clicked field's row in the definitions and dispatches by kind,
 * mode and key. The XML and address-database choosers both end in ChooseFileIntoField, which shows
 * the open dialog and writes the field only for a chosen, acceptable, existing file.
 * Form1ChooserWindow hands the choosers the status panel, field texts and field keys.
 * InstallBrowseRoutines stores the routines as lambdas bound to the form.
 */
#include "settings/browse_buttons.h"

#include "dialogs/folder_pickers.h"
#include "dialogs/frm_font.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "platform/runtime.h"
#include "platform/settings_store.h"
#include "settings/browse_address.h"
#include "settings/list_cell_choices.h"
#include "settings/path_routines.h"
#include "settings/template_chooser.h"
#include "startup/paths.h"
#include "startup/program_names.h"

namespace settings {

namespace {

platform::FileSystem& Fs() {
    return startup::TheFileSystem();
}

void Status(editor::Form1& form, const QString& text) {
    // Status text goes to panel 1 of the status bar; with no such panel nothing is shown.
    if (platform::Panel* panel = form.SB1.Panels(1)) panel->SetText(text);
}

QString FieldText(editor::Form1& form, int elementId) {
    // A missing control reads as empty text, and SetFieldText below writes nothing to it.
    const platform::Control* field = form.Элемент(elementId, 0);
    return field ? field->Text() : QString();
}

void SetFieldText(editor::Form1& form, int elementId, const QString& text) {
    if (platform::Control* field = form.Элемент(elementId, 0)) field->SetText(text);
}

void Warn(const QString& text) {
    platform::MsgBox(text, platform::vbExclamation);
}

const QStringList& TemplateExtensions() {
    // The order sets the template filter index as the position plus one, so DOT is 1, XLT 2 and
    // OTT 3.
    static const QStringList list{QStringLiteral("DOT"), QStringLiteral("XLT"), QStringLiteral("OTT")};
    return list;
}

void ChooseTemplate(editor::Form1& form, int elementId, const QString& current) {
    Form1ChooserWindow window(form);
    const std::optional<QString> chosen = ChooseTemplateFile(window, current, &SameFolderOnDisk);
    if (chosen) SetFieldText(form, elementId, *chosen);
}

// The shared end of the XML-file and address-database choosers: the dialog, its checks, the write.
struct FileFieldChoice {
    QString startStatus, filter, success;
    // Points to the remembered folder. It gets the chosen file's folder before the checks, so a
    // refused or missing file still moves it.
    QString* remembered = nullptr; // the folder kept for the next call, or none
};

void ChooseFileIntoField(editor::Form1& form, int elementId, const QString& start, const FileFieldChoice& how) {
    const QString current = FieldText(form, elementId).trimmed();
    Status(form, how.startStatus);
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Выберите файл");
    request.filter = how.filter;
    // Index 2 picks the second pair of the filter text, the specific file type rather than "Все
    // файлы".
    request.filterIndex = 2;
    request.initialFolder = start;
    request.fileName = Fs().GetFileName(current);
    const platform::FileDialogResult chosen = platform::ShowOpen(request);
    if (chosen.cancelled) {
        Status(form, QStringLiteral("Файл не выбран."));
        return;
    }
    const QString name = chosen.file().trimmed();
    if (how.remembered && !name.isEmpty()) *how.remembered = Fs().GetParentFolderName(name);
    if (name.isEmpty()) {
        Status(form, QStringLiteral("Файл не выбран."));
        Warn(QStringLiteral("Файл не выбран."));
        return;
    }
    if (const QString offending = startup::RefusedPathCharacter(name); !offending.isEmpty()) {
        Warn(QStringLiteral("Обнаружен недопустимый символ в имени файла ") + offending);
        Status(form, QStringLiteral("Файл не выбран."));
        return;
    }
    if (!Fs().FileExists(name)) {
        Status(form, QStringLiteral("Файл не выбран."));
        Warn(QStringLiteral("Файл не существует."));
        return;
    }
    SetFieldText(form, elementId, name);
    Status(form, how.success);
}

} // namespace

void Form1ChooserWindow::ShowStatus(const QString& text) {
    Status(form_, text);
}

QString Form1ChooserWindow::FieldText(int elementId) {
    return settings::FieldText(form_, elementId);
}

QString Form1ChooserWindow::FieldKey(int elementId) {
    // A negative or too large row gives an empty key, and the folder chooser then starts in the
    // program folder.
    const int row = elementId % 1000;
    const editor::Definitions& d = editor::Defs();
    return row >= 0 && row < d.FieldCount() ? d.sI[row] : QString();
}

int TemplateFilterIndex(const QString& currentValue, const QString* storedIndex) {
    int index = 0;
    const QString extension = Fs().GetExtensionName(currentValue).toUpper();
    // Example: "plan.xlt" gives "XLT", position 1, index 2. An unknown extension gives -1 + 1 = 0
    // and falls through to the stored text.
    if (!currentValue.isEmpty() && !extension.isEmpty()) index = int(TemplateExtensions().indexOf(extension)) + 1;
    if (index == 0) {
        const QString stored = storedIndex ? *storedIndex : QStringLiteral("1");
        // The leading "0" makes an empty stored text read as 0. Any result outside 1 to 4, such as
        // 0 or 7, becomes 1 below.
        index = int(platform::Val(QStringLiteral("0") + stored));
    }
    if (index > 4 || index < 1) index = 1;
    return index;
}

void ChooseXmlFile(editor::Form1& form, int elementId) {
    const QString app = platform::AppFolder();
    const QString current = FieldText(form, elementId).trimmed();
    // The first start folder found wins: the current file's folder, then the remembered XML
    // folder, then the МППутьXMLПапка field as a full path or under the program folder, else the
    // program folder's Экспорт.
    QString start = current.isEmpty() ? QString() : Fs().GetParentFolderName(current).trimmed();
    QString& remembered = editor::User().sOpenXMLPath;
    if (start.isEmpty()) {
        if (Fs().FolderExists(remembered)) {
            start = remembered;
        } else {
            const QString setting = FieldText(form, editor::НомерЗакладки(QStringLiteral("МППутьXMLПапка"))).trimmed();
            if (!setting.isEmpty()) {
                if (Fs().FolderExists(setting))
                    start = setting;
                else if (Fs().FolderExists(Fs().BuildPath(app, setting)))
                    start = Fs().BuildPath(app, setting);
            }
        }
    }
    if (start.isEmpty()) start = Fs().BuildPath(app, QStringLiteral("Экспорт"));
    // The start is remembered before the dialog; ChooseFileIntoField later replaces it with the
    // chosen file's folder.
    remembered = start;
    ChooseFileIntoField(form, elementId, start,
                        {QStringLiteral("Выберите XML-файл..."), QStringLiteral("Все файлы (*.*)|*.*|XML-файл|*.xml"),
                         QStringLiteral("XML-файл успешно выбран."), &remembered});
}

void ChooseAddressDatabase(editor::Form1& form, int elementId) {
    const QString current = FieldText(form, elementId).trimmed();
    QString start = Fs().GetParentFolderName(current).trimmed();
    // Nothing is remembered here; the start is the current file's folder or else the program
    // folder.
    if (start.isEmpty()) start = platform::AppFolder();
    ChooseFileIntoField(form, elementId, start,
                        {QStringLiteral("Выберите файл КЛАДР..."),
                         QStringLiteral("Все файлы (*.*)|*.*|Файл базы данных *.mdb|*.mdb"),
                         QStringLiteral("Файл КЛАДР успешно выбран."), nullptr});
}

void ShowFontPicker() {
    dialogs::frmFont picker;
    picker.Form_Load();
    dialogs::ShowModal(picker);
}

void Cmd_Click(editor::Form1& form, int elementId) {
    const editor::Definitions& d = editor::Defs();
    const int row = elementId % 1000;
    // The row is ElementId mod 1000, e.g. 3012 gives row 12. Negative ids and rows past the
    // definitions are ignored.
    if (elementId < 0 || row >= d.FieldCount()) return;
    const QString current = FieldText(form, elementId);
    // Cleared before any chooser so that the folder branch reads only this click's cancel.
    dialogs::Picks().FolderDialogCancelled = false;
    const QString& kind = d.sE[row];
    const QString& mode = d.red[row];
    if (kind == QStringLiteral("Обзор")) {
        if (mode == QStringLiteral("12")) {
            if (d.sI[row] == QStringLiteral("ПутьККладр"))
                ChooseAddressDatabase(form, elementId);
            else
                ChooseXmlFile(form, elementId);
        } else if (mode == QStringLiteral("5")) {
            Form1ChooserWindow window(form);
            const QString chosen = ChooseFolder(window, current, true, elementId);
            // On cancel the old text is written back, so the field stays as it was.
            SetFieldText(form, elementId, dialogs::Picks().FolderDialogCancelled ? current : chosen);
        } else {
            ChooseTemplate(form, elementId, current);
        }
    } else if (kind == QStringLiteral("Исправить")) {
        OpenAddressDialog(form, elementId);
    } else if (kind == QStringLiteral("Шрифт")) {
        dialogs::Picks().ChosenFont = current;
        ShowFontPicker();
        // ChosenFont was seeded with the current text, and the field changes only when the dialog
        // result is set.
        if (editor::Dialogs().DialogResult) SetFieldText(form, elementId, dialogs::Picks().ChosenFont);
    } else if (kind == QStringLiteral("Цвет")) {
        // The current text is taken as the starting colour number. No value back means the dialog
        // closed without a choice.
        const std::optional<long> colour = platform::ShowColor(long(platform::Val(current)));
        if (colour)
            SetFieldText(form, elementId, QString::number(*colour));
        else
            Status(form, QStringLiteral("Цвет не был выбран."));
    }
}

void InstallBrowseRoutines(editor::Form1& form) {
    // The lambdas hold a reference to form, whose own Routines store them, so they always act on
    // that window.
    form.Routines.Cmd_Click = [&form](int elementId) { Cmd_Click(form, elementId); };
    form.Routines.ChooseInListCell = [&form](int gridId, int row, int col, const QString& listName,
                                             const QString& comboText, const QString& enteredText) {
        ChooseInListCell(form, gridId, row, col, listName, comboText, enteredText);
    };
    // An OpenXmlEditor routine already present is kept; only an empty one gets the XML viewer.
    if (!form.Routines.OpenXmlEditor)
        form.Routines.OpenXmlEditor = [&form] {
            Form1ChooserWindow window(form);
            OpenXmlViewer(window);
        };
}

} // namespace settings
