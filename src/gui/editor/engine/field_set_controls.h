// The controls every editor window lays its fields out with: the in-cell editors (txtEdit, CmU2, the list
// cell combos CmT, the picture combos ICm1 over their image lists ImageToch) and the templates of the ten
// field sets (Text, TextM, Cm, DT, Ch, FG, Line, Label, LabelH, Cmd) inside the field frame Frame1.
// The window core (editor/window_core.h) holds these members for both editor windows; these routines set
// them up and hide them the same way for either window. The event wiring stays with each window.
#pragma once

#include "editor/field_kind.h"
#include "controls/control_array.h"
#include "controls/grid/flexgrid.h"
#include "controls/bars/statusbar.h"
#include "controls/fields/imagecombo.h"
#include "controls/fields/imagelist.h"
#include "controls/fields/line.h"
#include "startup/colours.h"

namespace editor::engine {

// The element of an index, loaded as a copy of the template when it does not exist yet; the template
// itself for index 0.
template <class T> T* MakeElement(platform::ControlArray<T>& array, int index) {
    if (index == 0) return &array.Template();
    if (T* existing = array.at(index)) return existing;
    return array.Load(index);
}

// Puts the status bar (its first panel sized to its text) at the bottom, the tab strip, the field frame,
// the window's scroll bar, the grid scroll bar and the hidden information panel on the window.
template <class Window> void SetUpWindowFrame(Window& w) {
    w.SB1.SetAlign(platform::vbAlignBottom);
    if (platform::Panel* messages = w.SB1.Panels(1)) messages->SetAutoSize(1);
    w.SB1.SetContainer(&w);
    w.TS1.SetContainer(&w);
    w.Frame1.SetContainer(&w);
    w.VS1.SetContainer(&w);
    // The scroll bars are worked with the mouse; the keyboard scrolls the field area by walking the fields.
    w.VS1.SetTabStop(false);
    w.VSFg.SetTabStop(false);
    w.VSFg.Move(0, 0, 275, 500);
    w.VSFg.SetMin(0);
    w.VSFg.SetMax(32767);
    w.VSFg.SetValue(16384);
    w.VSFg.SetContainer(&w);
    w.Frm2.SetCaption(QStringLiteral("Панель информации:"));
    w.Frm2.SetHeight(1500);
    w.Frm2.SetVisible(false);
    w.Frm2.SetContainer(&w);
    w.Text11.SetLocked(true);
    w.Text11.SetScrollBars(2);
    w.Text11.Move(50, 250, 1000, 1150);
    w.Text11.SetContainer(&w.Frm2);
}

// Puts the in-cell editors on the window, hidden, and loads the three picture combos with their pictures
// (1 point marks, 2 line types, 3 colours).
template <class Window> void SetUpCellEditors(Window& w) {
    w.txtEdit.SetVisible(false);
    w.txtEdit.SetMaxLength(32767);
    w.txtEdit.SetContainer(&w);
    w.CmU2.SetVisible(false);
    w.CmU2.SetContainer(&w);
    w.CmT.Template().SetContainer(&w);
    // The elements are made in the window, as the template is.
    w.ICm1.Template().SetContainer(&w);
    for (int kind = 1; kind <= 3; ++kind) {
        platform::ImageList* pictures = w.ImageToch.Load(kind);
        if (pictures) {
            if (kind == 1) startup::FillPointMarkImages(*pictures);
            if (kind == 2) startup::FillLineTypeImages(*pictures);
            if (kind == 3) startup::FillColorImages(*pictures);
        }
        if (platform::ImageCombo* combo = w.ICm1.Load(kind)) {
            combo->SetVisible(false);
            if (pictures) combo->SetImageList(pictures);
        }
    }
}

// Puts the templates of field set k in the field frame with their shared properties (a two-row grid with
// one fixed row, grey separator lines, word-wrapped labels, vertical scroll bars on multi-line boxes).
template <class Window> void SetUpFieldSetTemplates(Window& w, int k) {
    w.Text[k].Template().SetContainer(&w.Frame1);
    w.TextM[k].Template().SetScrollBars(2);
    w.TextM[k].Template().SetContainer(&w.Frame1);
    w.Cm[k].Template().SetContainer(&w.Frame1);
    w.DT[k].Template().SetContainer(&w.Frame1);
    w.Ch[k].Template().SetContainer(&w.Frame1);
    platform::FlexGrid& grid = w.FG[k].Template();
    grid.SetRows(2);
    grid.SetCols(1);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    grid.SetContainer(&w.Frame1);
    platform::Line& line = w.Line[k].Template();
    line.SetBorderColor(0x808080);
    line.SetBorderWidth(3);
    line.SetContainer(&w.Frame1);
    w.Label[k].Template().SetWordWrap(true);
    w.Label[k].Template().SetContainer(&w.Frame1);
    w.LabelH[k].Template().SetWordWrap(true);
    w.LabelH[k].Template().SetContainer(&w.Frame1);
    w.Cmd[k].Template().SetContainer(&w.Frame1);
}

// The control of a field in set `set` at `index`: part 1 its caption, 2 its hint, 3 its button, 0 the field
// itself by its kind (a text kind in the one-line box when `oneLine`, else in the multi-line box). A field of
// kind "Расчет" has no control here: each window keeps the text of those itself.
template <class Window>
platform::Control* FieldControl(Window& w, int set, int index, editor::FieldKind kind, int part, bool oneLine) {
    switch (part) {
    case 1:
        return w.Label.at(set, index);
    case 2:
        return w.LabelH.at(set, index);
    case 3:
        return w.Cmd.at(set, index);
    case 0:
        break;
    default:
        return nullptr;
    }
    if (editor::IsTextKind(kind)) {
        if (oneLine) return w.Text.at(set, index);
        return w.TextM.at(set, index);
    }
    switch (kind) {
    case editor::FieldKind::Надпись:
        return w.Label.at(set, index);
    case editor::FieldKind::Разделитель:
        return w.Line.at(set, index);
    case editor::FieldKind::Таблица:
        return w.FG.at(set, index);
    case editor::FieldKind::Комбо:
        return w.Cm.at(set, index);
    case editor::FieldKind::Дата:
    case editor::FieldKind::Время:
        return w.DT.at(set, index);
    case editor::FieldKind::ГалочкаДа:
    case editor::FieldKind::ГалочкаНет:
        return w.Ch.at(set, index);
    default:
        break;
    }
    return nullptr;
}

// Hides every in-cell editor but `spare` and gives the text editor back its neutral state when it goes.
template <class Window> void HideCellEditors(Window& w, const platform::Control* spare = nullptr) {
    for (auto& combo : w.ICm1)
        if (&combo != spare) combo.SetVisible(false);
    for (auto& combo : w.CmT)
        if (&combo != spare) combo.SetVisible(false);
    if (&w.CmU2 != spare) w.CmU2.SetVisible(false);
    if (&w.txtEdit == spare) return;
    w.txtEdit.SetVisible(false);
    w.txtEdit.SetEnabled(true);
    w.txtEdit.SetLocked(false);
    w.txtEdit.SetMaxLength(32767);
}

// Hides the browse buttons of the first field set and the text editor.
template <class Window> void HideBrowseButtonsOf(Window& w) {
    for (auto& button : w.Cmd[1]) button.SetVisible(false);
    w.txtEdit.SetVisible(false);
    w.txtEdit.SetMaxLength(32767);
}

} // namespace editor::engine
