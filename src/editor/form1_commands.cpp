/*
 * Builds Form1's toolbar from two tables, one of buttons from left to right with tooltips and
 * pictures, and one of their drop-down menu entries. After load it shapes the toolbar by showing,
 * hiding and renaming items. Button clicks, menu clicks and keystrokes end in RunButtonCommand,
 * RunMenuCommand or Form_KeyDown, which call the routines installed in Routines through Run, so a
 * command whose routine is absent does nothing. BuildToolbar must run before
 * ApplyToolbarStateAfterLoad, which finds buttons and entries by key or position.
 */
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "platform/runtime.h"
#include "platform/units.h"
#include "startup/program_names.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace editor {

namespace {

// Runs a routine when it is installed.
template <class F, class... Args> void Run(const F& routine, Args&&... args) {
    // An empty routine is skipped quietly, which is how a command without installed work does
    // nothing.
    if (routine) routine(std::forward<Args>(args)...);
}

struct ButtonDef {
    const char* key;
    const char* tooltip;
    // One of the platform::tbr styles. Separators get no picture and no tooltip.
    int style;
    // Empty for the commands that get a drawing in ToolbarPicture, and for separators.
    const char* glyph; // the picture: a short sign drawn on the button
};

// The buttons of the toolbar, left to right.
const ButtonDef kButtons[] = {
    {"New", "Создать (Ctrl+N)", platform::tbrDefault, ""},
    {"Open", "Открыть... (Ctrl+O)", platform::tbrDropdown, ""},
    {"Save", "Сохранить (Ctrl+S)", platform::tbrDropdown, ""},
    {"", "", platform::tbrSeparator, ""},
    {"keyChange", "Изменить версию XML-схемы", platform::tbrDefault, "V"},
    {"keyV", "Выгрузить в XML...", platform::tbrDefault, "XML"},
    {"keyEDS1", "Подписать все", platform::tbrDropdown, "\u270D"},
    {"keyZip", "Создать ZIP-архив...", platform::tbrDefault, "ZIP"},
    {"keyMail", "Открыть окно обмена информацией с Росреестром", platform::tbrDefault, "\u2709"},
    {"", "", platform::tbrSeparator, ""},
    {"Print", "Печать текущего раздела (Ctrl+P)", platform::tbrDropdown, ""},
    {"keyView", "Просмотр графики (F5)", platform::tbrDefault, "\u25A6"},
    {"", "", platform::tbrSeparator, ""},
    {"Copy", "Копировать (Ctrl+C)", platform::tbrDefault, ""},
    {"Paste", "Вставить (Ctrl+V)", platform::tbrDefault, ""},
    {"Undo", "Отменить (Ctrl+Z)", platform::tbrDefault, "\u21B6"},
    {"", "", platform::tbrSeparator, ""},
    {"RAdd", "Добавить раздел", platform::tbrDefault, "+"},
    {"RDel", "Удалить раздел", platform::tbrDefault, "\u2212"},
    {"", "", platform::tbrSeparator, ""},
    {"RowAdd", "Вставить строку", platform::tbrDefault, "\u2261+"},
    {"RowDel", "Удалить строку", platform::tbrDefault, "\u2261\u2212"},
    {"", "", platform::tbrSeparator, ""},
    {"Calculate", "Рассчитать / заполнить (F9)", platform::tbrDefault, "\u03A3"},
    {"keyCopyFrom", "Копировать из другой вкладки...", platform::tbrDefault, "\u21C4"},
    {"keyCopyXML", "Копировать из...", platform::tbrDefault, "\u21E9"},
    {"keySim", "Вставить символ", platform::tbrDefault, "\u03A9"},
    {"keyRed", "Редактировать", platform::tbrDefault, "\u270E"},
    {"", "", platform::tbrSeparator, ""},
    {"Help", "Руководство пользователя (F1)", platform::tbrDefault, "?"},
    {"keyPod", "Вкл/выкл. панель информации", platform::tbrCheck, "i"},
    {"keyPortal", "Вкл/выкл. панель обмена информацией с Росреестром", platform::tbrCheck, "\u21C5"},
};

struct MenuDef {
    // The key of the button whose menu receives the entry. An entry whose button is missing is
    // skipped.
    const char* button;
    const char* key;
    // A text of "-" makes the entry a separator line.
    const char* text;
};

// The entries of the buttons' menus, in their order.
const MenuDef kMenus[] = {
    {"Open", "Open", "Открыть..."},
    {"Open", "OpenEdit", "Открыть редактор XML..."},
    {"Open", "keyXCD", "Открыть XSD-схему"},
    {"Open", "sepImp", "-"},
    {"Open", "ImpToch", "Импорт координат..."},
    {"Open", "ImpXML", "Импорт сведений из XML-файла..."},
    {"Open", "ImpPic", "Вставить растр..."},
    {"Open", "ImpMI", "Импорт координат из MapInfo"},
    {"Open", "ImpPicMI", "Импорт изображения из MapInfo"},
    {"Open", "SepMI", "-"},
    {"Open", "InsPic", "Вставить растр из файла..."},
    {"Open", "VstPic", "Вставить растр из раздела..."},
    {"Open", "VstMP", "Вставить растр из плана (проекта, карты)... "},
    {"Save", "Save", "Сохранить"},
    {"Save", "SaveAs", "Сохранить как..."},
    {"Save", "", "-"},
    {"Save", "keyExp", "Экспортировать..."},
    {"Save", "all_InXML", "Выгрузить в XML..."},
    {"Save", "zav_InXML", "Выгрузить заявление в XML..."},
    {"Save", "", "-"},
    {"Save", "keyEDS", "Подписать файл..."},
    {"Save", "keyREDS", "Проверить ЭЦП..."},
    {"Save", "keyZip", "Создать ZIP-архив..."},
    {"keyV", "keyMapPlanAll", "Выгрузить в XML все..."},
    {"keyV", "", "-"},
    {"keyV", "keyMapPlan", "Выгрузить в XML карту (план)..."},
    {"keyV", "keyZoneToGKN", "Выгрузить в XML границы..."},
    {"keyEDS1", "keyEDSMP", "Подписать межевой план (XML)"},
    {"keyEDS1", "keyEDSReq", "Подписать заявление (XML)"},
    {"keyEDS1", "keyEDSApp", "Подписать приложенные файлы"},
    {"keyEDS1", "keyRWWW", "-"},
    {"keyEDS1", "keyEDSAct", "Подписать акт обследования (XML)..."},
    {"keyEDS1", "keyEDSZipAct", "Подписать приложенные файлы акта обследования..."},
    {"keyEDS1", "keyPGGG", "-"},
    {"keyEDS1", "keyEDSAll", "Подписать все"},
    {"keyEDS1", "keyQEQ", "-"},
    {"keyEDS1", "keyEDSF", "Подписать файл..."},
    {"keyZip", "keyZipTP", "Создать ZIP-архив техплана..."},
    {"keyZip", "keyZipAct", "Создать ZIP-архив акта обследования..."},
    {"Print", "PrintOne", "Печать текущего раздела в Word"},
    {"Print", "Print", "Печать в Word..."},
    {"Print", "wStick", "Соединить документы Word"},
    {"Print", "", "-"},
    {"Print", "PrintOneEx", "Печать текущего раздела в Excel"},
    {"Print", "sepExc", "-"},
    {"Print", "PrintOneOO", "Печать текущего раздела в Writer"},
    {"Print", "PrintOO", "Печать в Writer..."},
    {"Print", "wStickOO", "Соединить документы Writer"},
    {"Print", "", "-"},
    {"Print", "keyOpenTmp", "Открыть шаблон"},
};

// Buttons and entries that have no work in this program: hidden rather than shown doing nothing.
const char* const kButtonsWithoutWork[] = {"keyChange", "keyMail", "keyCopyXML", "keyPortal"};
// Entries of the Save menu that ApplyToolbarStateAfterLoad hides.
const char* const kSaveEntriesWithoutWork[] = {"zav_InXML"};
// The signing menu's entries without work, with the separator of the group they leave empty.
const char* const kSignEntriesWithoutWork[] = {"keyEDSReq", "keyRWWW", "keyEDSAct", "keyEDSZipAct"};

// A toolbar picture: a small drawing for the document commands, the sign of the command for the others.
QPixmap ToolbarPicture(const QString& key, const QString& glyph) {
    // Each picture is 20 by 20 pixels, the size BuildToolbar gives the image list, and starts
    // transparent so that only the drawing shows.
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 60, 100);
    const QColor paper(250, 250, 245);
    p.setPen(QPen(ink, 1.2));
    // Draws a sheet of paper with its top-right corner folded in by 4 pixels, including the two
    // fold lines. It is used by New, Copy and Paste.
    auto page = [&](double x, double y, double w, double h) {
        QPolygonF sheet;
        sheet << QPointF(x, y) << QPointF(x + w - 4, y) << QPointF(x + w, y + 4) << QPointF(x + w, y + h)
              << QPointF(x, y + h);
        p.setBrush(paper);
        p.drawPolygon(sheet);
        p.drawLine(QPointF(x + w - 4, y), QPointF(x + w - 4, y + 4));
        p.drawLine(QPointF(x + w - 4, y + 4), QPointF(x + w, y + 4));
    };
    if (key == QStringLiteral("New")) {
        page(4.5, 2.5, 11, 15);
    } else if (key == QStringLiteral("Open")) {
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(2.5, 5.5, 15, 11));
        p.drawRect(QRectF(2.5, 3.5, 6, 2));
    } else if (key == QStringLiteral("Save")) {
        p.setBrush(QColor(90, 120, 190));
        p.drawRoundedRect(QRectF(2.5, 2.5, 15, 15), 1.5, 1.5);
        p.setBrush(paper);
        p.drawRect(QRectF(5.5, 2.5, 9, 6));
        p.drawRect(QRectF(5.5, 11.5, 9, 6));
    } else if (key == QStringLiteral("Print")) {
        p.setBrush(paper);
        p.drawRect(QRectF(5.5, 2.5, 9, 6));
        p.setBrush(QColor(170, 175, 185));
        p.drawRoundedRect(QRectF(2.5, 8.5, 15, 7), 1.5, 1.5);
        p.setBrush(paper);
        p.drawRect(QRectF(5.5, 13.5, 9, 4));
    } else if (key == QStringLiteral("Copy")) {
        page(2.5, 2.5, 9, 11);
        page(8.5, 6.5, 9, 11);
    } else if (key == QStringLiteral("Paste")) {
        p.setBrush(QColor(200, 160, 100));
        p.drawRoundedRect(QRectF(3.5, 3.5, 12, 14), 1.5, 1.5);
        p.setBrush(QColor(170, 175, 185));
        p.drawRect(QRectF(6.5, 2.5, 6, 3));
        page(8.5, 8.5, 9, 10);
    } else {
        p.setBrush(QColor(225, 235, 248));
        p.setPen(QColor(110, 130, 165));
        p.drawRoundedRect(QRectF(1.5, 1.5, 17, 17), 3, 3);
        QFont font(QStringLiteral("DejaVu Sans"));
        // Longer signs get smaller letters: more than two UTF-16 units (such as "XML") gives 7 px,
        // two units (such as "≡+") gives 10 px, and one gives 13 px.
        font.setPixelSize(glyph.size() > 2 ? 7 : (glyph.size() > 1 ? 10 : 13));
        font.setBold(true);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, glyph);
    }
    return picture;
}

} // namespace

void Form1::BuildToolbar() {
    platform::Buttons& buttons = Toolbar1.Buttons();
    // Starts from an empty toolbar, so building twice does not double the buttons.
    buttons.Clear();
    imlToolbarIcons.SetImageWidth(20);
    imlToolbarIcons.SetImageHeight(20);
    // The width a button of these pictures takes, so that the places computed before the toolbar is
    // drawn match the drawn ones.
    Toolbar1.SetButtonWidth(platform::PixelsToTwipsX(30));
    for (const ButtonDef& def : kButtons) {
        // Separators keep image 0, which means no picture.
        int image = 0;
        if (def.style != platform::tbrSeparator) {
            // When the picture is added, its number is the list's new count, so the first picture
            // gets 1, the next 2, and so on.
            if (imlToolbarIcons.Add(-1, QString::fromUtf8(def.key),
                                    ToolbarPicture(QString::fromUtf8(def.key), QString::fromUtf8(def.glyph))))
                image = imlToolbarIcons.Count();
        }
        // The image list is attached as soon as its first picture exists, before the first button
        // that uses it is added.
        if (image == 1) Toolbar1.SetImageList(&imlToolbarIcons);
        platform::ToolbarButton* b = buttons.Add(-1, QString::fromUtf8(def.key), QString(), def.style, image);
        if (b) b->SetToolTipText(QString::fromUtf8(def.tooltip));
    }
    // Menu entries are attached after all buttons exist, and the table order becomes the order of
    // each menu.
    for (const MenuDef& def : kMenus) {
        if (platform::ToolbarButton* b = buttons.Item(QString::fromUtf8(def.button)))
            b->ButtonMenus().Add(-1, QString::fromUtf8(def.key), QString::fromUtf8(def.text));
    }
    // Both handlers capture this, so clicks reach the form's own dispatchers.
    Toolbar1.ButtonClick = [this](platform::ToolbarButton& button) { Toolbar1_ButtonClick(button); };
    Toolbar1.ButtonMenuClick = [this](platform::ButtonMenu& entry) { Toolbar1_ButtonMenuClick(entry); };
}

void Form1::ApplyToolbarStateAfterLoad() {
    platform::Buttons& buttons = Toolbar1.Buttons();
    platform::ToolbarButton* save = buttons.Item(QStringLiteral("Save"));
    platform::ToolbarButton* print = buttons.Item(QStringLiteral("Print"));
    platform::ToolbarButton* open = buttons.Item(QStringLiteral("Open"));
    if (save) {
        // Save-menu entries are shown or hidden by position, so inserting an entry into kMenus
        // changes which ones these lines affect.
        if (auto* e = save->ButtonMenus().Item(5)) e->SetVisible(true);
    }
    // keyEDS1 is shown here but may be hidden again further down. The later step wins, so the
    // order of these steps matters.
    for (const char* key : {"keyCopyFrom", "keyEDS1"}) {
        if (auto* b = buttons.Item(QString::fromUtf8(key))) b->SetVisible(true);
    }
    if (auto* sign = buttons.Item(QStringLiteral("keyEDS1"))) {
        if (auto* e = sign->ButtonMenus().Item(QStringLiteral("keyEDSMP")))
            e->SetText(QStringLiteral("Подписать электронный документ (XML)"));
    }
    for (const char* key : {"keyPod", "keyView", "keyRed"}) {
        if (auto* b = buttons.Item(QString::fromUtf8(key))) b->SetVisible(false);
    }
    if (save) {
        if (auto* e = save->ButtonMenus().Item(4)) e->SetVisible(false);
    }
    if (print) {
        for (int i : {4, 5})
            if (auto* e = print->ButtonMenus().Item(i)) e->SetVisible(false);
    }
    if (open) {
        platform::ButtonMenus& entries = open->ButtonMenus();
        // Open-menu positions 4 to 14 are hidden, and the loop stops early on a shorter menu so
        // that Item is never asked for a position past the count.
        for (int i = 4; i <= 14 && i < entries.Count(); ++i) entries.Item(i)->SetVisible(false);
        if (auto* e = entries.Item(QStringLiteral("VstMP"))) e->SetVisible(false);
    }
    // What has no work here is not offered; signing and its check only while the program can sign.
    for (const char* key : kButtonsWithoutWork) {
        if (auto* b = buttons.Item(QString::fromUtf8(key))) b->SetVisible(false);
    }
    if (auto* sign = buttons.Item(QStringLiteral("keyEDS1"))) {
        // Without a Sign routine, the whole signing button disappears, whatever was shown above.
        if (!Routines.Sign) sign->SetVisible(false);
        for (const char* key : kSignEntriesWithoutWork)
            if (auto* e = sign->ButtonMenus().Item(QString::fromUtf8(key))) e->SetVisible(false);
    }
    if (save) {
        platform::ButtonMenus& entries = save->ButtonMenus();
        for (const char* key : kSaveEntriesWithoutWork)
            if (auto* e = entries.Item(QString::fromUtf8(key))) e->SetVisible(false);
        // The file-signing and signature-check entries stay only while their routines are
        // installed.
        if (auto* e = entries.Item(QStringLiteral("keyEDS")); e && !Routines.Sign) e->SetVisible(false);
        if (auto* e = entries.Item(QStringLiteral("keyREDS")); e && !Routines.CheckSignature) e->SetVisible(false);
    }
    // The document name after the "Help" button.
    if (const platform::ToolbarButton* help = buttons.Item(QStringLiteral("Help"))) {
        // The document-name frame starts one and a half button widths past Help's left edge. For
        // example, Left 9000 and Width 450 give 9675.
        FrameFile.SetLeft(help->Left() + help->Width() * 3 / 2);
        // The frame is centred vertically in the toolbar. A frame taller than the toolbar is
        // pinned at 0 instead of being given a negative top.
        FrameFile.SetTop(std::max(0, (Toolbar1.Height() - FrameFile.Height()) / 2));
    }
    LabelFile.SetLeft(120);
    TextFile.SetLeft(720);
    FrameFile.SetVisible(true);
    TextFile.SetVisible(true);
    LabelFile.SetVisible(true);
    // The information-panel check button starts with value 0.
    if (auto* pod = buttons.Item(QStringLiteral("keyPod"))) pod->SetValue(0);
}

int Form1::OpenMenuCount() const {
    const platform::ToolbarButton* open = Toolbar1.Buttons().Item(QStringLiteral("Open"));
    // Gives 0 when there is no Open button.
    return open ? open->ButtonMenus().Count() : 0;
}

void Form1::AddOpenMenuEntry(int position, const QString& text) {
    // The entry is added without a key, so RunMenuCommand matches nothing for it, and only the
    // recent-file step of Toolbar1_ButtonMenuClick can act on it.
    if (platform::ToolbarButton* open = Toolbar1.Buttons().Item(QStringLiteral("Open")))
        open->ButtonMenus().Add(position, QString(), text);
}

void Form1::NewDocumentCommand() {
    // The Loading flag is raised only for the duration of СоздатьФайл and is cleared once it
    // returns.
    Flags().Loading = true;
    СоздатьФайл();
    Flags().Loading = false;
}

void Form1::Toolbar1_ButtonClick(const platform::ToolbarButton& button) {
    RunButtonCommand(button.Key());
}

void Form1::RunButtonCommand(const QString& key) {
    Form1Routines& r = Routines;
    if (key == QStringLiteral("New")) {
        NewDocumentCommand();
    } else if (key == QStringLiteral("Open")) {
        Run(r.OpenCommand);
    } else if (key == QStringLiteral("Save")) {
        // Saving passes (false, true) from the button, from the Save entry, and from Ctrl+S and
        // Shift+F12 alike.
        Run(r.SaveCommand, false, true);
    } else if (key == QStringLiteral("keyV")) {
        Run(r.XmlExport, true, true);
    } else if (key == QStringLiteral("keyEDS1")) {
        // The signing button does the same as the "Подписать все" entry (keyEDSAll): Sign with 4.
        Run(r.Sign, 4);
    } else if (key == QStringLiteral("keyZip")) {
        Run(r.ZipArchive);
    } else if (key == QStringLiteral("Print")) {
        Run(r.PrintCurrentSection);
    } else if (key == QStringLiteral("Copy")) {
        Run(r.CopySelection);
    } else if (key == QStringLiteral("Paste")) {
        Run(r.Вставить, true);
    } else if (key == QStringLiteral("Undo")) {
        Run(r.UndoEdit);
    } else if (key == QStringLiteral("RAdd")) {
        // An empty section key is passed to both section commands.
        ДобавитьРаздел(QString(), false);
    } else if (key == QStringLiteral("RDel")) {
        УдалитьРаздел(QString());
    } else if (key == QStringLiteral("RowAdd")) {
        Run(r.InsertRows);
    } else if (key == QStringLiteral("RowDel")) {
        // From the button, DeleteRows gets false and its result is ignored. The Delete key passes
        // true and uses the result.
        if (r.DeleteRows) r.DeleteRows(false);
    } else if (key == QStringLiteral("Calculate")) {
        Run(r.Расчет);
    } else if (key == QStringLiteral("keyCopyFrom")) {
        Run(r.CopyFrom, false);
    } else if (key == QStringLiteral("keySim")) {
        Run(r.ShowSymbolDialog);
    } else if (key == QStringLiteral("Help")) {
        Run(r.OpenUserManual);
    } else if (key == QStringLiteral("keyPod")) {
        // Toggling the information-panel check lays the form out again.
        Form_Resize();
    }
}

void Form1::RunMenuCommand(const QString& key) {
    Form1Routines& r = Routines;
    if (key == QStringLiteral("Open")) {
        Run(r.OpenCommand);
    } else if (key == QStringLiteral("OpenEdit")) {
        Run(r.OpenXmlEditor);
    } else if (key == QStringLiteral("keyXCD")) {
        Run(r.ShowSchemaBrowser);
    } else if (key == QStringLiteral("Save")) {
        Run(r.SaveCommand, false, true);
    } else if (key == QStringLiteral("SaveAs")) {
        Run(r.SaveAsCommand);
    } else if (key == QStringLiteral("all_InXML") || key == QStringLiteral("keyVAll")) {
        Run(r.XmlExport, true, true);
    } else if (key == QStringLiteral("keyVSTD")) {
        Run(r.XmlExport, false, true);
    } else if (key == QStringLiteral("keyVFD")) {
        Run(r.XmlExport, true, false);
    } else if (key == QStringLiteral("keyEDSMP")) {
        Run(r.Sign, 1);
    } else if (key == QStringLiteral("keyEDSApp")) {
        Run(r.Sign, 3);
    } else if (key == QStringLiteral("keyEDSAll")) {
        Run(r.Sign, 4);
    } else if (key == QStringLiteral("keyEDS") || key == QStringLiteral("keyEDSF")) {
        Run(r.Sign, 0);
    } else if (key == QStringLiteral("keyREDS")) {
        Run(r.CheckSignature);
    } else if (key == QStringLiteral("keyZip")) {
        Run(r.ZipArchive);
    } else if (key == QStringLiteral("PrintOne")) {
        Run(r.PrintCurrentSection);
    } else if (key == QStringLiteral("PrintOneOO")) {
        Run(r.PrintCurrentSectionWriter);
    } else if (key == QStringLiteral("Print")) {
        Run(r.PrintInWord);
    } else if (key == QStringLiteral("PrintOO")) {
        Run(r.FillInWriter);
    } else if (key == QStringLiteral("wStick")) {
        Run(r.JoinDocuments, false);
    } else if (key == QStringLiteral("wStickOO")) {
        Run(r.JoinDocuments, true);
    } else if (key == QStringLiteral("keyOpenTmp")) {
        Run(r.Templates);
    } else if (key == QStringLiteral("keyCopy")) {
        Run(r.CopySelection);
    } else if (key == QStringLiteral("keyP")) {
        Run(r.Вставить, true);
    }
}

void Form1::Toolbar1_ButtonMenuClick(const platform::ButtonMenu& entry) {
    // The key's command runs first. A keyless recent-file entry matches nothing there and falls
    // through to the step below.
    RunMenuCommand(entry.Key());
    // A recent file of the "Open" menu.
    const platform::ToolbarButton* button = entry.Parent();
    // Only Open-menu entries past position OpenMenuBaseCount + 1 are read as recent files. Their
    // text is the stored file name.
    if (!button || button->Key() != QStringLiteral("Open") || entry.Index() <= OpenMenuBaseCount + 1) return;
    const QString path = RecentFilePath(entry.Text());
    if (path.isEmpty() || !Routines.Открыть) return;
    // The document in the editor is not dropped unasked, as with the open command.
    if (СохранитьСпросить() == platform::vbCancel) return;
    Routines.Открыть(path, false);
}

QString Form1::RecentFilePath(const QString& entryText) {
    const startup::ProgramNames& names = startup::Names();
    QString path = entryText.trimmed();
    if (path.isEmpty()) return {};
    // The project extension is added in small letters when its upper-case form appears nowhere in
    // the name. A name that already contains it anywhere, not only at the end, is left unchanged.
    if (!platform::UCase(path).contains(QStringLiteral(".") + platform::UCase(names.ProjectCode)))
        path += QStringLiteral(".") + platform::LCase(names.ProjectCode);
    // A bare file name, with no folder part, is looked up in the registers folder under the
    // program folder. For example, "plan" becomes AppFolder()/RegistersFolder/plan plus the added
    // extension.
    if (platform::UCase(startup::TheFileSystem().GetFileName(path)) == platform::UCase(path))
        path = platform::AppFolder() + QStringLiteral("/") + names.RegistersFolder + QStringLiteral("/") + path;
    return path;
}

void Form1::Form_KeyDown(int& KeyCode, int& Shift) {
    Form1Routines& r = Routines;
    // Grid-like controls are recognised by name: every control whose name begins with "FG", plus
    // the four cell editors named here.
    auto gridFocused = [this] {
        const platform::Control* active = ActiveControl();
        if (!active) return false;
        const QString& name = active->Name;
        return name.startsWith(QStringLiteral("FG")) || name == QStringLiteral("CmU2") ||
               name == QStringLiteral("ICm1") || name == QStringLiteral("txtEdit") || name == QStringLiteral("CmT");
    };
    // F5 is F1's key code plus 4, since the function-key codes run in a row.
    constexpr int kF5 = platform::vbKeyF1 + 4;
    constexpr int kF9 = platform::vbKeyF1 + 8;
    constexpr int kF12 = platform::vbKeyF1 + 11;
    // Shift is compared for equality, so combinations such as Ctrl+Shift reach none of the three
    // branches.
    if (Shift == 0) {
        switch (KeyCode) {
        case platform::vbKeyF1:
            // Setting KeyCode to 0 consumes the key so the focused control never sees it. Keys
            // left unchanged reach the control.
            KeyCode = 0;
            Run(r.OpenUserManual);
            return;
        case kF5:
        case kF9:
            // F5 and F9 are consumed without running their commands.
            KeyCode = 0;
            return;
        case platform::vbKeyDelete:
            if (gridFocused()) {
                // The key is consumed only when DeleteRows reports that it acted. Otherwise the
                // control deletes its own text.
                if (r.DeleteRows && r.DeleteRows(true)) KeyCode = 0;
            }
            return;
        case platform::vbKeyInsert:
            if (gridFocused()) {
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
        case 'C':
            if (!r.CopySelection) return;
            KeyCode = 0;
            r.CopySelection();
            return;
        case 'V':
            if (!r.Вставить) return;
            KeyCode = 0;
            // Ctrl+V pastes with false, while Shift+Insert and the Paste button pass true.
            r.Вставить(false);
            return;
        case 'P':
            KeyCode = 0;
            Run(r.PrintCurrentSection);
            return;
        case 'N':
            KeyCode = 0;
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
        if (KeyCode == platform::vbKeyInsert) {
            if (!r.Вставить) return;
            KeyCode = 0;
            r.Вставить(true);
        } else if (KeyCode == kF12) {
            KeyCode = 0;
            Run(r.SaveCommand, false, true);
        }
    }
}

} // namespace editor
