// The life of a second editor window: its load, the keys it sees first, its resize, the question
// before it closes and its unload.
#include "platform/prompter.h"
#include "settings/setting_keys.h"
#include "startup/paths.h"
#include "startup/placement.h"
#include "subdoc/frm_md_multi.h"

namespace subdoc {

namespace {

// True for the four names of the cell editors of a grid.
bool IsCellEditorName(const QString& name) {
    return name == QStringLiteral("CmU2") || name == QStringLiteral("ICm1") || name == QStringLiteral("txtEdit") ||
           name == QStringLiteral("CmT");
}

} // namespace

void frmMDMulti::Form_Load() {
    // 1., 2.
    editor::Dialogs().ChosenValue.clear();
    // Registers this window as the open sub-editor; Form_Unload clears it again.
    Exchange().OpenSubEditor = this;
    // 3.
    startup::RestorePlacement(*this, QStringLiteral("MainM"));
    // 4. Nothing is seen that the builder and the layout do not bring back.
    static const QStringList kept{"ImageList", "Line", "CommonDialog", "Timer", "Menu", "Toolbar", "StatusBar"};
    // Every control other than the listed types is moved to left -10000, off the visible area,
    // until the builder and the layout place it.
    for (platform::Control* c : Controls()) {
        if (!kept.contains(c->TypeName())) c->SetLeft(-10000);
    }
    // 5.
    editor::User().sTxtLineW = settings::keys::TxtLineW().Read(QStringLiteral("0,25"));
    // 6.
    NoSaveM = false;
    ЗаголовокОкна();
    // 7., 8.
    LoadingM = true;
    // A true result from BuildDefinitions means the section has no field definitions, and the
    // window closes.
    if (BuildDefinitions()) {
        LoadingM = false;
        platform::MsgBox(QStringLiteral("Для раздела \"") + sRVers +
                             QStringLiteral("\" нет описания полей: окно редактирования не может быть открыто."),
                         platform::vbExclamation);
        // Set before Unload, so Form_QueryUnload closes without asking.
        unloadedByLoad_ = true;
        Unload();
        editor::Dialogs().DialogResult = false;
        return;
    }
    // 9., 10.
    LoadFromOwner();
    // Runs the tab strip's click handler as if the user had clicked, with LoadingM still set.
    TS1_Click();
    // 11.
    LoadingM = false;
    // From here on Form_Resize lays out the tab.
    WindowLoaded = true;
}

void frmMDMulti::Form_KeyDown(int& KeyCode, int& Shift) {
    BringFieldIntoViewForKey(KeyCode, Shift);
    const int key = KeyCode;
    // Each modifier test is an exact equality, so Ctrl+Shift together matches none of the
    // branches.
    const bool none = Shift == 0;
    const bool ctrl = Shift == platform::vbCtrlMask;
    const bool shift = Shift == platform::vbShiftMask;
    if (none && key == platform::vbKeyEscape) {
        Unload();
    } else if (none && key == 120) {
        KeyCode = 0;
        Расчет();
    } else if (none && key == platform::vbKeyF1) {
        KeyCode = 0;
        startup::OpenUserManual();
    } else if (none && (key == platform::vbKeyDelete || key == platform::vbKeyInsert)) {
        const platform::Control* focused = ActiveControl();
        const bool gridFocus =
            focused && (IsCellEditorName(focused->Name) || (focused->Name.startsWith(QStringLiteral("FG")) &&
                                                            focused->TypeName() == QStringLiteral("FlexGrid")));
        // Delete and Insert act only in a grid or its cell editor; elsewhere the key passes on
        // unchanged.
        if (!gridFocus) return;
        if (key == platform::vbKeyDelete) {
            // A block's Delete is the block command's, whatever the answers.
            if (DeleteRows(true) || Editing().DeleteTookBlock()) KeyCode = 0;
        } else {
            KeyCode = 0;
            InsertRows();
        }
    } else if (ctrl && (key == platform::vbKeyInsert || key == 'C')) {
        KeyCode = 0;
        CopySelection();
    } else if (ctrl && key == 'V') {
        KeyCode = 0;
        Вставить(false);
    } else if (ctrl && key == 'S') {
        KeyCode = 0;
        SaveCommand(false);
    } else if (shift && key == platform::vbKeyInsert) {
        KeyCode = 0;
        Вставить(true);
    } else if (shift && key == 123) {
        KeyCode = 0;
        SaveCommand(false);
    }
}

void frmMDMulti::Form_Resize() {
    if (!WindowLoaded) return;
    // WidthBeforeResize holds the grid's width only while the layout runs and is back at 0
    // afterwards.
    WidthBeforeResize = CurrentGridWidth();
    LayoutTab(CurrentTabKey, CurrentTabInstance);
    WidthBeforeResize = 0;
}

void frmMDMulti::Form_QueryUnload(int& Cancel, int) {
    // A window whose load failed closes without a question and keeps DialogResult false.
    if (unloadedByLoad_) return;
    if (NoSaveM) {
        const QVariant answer = СохранитьСпросить();
        // Only a valid Cancel answer keeps the window open; any other answer, or none, lets it
        // close with DialogResult untouched.
        if (answer.isValid() && answer.toInt() == platform::vbCancel) Cancel = 1;
        return;
    }
    editor::Dialogs().DialogResult = true;
}

void frmMDMulti::Form_Unload(int&) {
    // Saved under the same "MainM" key that Form_Load restores from.
    startup::SavePlacement(*this, QStringLiteral("MainM"));
    Exchange().OpenSubEditor = nullptr;
    OwnerWindow = nullptr;
}

} // namespace subdoc
