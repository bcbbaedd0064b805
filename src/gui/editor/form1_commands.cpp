/*
 * Defines the main editor's toolbar and its drop-down menus as two tables, which both build the
 * buttons and map each key to its work. Every handler calls a member of Routines and does nothing
 * when that routine is not installed. BuildToolbar must run before ApplyToolbarStateAfterLoad,
 * which finds buttons by key and some menu entries by position, so those positions follow the row
 * order of kMenus. Menu clicks come through Toolbar1_ButtonMenuClick, which also opens recent
 * files listed in the Open menu once the save question allows it. Form_KeyDown maps shortcuts onto
 * the same routines.
 */
#include "document/file_folders.h"
#include "editor/editor_state.h"
#include "editor/engine/edit_engine.h"
#include "editor/form1.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "platform/runtime.h"
#include "platform/units.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace editor {

namespace {

// Runs a routine when it is installed.
template <class F, class... Args> void Run(const F& routine, Args&&... args) {
    // A null routine makes the command do nothing, so table rows may name routines that are not
    // installed.
    if (routine) routine(std::forward<Args>(args)...);
}

// What a button or a menu entry does; null for a key without work.
using Command = void (*)(Form1&);

// style takes the platform's tbr constants; rows of style tbrSeparator carry no key and no work.
struct ButtonDef {
    const char* key;
    const char* tooltip;
    int style;
    const char* glyph; // the picture: a short sign drawn on the button
    // Null for separators and for buttons with no work, which makes HasButtonCommand false for
    // them.
    Command run;
};

// The buttons of the toolbar, left to right.
const ButtonDef kButtons[] = {
    {"New", "Создать (Ctrl+N)", platform::tbrDefault, "", [](Form1& f) { f.NewDocumentCommand(); }},
    {"Open", "Открыть... (Ctrl+O)", platform::tbrDropdown, "", [](Form1& f) { Run(f.Routines.OpenCommand); }},
    {"Save", "Сохранить (Ctrl+S)", platform::tbrDropdown, "",
     [](Form1& f) { Run(f.Routines.SaveCommand, false, true); }},
    {"", "", platform::tbrSeparator, "", nullptr},
    {"keyChange", "Изменить версию XML-схемы", platform::tbrDefault, "V", nullptr},
    {"keyV", "Выгрузить в XML...", platform::tbrDefault, "XML",
     [](Form1& f) { Run(f.Routines.XmlExport, true, true); }},
    {"keyEDS1", "Подписать все", platform::tbrDropdown, "\u270D", [](Form1& f) { Run(f.Routines.Sign, 4); }},
    {"keyZip", "Создать ZIP-архив...", platform::tbrDefault, "ZIP", [](Form1& f) { Run(f.Routines.ZipArchive); }},
    {"keyMail", "Открыть окно обмена информацией с Росреестром", platform::tbrDefault, "\u2709", nullptr},
    {"", "", platform::tbrSeparator, "", nullptr},
    {"Print", "Печать текущего раздела (Ctrl+P)", platform::tbrDropdown, "",
     [](Form1& f) { Run(f.Routines.PrintCurrentSection); }},
    {"keyView", "Просмотр графики (F5)", platform::tbrDefault, "\u25A6", nullptr},
    {"", "", platform::tbrSeparator, "", nullptr},
    {"Copy", "Копировать (Ctrl+C)", platform::tbrDefault, "", [](Form1& f) { Run(f.Routines.CopySelection); }},
    {"Paste", "Вставить (Ctrl+V)", platform::tbrDefault, "", [](Form1& f) { Run(f.Routines.Вставить, true); }},
    {"Undo", "Отменить (Ctrl+Z)", platform::tbrDefault, "\u21B6", [](Form1& f) { Run(f.Routines.UndoEdit); }},
    {"", "", platform::tbrSeparator, "", nullptr},
    {"RAdd", "Добавить раздел", platform::tbrDefault, "+", [](Form1& f) { f.ДобавитьРаздел(QString(), false); }},
    {"RDel", "Удалить раздел", platform::tbrDefault, "\u2212", [](Form1& f) { f.УдалитьРаздел(QString()); }},
    {"", "", platform::tbrSeparator, "", nullptr},
    {"RowAdd", "Вставить строку", platform::tbrDefault, "\u2261+", [](Form1& f) { Run(f.Routines.InsertRows); }},
    {"RowDel", "Удалить строку", platform::tbrDefault, "\u2261\u2212",
     [](Form1& f) {
         // Calls DeleteRows with false and ignores its result, unlike the Delete key, which uses
         // it.
         if (f.Routines.DeleteRows) f.Routines.DeleteRows(false);
     }},
    {"", "", platform::tbrSeparator, "", nullptr},
    {"Calculate", "Рассчитать / заполнить (F9)", platform::tbrDefault, "\u03A3",
     [](Form1& f) { Run(f.Routines.Расчет); }},
    {"keyCopyFrom", "Копировать из другой вкладки...", platform::tbrDefault, "\u21C4",
     [](Form1& f) { Run(f.Routines.CopyFrom, false); }},
    {"keyCopyXML", "Копировать из...", platform::tbrDefault, "\u21E9", nullptr},
    {"keySim", "Вставить символ", platform::tbrDefault, "\u03A9", [](Form1& f) { Run(f.Routines.ShowSymbolDialog); }},
    {"keyRed", "Редактировать", platform::tbrDefault, "\u270E", nullptr},
    {"", "", platform::tbrSeparator, "", nullptr},
    {"Help", "Руководство пользователя (F1)", platform::tbrDefault, "?",
     [](Form1& f) { Run(f.Routines.OpenUserManual); }},
    {"keyPod", "Вкл/выкл. панель информации", platform::tbrCheck, "i", [](Form1& f) { f.Form_Resize(); }},
    {"keyPortal", "Вкл/выкл. панель обмена информацией с Росреестром", platform::tbrCheck, "\u21C5", nullptr},
};

// button is the key of the toolbar button whose menu receives the entry; key is what a click on
// the entry reports back.
struct MenuDef {
    const char* button;
    const char* key;
    const char* text;
    Command run;
};

// The entries of the buttons' menus, in their order.
const MenuDef kMenus[] = {
    {"Open", "Open", "Открыть...", [](Form1& f) { Run(f.Routines.OpenCommand); }},
    {"Open", "OpenEdit", "Открыть редактор XML...", [](Form1& f) { Run(f.Routines.OpenXmlEditor); }},
    {"Open", "keyXCD", "Открыть XSD-схему", [](Form1& f) { Run(f.Routines.ShowSchemaBrowser); }},
    {"Open", "sepImp", "-", nullptr},
    {"Open", "ImpToch", "Импорт координат...", nullptr},
    {"Open", "ImpXML", "Импорт сведений из XML-файла...", nullptr},
    {"Open", "ImpPic", "Вставить растр...", nullptr},
    {"Open", "ImpMI", "Импорт координат из MapInfo", nullptr},
    {"Open", "ImpPicMI", "Импорт изображения из MapInfo", nullptr},
    {"Open", "SepMI", "-", nullptr},
    {"Open", "InsPic", "Вставить растр из файла...", nullptr},
    {"Open", "VstPic", "Вставить растр из раздела...", nullptr},
    {"Open", "VstMP", "Вставить растр из плана (проекта, карты)... ", nullptr},
    {"Save", "Save", "Сохранить", [](Form1& f) { Run(f.Routines.SaveCommand, false, true); }},
    {"Save", "SaveAs", "Сохранить как...", [](Form1& f) { Run(f.Routines.SaveAsCommand); }},
    {"Save", "", "-", nullptr},
    {"Save", "keyExp", "Экспортировать...", nullptr},
    {"Save", "all_InXML", "Выгрузить в XML...", [](Form1& f) { Run(f.Routines.XmlExport, true, true); }},
    {"Save", "zav_InXML", "Выгрузить заявление в XML...", nullptr},
    {"Save", "", "-", nullptr},
    {"Save", "keyEDS", "Подписать файл...", [](Form1& f) { Run(f.Routines.Sign, 0); }},
    {"Save", "keyREDS", "Проверить ЭЦП...", [](Form1& f) { Run(f.Routines.CheckSignature); }},
    {"Save", "keyZip", "Создать ZIP-архив...", [](Form1& f) { Run(f.Routines.ZipArchive); }},
    {"keyV", "keyMapPlanAll", "Выгрузить в XML все...", nullptr},
    {"keyV", "", "-", nullptr},
    {"keyV", "keyMapPlan", "Выгрузить в XML карту (план)...", nullptr},
    {"keyV", "keyZoneToGKN", "Выгрузить в XML границы...", nullptr},
    {"keyEDS1", "keyEDSMP", "Подписать межевой план (XML)", [](Form1& f) { Run(f.Routines.Sign, 1); }},
    {"keyEDS1", "keyEDSReq", "Подписать заявление (XML)", nullptr},
    {"keyEDS1", "keyEDSApp", "Подписать приложенные файлы", [](Form1& f) { Run(f.Routines.Sign, 3); }},
    {"keyEDS1", "keyRWWW", "-", nullptr},
    {"keyEDS1", "keyEDSAct", "Подписать акт обследования (XML)...", nullptr},
    {"keyEDS1", "keyEDSZipAct", "Подписать приложенные файлы акта обследования...", nullptr},
    {"keyEDS1", "keyPGGG", "-", nullptr},
    {"keyEDS1", "keyEDSAll", "Подписать все", [](Form1& f) { Run(f.Routines.Sign, 4); }},
    {"keyEDS1", "keyQEQ", "-", nullptr},
    {"keyEDS1", "keyEDSF", "Подписать файл...", [](Form1& f) { Run(f.Routines.Sign, 0); }},
    {"keyZip", "keyZipTP", "Создать ZIP-архив техплана...", nullptr},
    {"keyZip", "keyZipAct", "Создать ZIP-архив акта обследования...", nullptr},
    {"Print", "PrintOne", "Печать текущего раздела", [](Form1& f) { Run(f.Routines.PrintCurrentSection); }},
    {"Print", "Print", "Печать...", [](Form1& f) { Run(f.Routines.PrintInWord); }},
    {"Print", "wStick", "Соединить документы", [](Form1& f) { Run(f.Routines.JoinDocuments, false); }},
    {"Print", "", "-", nullptr},
    {"Print", "PrintOneEx", "Печать текущего раздела в Excel", nullptr},
    {"Print", "sepExc", "-", nullptr},
    {"Print", "PrintOneOO", "Печать текущего раздела в Writer",
     [](Form1& f) { Run(f.Routines.PrintCurrentSectionWriter); }},
    {"Print", "PrintOO", "Печать в Writer...", [](Form1& f) { Run(f.Routines.FillInWriter); }},
    {"Print", "wStickOO", "Соединить документы Writer", [](Form1& f) { Run(f.Routines.JoinDocuments, true); }},
    {"Print", "", "-", nullptr},
    {"Print", "keyOpenTmp", "Открыть шаблон", [](Form1& f) { Run(f.Routines.Templates); }},
};

// Menu commands that stand in no button's menu: the export choices and the short forms of copy and
// paste that other menus of the program send.
const MenuDef kOtherMenuCommands[] = {
    {"", "keyVAll", "", [](Form1& f) { Run(f.Routines.XmlExport, true, true); }},
    {"", "keyVSTD", "", [](Form1& f) { Run(f.Routines.XmlExport, false, true); }},
    {"", "keyVFD", "", [](Form1& f) { Run(f.Routines.XmlExport, true, false); }},
    {"", "keyCopy", "", [](Form1& f) { Run(f.Routines.CopySelection); }},
    {"", "keyP", "", [](Form1& f) { Run(f.Routines.Вставить, true); }},
};

// The handler of a button key; null when it has none.
Command ButtonCommand(const QString& key) {
    // Unknown keys and keys whose row has no run both give null.
    const ButtonDef* def = CommandRow(kButtons, key);
    return def ? def->run : nullptr;
}

// The handler of a menu key; null when it has none.
Command MenuCommand(const QString& key) {
    // kMenus is asked first, so a key listed in both tables takes its kMenus handler.
    if (const MenuDef* def = CommandRow(kMenus, key)) return def->run;
    for (const MenuDef& def : kOtherMenuCommands)
        if (key == QLatin1String(def.key)) return def.run;
    return nullptr;
}

// Buttons and entries that have no work in this program: hidden rather than shown doing nothing.
const char* const kButtonsWithoutWork[] = {"keyChange", "keyMail", "keyCopyXML", "keyPortal"};
// Entries are hidden by key after loading rather than dropped from kMenus, so the entries after
// them keep their positions.
const char* const kSaveEntriesWithoutWork[] = {"zav_InXML"};
// The signing menu's entries without work, with the separator of the group they leave empty.
const char* const kSignEntriesWithoutWork[] = {"keyEDSReq", "keyRWWW", "keyEDSAct", "keyEDSZipAct"};

} // namespace

void Form1::BuildToolbar() {
    // FillToolbar makes the buttons in table order. Each kMenus row is then added to the menu of
    // the button it names, in table order, so an entry's position in its menu is its rank among
    // that button's rows. A row whose button is missing is dropped.
    FillToolbar(kButtons);
    platform::Buttons& buttons = Toolbar1.Buttons();
    for (const MenuDef& def : kMenus) {
        if (platform::ToolbarButton* b = buttons.Item(QString::fromUtf8(def.button)))
            b->ButtonMenus().Add(-1, QString::fromUtf8(def.key), QString::fromUtf8(def.text));
    }
}

void Form1::ApplyToolbarStateAfterLoad() {
    platform::Buttons& buttons = Toolbar1.Buttons();
    platform::ToolbarButton* save = buttons.Item(QStringLiteral("Save"));
    platform::ToolbarButton* print = buttons.Item(QStringLiteral("Print"));
    platform::ToolbarButton* open = buttons.Item(QStringLiteral("Open"));
    if (save) {
        // Menus are addressed by position here as well as by key: entries 4 and 5 of Save, 4 and 5
        // of Print, and 4 to 14 of Open depend on the row order in kMenus.
        if (auto* e = save->ButtonMenus().Item(5)) e->SetVisible(true);
    }
    for (const char* key : {"keyCopyFrom", "keyEDS1"}) {
        // Shown here; keyEDS1 is hidden again below when no signing routine is installed, and the
        // later step wins.
        if (auto* b = buttons.Item(QString::fromUtf8(key))) b->SetVisible(true);
    }
    if (auto* sign = buttons.Item(QStringLiteral("keyEDS1"))) {
        if (auto* e = sign->ButtonMenus().Item(QStringLiteral("keyEDSMP")))
            e->SetText(QStringLiteral("Подписать электронный документ (XML)"));
    }
    // These stay hidden whatever their rows say, keyPod included, though it has work.
    for (const char* key : {"keyPod", "keyView", "keyRed"}) {
        if (auto* b = buttons.Item(QString::fromUtf8(key))) b->SetVisible(false);
    }
    if (save) {
        // Entry 4 of Save is hidden after entry 5 was shown above.
        if (auto* e = save->ButtonMenus().Item(4)) e->SetVisible(false);
    }
    if (print) {
        for (int i : {4, 5})
            if (auto* e = print->ButtonMenus().Item(i)) e->SetVisible(false);
        // Every print goes through the system's print dialog, no office program: the entries for the
        // office suite would do what the first three do.
        for (const char* key : {"sepExc", "PrintOneOO", "PrintOO", "wStickOO"})
            if (auto* e = print->ButtonMenus().Item(QString::fromUtf8(key))) e->SetVisible(false);
    }
    if (open) {
        platform::ButtonMenus& entries = open->ButtonMenus();
        // The bound on Count keeps the loop inside a shorter menu.
        for (int i = 4; i <= 14 && i < entries.Count(); ++i) entries.Item(i)->SetVisible(false);
        // VstMP is also hidden by key, apart from the positions above.
        if (auto* e = entries.Item(QStringLiteral("VstMP"))) e->SetVisible(false);
    }
    // What has no work here is not offered; signing and its check only while the program can sign.
    for (const char* key : kButtonsWithoutWork) {
        if (auto* b = buttons.Item(QString::fromUtf8(key))) b->SetVisible(false);
    }
    // The signing button was shown again above on every run; here it is hidden only while Sign is
    // missing.
    if (auto* sign = buttons.Item(QStringLiteral("keyEDS1"))) {
        if (!Routines.Sign) sign->SetVisible(false);
        for (const char* key : kSignEntriesWithoutWork)
            if (auto* e = sign->ButtonMenus().Item(QString::fromUtf8(key))) e->SetVisible(false);
    }
    if (save) {
        platform::ButtonMenus& entries = save->ButtonMenus();
        for (const char* key : kSaveEntriesWithoutWork)
            if (auto* e = entries.Item(QString::fromUtf8(key))) e->SetVisible(false);
        // Each entry is hidden only while its routine is missing; nothing in this method shows it
        // again.
        if (auto* e = entries.Item(QStringLiteral("keyEDS")); e && !Routines.Sign) e->SetVisible(false);
        if (auto* e = entries.Item(QStringLiteral("keyREDS")); e && !Routines.CheckSignature) e->SetVisible(false);
    }
    // The document name after the "Help" button.
    if (const platform::ToolbarButton* help = buttons.Item(QStringLiteral("Help"))) {
        // Placed one and a half Help widths past the Help button's left edge and centred in the
        // toolbar height, never above its top. For example, a 600-high toolbar and a 400-high
        // frame give a top of 100.
        FrameFile.SetLeft(help->Left() + help->Width() * 3 / 2);
        FrameFile.SetTop(std::max(0, (Toolbar1.Height() - FrameFile.Height()) / 2));
        FitDocumentNameBox();
    }
    LabelFile.SetLeft(120);
    TextFile.SetLeft(720);
    FrameFile.SetVisible(true);
    TextFile.SetVisible(true);
    LabelFile.SetVisible(true);
    if (auto* pod = buttons.Item(QStringLiteral("keyPod"))) pod->SetValue(0);
}

// Gives 0 when there is no Open button.
int Form1::OpenMenuCount() const {
    const platform::ToolbarButton* open = Toolbar1.Buttons().Item(QStringLiteral("Open"));
    return open ? open->ButtonMenus().Count() : 0;
}

void Form1::AddOpenMenuEntry(int position, const QString& text) {
    // position is passed to Add unchanged, and the key is left empty.
    if (platform::ToolbarButton* open = Toolbar1.Buttons().Item(QStringLiteral("Open")))
        open->ButtonMenus().Add(position, QString(), text);
}

void Form1::NewDocumentCommand() {
    // Loading is set through a scoped flag object that lives until СоздатьФайл returns.
    const ScopedFlag loading(Flags().Loading, true, false);
    СоздатьФайл();
}

void Form1::RunButtonCommand(const QString& key) {
    // Keys without a handler do nothing.
    if (Command run = ButtonCommand(key)) run(*this);
}

void Form1::RunMenuCommand(const QString& key) {
    if (Command run = MenuCommand(key)) run(*this);
}

bool Form1::HasButtonCommand(const QString& key) {
    return ButtonCommand(key) != nullptr;
}

// True only when the key's row has a run; this tells keys with work apart from separators and
// unused entries.
bool Form1::HasMenuCommand(const QString& key) {
    return MenuCommand(key) != nullptr;
}

void Form1::Toolbar1_ButtonMenuClick(const platform::ButtonMenu& entry) {
    // The menu command runs first for any entry. The recent-file step below applies only to Open
    // entries placed after the first OpenMenuBaseCount + 1 ones.
    RunMenuCommand(entry.Key());
    // A recent file of the "Open" menu.
    const platform::ToolbarButton* button = entry.Parent();
    if (!button || button->Key() != QStringLiteral("Open") || entry.Index() <= OpenMenuBaseCount + 1) return;
    const QString path = RecentFilePath(entry.Text());
    // Nothing happens when the path comes out empty or no open routine is installed.
    if (path.isEmpty() || !Routines.Открыть) return;
    // The document in the editor is not dropped unasked, as with the open command.
    if (СохранитьСпросить(DropFor::OpeningFile) == platform::vbCancel) return;
    Routines.Открыть(path, false);
}

// Turns an entry's text into a full path from the folder settings and the program folder.
QString Form1::RecentFilePath(const QString& entryText) {
    // An entry carries the one folder when it had one: it is read as a name without it.
    return document::DocumentFileOfName(entryText, document::FileFolderSettings(), platform::AppFolder());
}

// KeyCode and Shift come by reference; setting KeyCode to 0 keeps a handled key from the focused
// control.
void Form1::Form_KeyDown(int& KeyCode, int& Shift) {
    // Runs for every key before any shortcut is looked at.
    BringFieldIntoViewForKey(KeyCode, Shift);
    Form1Routines& r = Routines;
    // Grid editing counts as focused when the active control is an FG grid or one of the four
    // named editor controls.
    auto gridFocused = [this] {
        const platform::Control* active = ActiveControl();
        if (!active) return false;
        const QString& name = active->Name;
        return name.startsWith(QStringLiteral("FG")) || name == QStringLiteral("CmU2") ||
               name == QStringLiteral("ICm1") || name == QStringLiteral("txtEdit") || name == QStringLiteral("CmT");
    };
    // Function-key codes run on from F1, so F5 is F1 + 4.
    constexpr int kF5 = platform::vbKeyF1 + 4;
    constexpr int kF9 = platform::vbKeyF1 + 8;
    constexpr int kF12 = platform::vbKeyF1 + 11;
    // Modifiers are compared exactly, so combinations such as Ctrl+Shift match no branch and the
    // key goes on unchanged.
    if (Shift == 0) {
        switch (KeyCode) {
        case platform::vbKeyF1:
            KeyCode = 0;
            Run(r.OpenUserManual);
            return;
        case kF5:
        case kF9:
            // F5 and F9 are swallowed without work.
            KeyCode = 0;
            return;
        case platform::vbKeyDelete:
            if (gridFocused()) {
                // A block's Delete is the block command's, whatever the answers.
                if (r.DeleteRows && (r.DeleteRows(true) || Editing().DeleteTookBlock())) KeyCode = 0;
            }
            return;
        case platform::vbKeyInsert:
            if (gridFocused()) {
                // Insert is consumed in a grid even when no InsertRows routine is installed.
                KeyCode = 0;
                Run(r.InsertRows);
            }
            return;
        default:
            return;
        }
    }
    if (Shift == platform::vbCtrlMask) {
        switch (KeyCode) {
        // Until the copy and paste commands are there, their keys keep the focused control's own copy
        // and paste.
        case platform::vbKeyInsert:
        // Ctrl+Insert shares the copy work of Ctrl+C.
        case 'C':
            if (!r.CopySelection) return;
            KeyCode = 0;
            r.CopySelection();
            return;
        case 'V':
            if (!r.Вставить) return;
            KeyCode = 0;
            // Ctrl+V passes false, where Shift+Insert and the toolbar's Paste pass true.
            r.Вставить(false);
            return;
        case 'P':
            KeyCode = 0;
            Run(r.PrintCurrentSection);
            return;
        case 'N':
            KeyCode = 0;
            // Ctrl+N takes the same path as the New button, loading flag included.
            NewDocumentCommand();
            return;
        case 'O':
            KeyCode = 0;
            Run(r.OpenCommand);
            return;
        case 'S':
            KeyCode = 0;
            Run(r.SaveCommand, false, true);
            return;
        default:
            return;
        }
    }
    if (Shift == platform::vbShiftMask) {
        // Shift+Insert pastes with true, like the toolbar's Paste; with no paste routine it is
        // left for the control.
        if (KeyCode == platform::vbKeyInsert) {
            if (!r.Вставить) return;
            KeyCode = 0;
            r.Вставить(true);
        } else if (KeyCode == kF12) {
            KeyCode = 0;
            // Shift+F12 saves just like Ctrl+S.
            Run(r.SaveCommand, false, true);
        }
    }
}

} // namespace editor
