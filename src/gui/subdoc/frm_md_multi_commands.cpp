// The toolbar and its menu, the hidden buttons and the nested editing command of the second editor.
#include "platform/units.h"
#include "startup/paths.h"
#include "subdoc/frm_md_multi.h"

#include <QPixmap>

namespace subdoc {

namespace {

using Command = void (*)(frmMDMulti&);

// One row of the toolbar: the button's key, tooltip, platform style, whether it starts hidden, the
// glyph it shows and the command it runs, which is null for separators.
struct ButtonDef {
    const char* key;
    const char* tooltip;
    int style;
    bool hidden;
    const char* glyph;
    Command run;
};

// The buttons of the toolbar, left to right; hidden ones start hidden and disabled, except the
// separator and the declarant button, which the definitions show.
const ButtonDef kButtons[] = {
    {"New", "Создать (Ctrl+N)", platform::tbrDefault, true, "\u2606",
     [](frmMDMulti& f) {
         // The scoped flag ties LoadingM to this block, so whatever it sets covers the whole
         // СоздатьФайл call and ends with it.
         const editor::ScopedFlag loading(f.LoadingM, true, false);
         f.СоздатьФайл();
     }},
    {"Clear", "Очистить все поля", platform::tbrDropdown, false, "\u2205", [](frmMDMulti& f) { f.ClearFields(-1); }},
    {"Save", "Сохранить (Ctrl+S)", platform::tbrDefault, false, "\u2193", [](frmMDMulti& f) { f.SaveCommand(false); }},
    {"SaveClose", "Сохранить и закрыть", platform::tbrDefault, false, "\u2713",
     [](frmMDMulti& f) { f.SaveCommand(true); }},
    {"keySepDecl", "", platform::tbrSeparator, true, "", nullptr},
    {"keyDeclarant", "Вид заявителя", platform::tbrDefault, true, "\u263A",
     [](frmMDMulti& f) {
         // Under the button: at its left edge, 50 twips above the toolbar's bottom.
         const platform::ToolbarButton* b = f.Toolbar1.Buttons().Item(QStringLiteral("keyDeclarant"));
         // If the toolbar has no "keyDeclarant" button, the menu opens at the left edge x = 0
         // rather than under a button.
         f.PopupMenu(f.ОПФ, b ? f.Toolbar1.Left() + b->Left() : 0, f.Toolbar1.Top() + f.Toolbar1.Height() - 50);
     }},
    {"", "", platform::tbrSeparator, false, "", nullptr},
    {"Copy", "Копировать (Ctrl+C)", platform::tbrDefault, false, "\u2398", [](frmMDMulti& f) { f.CopySelection(); }},
    {"Paste", "Вставить (Ctrl+V)", platform::tbrDefault, false, "\u2399", [](frmMDMulti& f) { f.Вставить(true); }},
    {"Undo", "Отменить (Ctrl+Z)", platform::tbrDefault, false, "\u21B6", [](frmMDMulti& f) { f.UndoEdit(); }},
    {"", "", platform::tbrSeparator, false, "", nullptr},
    {"RAdd", "Добавить раздел", platform::tbrDefault, true, "+",
     [](frmMDMulti& f) {
         // ДобавитьРаздел takes both by reference: an empty key makes it use the selected tab's
         // tag and writes that tag back, and quiet false lets the tab-limit message show.
         QString key;
         bool quiet = false;
         f.ДобавитьРаздел(key, quiet);
     }},
    {"RDel", "Удалить раздел", platform::tbrDefault, true, "\u2212", [](frmMDMulti& f) { f.УдалитьРаздел(); }},
    {"RSep", "", platform::tbrSeparator, true, "", nullptr},
    {"RowAdd", "Вставить строку", platform::tbrDefault, false, "\u2261+", [](frmMDMulti& f) { f.InsertRows(); }},
    {"RowDel", "Удалить строку", platform::tbrDefault, false, "\u2261\u2212",
     [](frmMDMulti& f) { f.DeleteRows(false); }},
    {"Sep23", "", platform::tbrSeparator, false, "", nullptr},
    {"Calculate", "Рассчитать / заполнить (F9)", platform::tbrDefault, false, "\u03A3",
     [](frmMDMulti& f) { f.Расчет(); }},
    {"keyCopyXML", "Копировать из...", platform::tbrDefault, false, "\u21E9", [](frmMDMulti& f) { f.CopyFrom(true); }},
    {"keySim", "Вставить символ", platform::tbrDefault, false, "\u03A9", [](frmMDMulti& f) { f.ShowSymbolDialog(); }},
    {"keyRed", "Редактировать", platform::tbrDefault, false, "\u270E", [](frmMDMulti& f) { f.EditCommand(); }},
    {"", "", platform::tbrSeparator, false, "", nullptr},
    {"Help", "Руководство пользователя (F1)", platform::tbrDefault, false, "?",
     [](frmMDMulti&) { startup::OpenUserManual(); }},
    {"keyPod", "Вкл/выкл. панель информации", platform::tbrCheck, true, "i", [](frmMDMulti& f) { f.Form_Resize(); }},
};

struct MenuDef {
    const char* key;
    const char* text;
};

// The menu of "Clear".
const MenuDef kClearMenu[] = {{"keyClear", "Очистить все поля"},
                              {"", "-"},
                              {"keyClearPrint", "Очистить поля для печатного документа"},
                              {"keyClearXML", "Очистить поля для XML-документа"}};

// Returns false for a null control; otherwise true only for the four names of the cell editors,
// the controls through which a grid cell is being edited.
bool IsCellEditor(const platform::Control* c) {
    if (!c) return false;
    static const QStringList names{"CmU2", "ICm1", "txtEdit", "CmT"};
    return names.contains(c->Name);
}

} // namespace

// FillToolbar calls the lambda once per row of kButtons with the button it made for that row; rows
// not marked hidden are left as they are.
void frmMDMulti::BuildToolbar() {
    FillToolbar(kButtons, [](const ButtonDef& def, platform::ToolbarButton& b) {
        if (!def.hidden) return;
        b.SetVisible(false);
        const QString key = QString::fromUtf8(def.key);
        // Hidden buttons are also disabled, except the declarant separator and button, which stay
        // enabled so they work once they are shown.
        if (key != QStringLiteral("keySepDecl") && key != QStringLiteral("keyDeclarant")) b.SetEnabled(false);
    });
    // The Clear button's dropdown gets the entries of kClearMenu in order; if there is no "Clear"
    // button, no menu is built.
    if (platform::ToolbarButton* clear = Toolbar1.Buttons().Item(QStringLiteral("Clear"))) {
        for (const MenuDef& def : kClearMenu)
            clear->ButtonMenus().Add(-1, QString::fromUtf8(def.key), QString::fromUtf8(def.text));
    }
}

void frmMDMulti::RunButtonCommand(const QString& key) {
    // A key with no row in kButtons does nothing.
    if (const ButtonDef* def = editor::CommandRow(kButtons, key)) def->run(*this);
}

void frmMDMulti::Toolbar1_ButtonMenuClick(const platform::ButtonMenu& entry) {
    RunMenuCommand(entry.Key());
}

// Maps a menu key to its command; the three clear entries pass -1 for all fields, 0 for the print
// document and 1 for the XML document, and a key that matches none does nothing.
void frmMDMulti::RunMenuCommand(const QString& key) {
    if (key == QStringLiteral("keyClear")) {
        ClearFields(-1);
    } else if (key == QStringLiteral("keyClearPrint")) {
        ClearFields(0);
    } else if (key == QStringLiteral("keyClearXML")) {
        ClearFields(1);
    } else if (key == QStringLiteral("Calculate")) {
        Расчет();
    } else if (key == QStringLiteral("keyCopy")) {
        CopySelection();
    } else if (key == QStringLiteral("keyP")) {
        Вставить(true);
    }
}

void frmMDMulti::OKButton_Click() {
    SaveCommand(true);
}

void frmMDMulti::CancelButton_Click() {
    // The result is set to false before Unload, so whoever opened the window can see that it was
    // cancelled.
    editor::Dialogs().DialogResult = false;
    Unload();
}

void frmMDMulti::Комманда2_Click() {
    startup::OpenUserManual();
}

void frmMDMulti::EditCommand() {
    SubdocExchange& x = Exchange();
    // Both exchange indices go back to -1 before the focused control decides what editing means.
    x.FragmentElement = -1;
    x.SummaryElement = -1;
    platform::Control* focused = ActiveControl();
    // While a grid cell is being edited, the command only ends that editing and removes the combo.
    if (IsCellEditor(focused)) {
        Редактирование(false);
        УбратьКомбо();
        return;
    }
    const int e = ЭлементНомер(focused);
    // The row is the element number modulo 1000; for example e = 2005 gives row 5, and a control
    // with no element gives -1.
    const int r = e < 0 ? -1 : e % 1000;
    const int last = DefsM.FieldCount() - 1;
    // The focus is on the row of an "Исправить" field whose next row is read-only ("1"); r < last
    // keeps r + 1 inside the arrays.
    if (r >= 0 && r < last && sEM[r] == QStringLiteral("Исправить") && redM[r + 1] == QStringLiteral("1")) {
        Cmd_Click(e);
        return;
    }
    // The focus is on the read-only row just after an "Исправить" field; r >= 1 keeps r - 1 valid,
    // and the focus first moves to that field's button (part 3) before it is clicked.
    if (r >= 1 && r <= last && sEM[r - 1] == QStringLiteral("Исправить") && redM[r] == QStringLiteral("1")) {
        if (platform::Control* button = Элемент(e - 1, 3)) button->SetFocus();
        Cmd_Click(e - 1);
        return;
    }
    // Any other control just ends editing, as a cell editor does.
    Редактирование(false);
    УбратьКомбо();
}

} // namespace subdoc
