// The browse buttons beside the main editor's fields ("Обзор...", "Шрифт...", "Цвет...", "Заполнить"):
// one routine, Cmd_Click, chooses by the field's kind, mode and key a document template, an XML file,
// the address database or a folder, opens the address dialog, the font picker or the colour dialog,
// and writes the choice into the field's control (whose own change routine marks the document
// modified). Also the main window's side of the shared choosers.
//
// Dispatch (field row = ElementId mod 1000; kinds, modes and keys compared exactly):
//   "Обзор" mode "12" key "ПутьККладр"   -> ChooseAddressDatabase
//   "Обзор" mode "12" any other key      -> ChooseXmlFile
//   "Обзор" mode "5"                     -> ChooseFolder (image mode) into the field
//   "Обзор" any other mode               -> template chooser
//   "Исправить"                          -> address dialog
//   "Шрифт"                              -> font picker
//   "Цвет"                               -> colour dialog, written as decimal R + 256·G + 65536·B
//   anything else ("ИсправитьОКАТО" too) -> nothing
#pragma once

#include "settings/choosers.h"

#include <QString>

namespace editor {
class Form1;
}

namespace settings {

// The main window as the shared choosers see it.
class Form1ChooserWindow : public ChooserWindow {
public:
    explicit Form1ChooserWindow(editor::Form1& form) : form_(form) {}
    void ShowStatus(const QString& text) override;
    QString FieldText(int elementId) override;
    QString FieldKey(int elementId) override;

private:
    editor::Form1& form_;
};

// The shared routine of the field buttons.
void Cmd_Click(editor::Form1& form, int elementId);

// Choose an XML file, or the address database, into a field of the main window; the field keeps its
// value on cancel and on every refused choice.
void ChooseXmlFile(editor::Form1& form, int elementId);
void ChooseAddressDatabase(editor::Form1& form, int elementId);

// The template extensions and the template dialog's filter index for a current value and the stored
// "iTmpExt" text (nullptr: the setting is missing).
int TemplateFilterIndex(const QString& currentValue, const QString* storedIndex);

// Shows the font picker frmFont modally over ChosenFont (dialogs::Picks()), which sets ChosenFont and
// DialogResult; both editor windows' font fields use it.
void ShowFontPicker();

// Puts the browse buttons' routine and the list cells' choices into the window's routines.
void InstallBrowseRoutines(editor::Form1& form);

} // namespace settings
