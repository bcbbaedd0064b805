// The viewer's window: controls, load, keys, search, line number, font, undo, modified marker, close.
// The file commands and the XML check are in frm_editor_files.cpp.
#include "dialogs/frm_editor.h"

#include "dialogs/dialog_pictures.h"
#include "dialogs/viewer_text.h"
#include "platform/clipboard.h"
#include "platform/prompter.h"
#include "platform/runtime.h"
#include "controls/screens.h"
#include "platform/text_printer.h"
#include "platform/units.h"

namespace dialogs {

namespace {
// Letter keys are matched by their upper-case character codes, the same value whichever case the
// user types.
constexpr int kKeyA = 'A', kKeyF = 'F', kKeyN = 'N', kKeyO = 'O', kKeyS = 'S';
// F3 is taken as the third function key counted from vbKeyF1, so the function-key codes must run
// on in order.
constexpr int kKeyF3 = platform::vbKeyF1 + 2;

// One toolbar button: its key is what RunButton and the Buttons()(key) lookups match, its tip is
// the tooltip, and its picture is the name DialogPicture loads.
struct ButtonDef {
    const char* key;
    const char* tip;
    const char* picture; // "" for a separator
};
// The toolbar shows the buttons in this order; an entry with an empty key adds only a separator
// and puts no picture into ImageList1.
const ButtonDef kButtons[] = {
    {"New", "Создать (Ctrl+N)", "new"},
    {"Open", "Открыть (Ctrl+O)", "open"},
    {"Save", "Сохранить (Ctrl+S)", "save"},
    {"", "", ""},
    {"Print", "Print", "print"},
    {"Copy", "Copy", "copy"},
    {"Cut", "Cut", "cut"},
    {"Paste", "Paste", "paste"},
    {"Small Caps", "Small Caps", "bigger"},
    {"Undo", "Отменить (Ctrl+Z)", "undo"},
    {"", "", ""},
    {"Macro", "Проверить электронный документ", "check"},
    {"keySign", "Подписать электронный документ", "sign"},
    {"keyZip", "Создать ZIP-архив...", "zip"},
    {"", "", ""},
    {"keyUp", "Крупнее шрифт", "bigger"},
    {"keyDown", "Мельче шрифт", "smaller"},
    {"keyFind", "Найти...", "find"},
};
} // namespace

// Builds the controls and wires their events; the opener's properties (txt, sd, sfl, sLog) are
// read only later, in Form_Load.
frmEditor::frmEditor()
    : Form(QStringLiteral("frmEditor")), ImageList1(QStringLiteral("ImageList1")), Toolbar1(QStringLiteral("Toolbar1")),
      Text1(QStringLiteral("Text1"), true), SB1(QStringLiteral("SB1")) {
    // KeyPreview lets Form_KeyDown see the shortcuts before the text box handles them.
    KeyPreview = true;
    SetStartUpPosition(platform::vbStartUpScreen);
    ImageList1.SetContainer(this);
    Toolbar1.SetContainer(this);
    Toolbar1.SetAlign(platform::vbAlignTop);
    Toolbar1.SetHeight(420);
    Toolbar1.SetImageList(&ImageList1);
    for (const ButtonDef& b : kButtons) {
        const QString key = QString::fromUtf8(b.key);
        if (key.isEmpty()) {
            Toolbar1.Buttons().Add(-1, {}, {}, platform::tbrSeparator);
            continue;
        }
        // Each button's picture is added just before the button, so ImageList1.Count() on the next
        // line is the position of its own picture; separators add none, so the positions skip
        // nothing.
        ImageList1.Add(-1, key, DialogPicture(QString::fromUtf8(b.picture)));
        // Only "Save" is a dropdown; it carries the two menu items added below.
        const int style = key == QLatin1String("Save") ? platform::tbrDropdown : platform::tbrDefault;
        if (auto* button = Toolbar1.Buttons().Add(-1, key, {}, style, ImageList1.Count()))
            button->SetToolTipText(QString::fromUtf8(b.tip));
    }
    // A lookup by key can return null and is checked here; the lookups below dereference directly,
    // so those keys must stay in kButtons.
    if (auto* save = Toolbar1.Buttons()(QStringLiteral("Save"))) {
        save->ButtonMenus().Add(-1, QStringLiteral("mSave"), QStringLiteral("Сохранить"));
        save->ButtonMenus().Add(-1, QStringLiteral("mSaveAs"), QStringLiteral("Сохранить как..."));
    }
    // No small capitals in a plain text; signing and the archive show once the text is known to be XML.
    Toolbar1.Buttons()(QStringLiteral("Small Caps"))->SetVisible(false);
    Toolbar1.Buttons()(QStringLiteral("keySign"))->SetVisible(false);
    Toolbar1.Buttons()(QStringLiteral("keyZip"))->SetVisible(false);

    Text1.SetContainer(this);
    Text1.SetScrollBars(3);
    Text1.SetFontName(QStringLiteral("DejaVu Sans Mono"));
    Text1.SetFontSize(10);

    SB1.SetContainer(this);
    SB1.SetAlign(platform::vbAlignBottom);
    SB1.SetHeight(345);
    // Panel 1 is the panel SetStatus writes into.
    if (auto* panel = SB1.Panels(1)) panel->SetAutoSize(1);

    // Every button click, and the "mSave" menu item, goes through RunButton, so a toolbar command
    // and its menu twin act alike; "mSaveAs" calls СохранитьКак directly.
    Toolbar1.ButtonClick = [this](platform::ToolbarButton& b) { RunButton(b.Key()); };
    Toolbar1.ButtonMenuClick = [this](platform::ButtonMenu& m) {
        if (m.Key() == QLatin1String("mSave")) RunButton(QStringLiteral("Save"));
        if (m.Key() == QLatin1String("mSaveAs")) СохранитьКак();
    };
    // Change feeds the modified marker; Click and KeyUp refresh the line number after the caret
    // moves.
    Text1.Change = [this] { Text1_Change(); };
    Text1.Click = [this] { ПоказатьСтроку(); };
    Text1.KeyUp = [this](int&, int&) { ПоказатьСтроку(); };

    // Smaller, the toolbar and the status bar no longer fit.
    SetMinimumSize(6000, 3000);
    Load = [this] { Form_Load(); };
    Resize = [this] { Form_Resize(); };
    KeyDown = [this](int& keyCode, int& shift) { Form_KeyDown(keyCode, shift); };
    QueryUnload = [this](int& cancel, int) { Form_QueryUnload(cancel); };
}

frmEditor::~frmEditor() = default;

// Runs once the opener has set its properties: ShowText and Заголовок both clear modified_, so the
// text as given never counts as changed, and a protocol (sLog) hides the XML-only buttons.
void frmEditor::Form_Load() {
    lastSearch_.clear();
    ShowText(txt);
    Заголовок();
    ShowXmlButtons(!sLog);
    ПоказатьСтроку();
    sOpPath = sd;
    // Three quarters of the primary screen, converted from pixels to twips; an invalid screen area
    // leaves the designed size.
    const QRect screen = platform::PrimaryScreenArea();
    if (screen.isValid()) {
        SetWidth(platform::PixelsToTwipsX(screen.width()) * 3 / 4);
        SetHeight(platform::PixelsToTwipsY(screen.height()) * 3 / 4);
    }
    SetStatus(QStringLiteral("Готово."));
}

void frmEditor::ShowText(const QString& text) {
    // loading_ keeps Text1_Change from marking the text modified while it is replaced; modified_
    // is cleared only after the new text is in.
    loading_ = true;
    Text1.SetText(QString());
    Text1.SetText(text);
    Text1.SetSelStart(0);
    loading_ = false;
    modified_ = false;
}

void frmEditor::Form_Resize() {
    if (WindowState() == 1) return;
    // The text box fills the room between the toolbar and the status bar: 480 comes off above and
    // 345 below (the status bar height set in the constructor), e.g. ScaleHeight 6000 gives 5175;
    // with no room left it keeps its current height.
    const int height = ScaleHeight() - 480 - 345;
    Text1.Move(0, 480, ScaleWidth(), height > 0 ? height : Text1.Height());
}

void frmEditor::Form_KeyDown(int& keyCode, int& shift) {
    // Ctrl must be the only modifier, so Ctrl+Shift+F and the like fall through to no branch.
    const bool ctrlAlone = shift == platform::vbCtrlMask;
    if (ctrlAlone && keyCode == kKeyF) {
        НайтиТекст(true);
    } else if (keyCode == kKeyF3 && !ctrlAlone) {
        НайтиТекст(false);
    } else if (ctrlAlone && keyCode == kKeyA) {
        Text1.SetSelStart(0);
        Text1.SetSelLength(static_cast<int>(Text1.Text().size()));
        // Clearing keyCode swallows the key so the text box does not handle it as well; Ctrl+F and
        // Ctrl+N leave it as it is.
        keyCode = 0;
    } else if (ctrlAlone && keyCode == kKeyS) {
        keyCode = 0;
        // A new text has an empty FilePath, which makes СохранитьФайл ask for a name.
        СохранитьФайл(FilePath());
    } else if (ctrlAlone && keyCode == kKeyO) {
        keyCode = 0;
        Открыть();
    } else if (ctrlAlone && keyCode == kKeyN) {
        Создать();
    }
}

// Keys with no branch here, such as the hidden "Small Caps", do nothing.
void frmEditor::RunButton(const QString& key) {
    if (key == QLatin1String("New")) {
        Создать();
    } else if (key == QLatin1String("Open")) {
        Открыть();
    } else if (key == QLatin1String("Save")) {
        СохранитьФайл(FilePath());
    } else if (key == QLatin1String("Print")) {
        Печать();
    } else if (key == QLatin1String("Copy")) {
        // Copy and Cut touch the clipboard only when something is selected; Cut then replaces the
        // selection with nothing.
        if (Text1.SelLength() > 0) platform::ClipboardSetText(Text1.SelText());
    } else if (key == QLatin1String("Cut")) {
        if (Text1.SelLength() > 0) {
            platform::ClipboardSetText(Text1.SelText());
            Text1.SetSelText(QString());
        }
    } else if (key == QLatin1String("Paste")) {
        Text1.Paste(platform::ClipboardGetText());
    } else if (key == QLatin1String("Undo")) {
        UndoEdit();
    } else if (key == QLatin1String("Macro")) {
        ПроверитьДокумент();
    } else if (key == QLatin1String("keySign")) {
        ПодписатьДокумент();
    } else if (key == QLatin1String("keyZip")) {
        СоздатьZip();
    } else if (key == QLatin1String("keyUp")) {
        РазмерШрифта(true);
    } else if (key == QLatin1String("keyDown")) {
        РазмерШрифта(false);
    } else if (key == QLatin1String("keyFind")) {
        НайтиТекст(true);
    }
}

void frmEditor::ShowXmlButtons(bool shown) {
    // "Macro" follows `shown` alone, while signing and the archive also need their command
    // installed: an empty std::function converts to false.
    Toolbar1.Buttons()(QStringLiteral("Macro"))->SetVisible(shown);
    // Signing and the archive show once the main window has installed their routines.
    Toolbar1.Buttons()(QStringLiteral("keySign"))->SetVisible(shown && static_cast<bool>(ViewerSign()));
    Toolbar1.Buttons()(QStringLiteral("keyZip"))->SetVisible(shown && static_cast<bool>(ViewerZip()));
}

void frmEditor::SetStatus(const QString& text) {
    if (auto* panel = SB1.Panels(1)) panel->SetText(text);
}

int frmEditor::StrUtils_GetCountSubStrings(const QString& text, const QString& substring, int start) const {
    // The start position goes through unchanged; it defaults to 1 in the declaration.
    return CountSubStrings(text, substring, start);
}

void frmEditor::Заголовок() {
    // Also clears modified_, so the plain caption and the flag agree after a load, a save or a new
    // text.
    SetCaption(sfl.isEmpty() ? QStringLiteral("Новый документ") : FilePath());
    modified_ = false;
}

// Joins with exactly one slash: sd "/home/u/docs" or "/home/u/docs/" with sfl "a.xml" both give
// "/home/u/docs/a.xml"; an empty sfl means a new text and gives "".
QString frmEditor::FilePath() const {
    if (sfl.isEmpty()) return {};
    if (sd.isEmpty()) return sfl;
    return sd.endsWith(QLatin1Char('/')) ? sd + sfl : sd + QLatin1Char('/') + sfl;
}

void frmEditor::НайтиТекст(bool ask) {
    QString search;
    // F3 asks as well when there is no earlier search; a selection becomes the proposed answer.
    if (ask || lastSearch_.isEmpty()) {
        if (Text1.SelLength() > 0) lastSearch_ = Text1.SelText();
        // The answer and the text are both lowercased before the search, so case is ignored.
        search = platform::LCase(
            platform::InputBox(QStringLiteral("Введите слово или фразу:"), QStringLiteral("Поиск"), lastSearch_));
    } else {
        search = lastSearch_;
    }
    lastSearch_ = search;
    // An empty answer is kept as lastSearch_, so the next F3 asks again.
    if (search.isEmpty()) return;
    Text1.SetFocus();
    const int found = FindNextOccurrence(platform::LCase(Text1.Text()), search, Text1.SelStart());
    if (found < 0) {
        platform::MsgBox(QStringLiteral("Значение не найдено."), platform::vbInformation);
        // A search that finds nothing is forgotten, so the next F3 asks for a new one.
        lastSearch_.clear();
        return;
    }
    Text1.SetSelStart(found);
    // Selects the match with the length of the searched text and shows its line.
    Text1.SetSelLength(static_cast<int>(search.size()));
    Text1.SetFocus();
    ПоказатьСтроку();
}

void frmEditor::ПоказатьСтроку() {
    // The line shown is the one the selection ends on, not where it starts.
    const int end = Text1.SelStart() + Text1.SelLength();
    SetStatus(QStringLiteral("Строка ") + QString::number(LineNumberAt(Text1.Text(), end)));
}

void frmEditor::РазмерШрифта(bool larger) {
    // A font size that reads zero or less falls back to the font's own point size before the next
    // size is taken.
    const double current = Text1.FontSize() > 0 ? Text1.FontSize() : Text1.Font().pointSizeF();
    Text1.SetFontSize(NextFontSize(current, larger));
}

void frmEditor::UndoEdit() {
    // Undo goes to whichever control has focus, and only when that control is a text box.
    if (auto* box = dynamic_cast<platform::TextBox*>(ActiveControl())) box->Undo();
}

void frmEditor::Text1_Change() {
    // Changes made by ShowText do not count.
    if (loading_) return;
    // Only a text that differs from txt beyond trailing line breaks marks the window; once set,
    // modified_ stays set even when the text is edited back to txt.
    if (!DiffersIgnoringTrailingBreaks(Text1.Text(), txt)) return;
    modified_ = true;
    // The " *" is added only once, however many edits follow.
    if (!Caption().contains(QLatin1Char('*'))) SetCaption(Caption() + QStringLiteral(" *"));
}

void frmEditor::Form_QueryUnload(int& cancel) {
    if (!modified_) return;
    bool saved = false;
    const int answer = СохранитьСпросить(saved);
    // The window stays open on Cancel, or on Yes when the save did not happen (e.g. Save As
    // cancelled); No closes it and drops the changes.
    if (answer == platform::vbCancel || (answer == platform::vbYes && !saved)) cancel = 1;
}

bool frmEditor::MayReplaceText() {
    if (!modified_) return true;
    bool saved = false;
    const int answer = СохранитьСпросить(saved);
    // Same mapping as on closing: only No, or a save that succeeded, lets the text be replaced.
    if (answer == platform::vbCancel) return false;
    return answer == platform::vbNo || saved;
}

int frmEditor::СохранитьСпросить(bool& saved) {
    saved = false;
    // The warning stands in the status bar only while the question is shown.
    SetStatus(QStringLiteral("Файл не сохранен!"));
    const int answer = platform::MsgBox(QStringLiteral("Электронный документ не был сохранен. Сохранить?"),
                                        platform::vbYesNoCancel | platform::vbExclamation);
    SetStatus(QStringLiteral("Готово."));
    // A save not made has told why in the status bar (no file chosen, a refused encoding, a failed write).
    if (answer == platform::vbYes && СохранитьФайл(FilePath())) {
        saved = true;
        Заголовок();
        SetStatus(QStringLiteral("Готово."));
    }
    return answer;
}

void frmEditor::Печать() {
    // The status reports printing only when PrintText returns true; the caption goes along with
    // the text.
    if (platform::PrintText(Text1.Text(), Text1.Font(), Caption()))
        SetStatus(QStringLiteral("Документ отправлен на печать."));
}

} // namespace dialogs
