/*
 * Offers the font families as a sorted list with a bordered preview label, and hands the pick back
 * through Picks().ChosenFont and the editor's DialogResult. Form_Load fills the list, preselects
 * the earlier choice and draws the preview. A click redraws the preview. OK or a double click
 * stores the choice and unloads, while Cancel only clears the result.
 */
#include "dialogs/frm_font.h"

#include "dialogs/small_dialogs.h"
#include "editor/editor_state.h"

#include <QFontDatabase>

namespace dialogs {

frmFont::frmFont()
    : platform::Form(QStringLiteral("frmFont")), List1(QStringLiteral("List1")), Label1(QStringLiteral("Label1")),
      OKButton(QStringLiteral("OKButton")), CancelButton(QStringLiteral("CancelButton")) {
    SetCaption(QStringLiteral("Выбор шрифта"));
    SetBorderStyle(platform::vbFixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(platform::vbStartUpScreen);
    SetWidth(4800);
    SetHeight(4300);
    // The list sorts its entries, so a row index does not follow the order of FontNames or of the
    // database; the earlier choice is found by name.
    List1.SetSorted(true);
    List1.Move(120, 120, 3300, 2520);
    List1.SetContainer(this);
    Label1.SetBorderStyle(1);
    Label1.SetAlignment(2);
    Label1.SetFontSize(12);
    Label1.SetCaption(QStringLiteral("АаБбВв AaBbCc"));
    // The preview holds the font's name and the sample line below it, a long name taking two lines.
    Label1.Move(120, 2760, 3300, 1080);
    Label1.SetContainer(this);
    OKButton.SetCaption(QStringLiteral("OK"));
    OKButton.SetDefault(true);
    OKButton.Move(3540, 120, 1100, 375);
    OKButton.SetContainer(this);
    CancelButton.SetCaption(QStringLiteral("Отмена"));
    CancelButton.SetCancel(true);
    CancelButton.Move(3540, 600, 1100, 375);
    CancelButton.SetContainer(this);
    OKButton.Click = [this] { OKButton_Click(); };
    CancelButton.Click = [this] { CancelButton_Click(); };
    List1.Click = [this] { List1_Click(); };
    List1.DblClick = [this] { OKButton_Click(); };
}

void frmFont::Form_Load() {
    // The result starts false, so closing the window without OK reports no choice.
    editor::Dialogs().DialogResult = false;
    if (Picks().ChosenFont.isEmpty()) Picks().ChosenFont = QStringLiteral("Times New Roman");
    List1.Clear();
    // A non-empty FontNames replaces the system list entirely.
    const QStringList names = FontNames.isEmpty() ? QFontDatabase::families() : FontNames;
    for (const QString& name : names) List1.AddItem(name);
    // If no name matches, the first row is chosen. An empty list leaves no selection and an
    // unchanged preview. Example: a stored "arial" selects the row "Arial".
    int chosen = List1.ListCount() > 0 ? 0 : -1;
    for (int i = 0; i < List1.ListCount(); ++i) {
        if (List1.List(i).compare(Picks().ChosenFont, Qt::CaseInsensitive) == 0) {
            chosen = i;
            break;
        }
    }
    if (chosen >= 0) List1.SetListIndex(chosen);
    // Draws the preview for the preselected row; with no selection it returns at once.
    List1_Click();
}

void frmFont::List1_Click() {
    const int i = List1.ListIndex();
    if (i < 0) return;
    // The carriage return puts the sample line under the font's name.
    Label1.SetCaption(List1.List(i) + QStringLiteral("\rОбразец шрифта"));
    Label1.SetFontName(List1.List(i));
}

void frmFont::OKButton_Click() {
    const int i = List1.ListIndex();
    if (i >= 0) {
        Picks().ChosenFont = List1.List(i);
        editor::Dialogs().DialogResult = true;
    } else {
        // With no row selected, OK counts as no pick: the name is emptied rather than left at its
        // old value.
        Picks().ChosenFont.clear();
        editor::Dialogs().DialogResult = false;
    }
    Unload();
}

void frmFont::CancelButton_Click() {
    editor::Dialogs().DialogResult = false;
    Unload();
}

} // namespace dialogs
