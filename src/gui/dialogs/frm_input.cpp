/*
 * Asks for one entry of a drop-down list whose item data holds a number. The list sits inside a
 * frame that stays hidden unless the shared DialogChoice is 2 when Form_Load runs. OK copies the
 * selected entry's item data into DialogChoice with DialogResult true, and refuses to close
 * without a selection. The caption setter widens the window, the frame and the list so the title
 * fits, and Help forwards to the main form's command.
 */
#include "dialogs/frm_input.h"

#include "editor/editor_state.h"
#include "editor/form1.h"
#include "platform/prompter.h"
#include "platform/units.h"

#include <QApplication>
#include <QFontMetrics>

namespace dialogs {

frmInput::frmInput()
    : platform::Form(QStringLiteral("frmInput")), Frame6(QStringLiteral("Frame6")), Est(QStringLiteral("Est"), 2),
      bPrint(QStringLiteral("bPrint")), bCancel(QStringLiteral("bCancel")), Комманда2(QStringLiteral("Комманда2")) {
    SetBorderStyle(platform::vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(platform::vbStartUpScreen);
    SetWidth(4700);
    Frame6.Move(85, 60, 4400, 900);
    Frame6.SetVisible(false);
    Frame6.SetContainer(this);
    Est.Move(120, 300, 4150, 315);
    Est.SetContainer(&Frame6);
    bPrint.SetDefault(true);
    bPrint.SetContainer(this);
    bCancel.SetCaption(QStringLiteral("Отмена"));
    bCancel.SetCancel(true);
    bCancel.SetContainer(this);
    Комманда2.SetCaption(QStringLiteral("Помощь"));
    Комманда2.SetContainer(this);
    bPrint.Click = [this] { bPrint_Click(); };
    bCancel.Click = [this] { bCancel_Click(); };
    Комманда2.Click = [this] { Комманда2_Click(); };
}

void frmInput::Form_Load() {
    // In other modes the window keeps its constructor layout, and DialogResult is left as the
    // caller set it.
    if (editor::Dialogs().DialogChoice != 2) return;
    editor::Dialogs().DialogResult = false;
    Frame6.SetVisible(true);
    Frame6.SetLeft(Frame6.Left() + 35);
    bPrint.SetCaption(QStringLiteral("ОК"));
    // The three buttons sit in a row 50 twips below the frame, 1320 apart: a width of 1200 plus a
    // gap of 120.
    const int top = Frame6.Top() + Frame6.Height() + 50;
    bPrint.Move(Frame6.Left(), top, 1200, 375);
    bCancel.Move(Frame6.Left() + 1320, top, 1200, 375);
    Комманда2.Move(Frame6.Left() + 2640, top, 1200, 375);
    SetHeight(Frame6.Height() + bPrint.Height() + 500);
}

bool frmInput::SetCaption(const QString& caption) {
    platform::Form::SetCaption(caption);
    // The title bar draws the caption in a bold font beside the window's icon and its buttons, and cuts it
    // short when the window is narrower.
    constexpr int kTitleBarRoom = 120; // pixels for the icon, the buttons and the margins
    QFont font = QApplication::font();
    font.setBold(true);
    const int needed = platform::PixelsToTwipsX(QFontMetrics(font).horizontalAdvance(caption) + kTitleBarRoom);
    // Only growth is applied. Example: a needed width of 5200 against a width of 4700 gives 500
    // more to the window, the frame and the list alike. A short caption leaves all three
    // unchanged.
    const int more = needed - Width();
    if (more > 0) {
        SetWidth(Width() + more);
        Frame6.SetWidth(Frame6.Width() + more);
        Est.SetWidth(Est.Width() + more);
    }
    return true;
}

void frmInput::bPrint_Click() {
    const int i = Est.ListIndex();
    if (i < 0) {
        // The window stays open with focus back in the list, so it cannot end by OK without a
        // choice.
        platform::MsgBox(QStringLiteral("Выберите значение из списка!"), platform::vbExclamation);
        Est.SetFocus();
        return;
    }
    // DialogChoice now holds the entry's item data, replacing the mode value 2 that Form_Load
    // read.
    editor::Dialogs().DialogChoice = int(Est.ItemData(i));
    editor::Dialogs().DialogResult = true;
    Unload();
}

// DialogResult stays false, as Form_Load set it in mode 2.
void frmInput::bCancel_Click() {
    Unload();
}

void frmInput::Комманда2_Click() {
    // Without a main form the button does nothing.
    if (editor::Form1* main = editor::MainForm()) main->RunButtonCommand(QStringLiteral("Help"));
}

} // namespace dialogs
