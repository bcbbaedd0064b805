// Field and table editing of the second editor: the editing engine's policy for that window (what it
// does differently from the main editor), the control that shows a field of each kind, the flags all
// second-editor windows share, and the rule of the "KindPersonal" check box that locks either the
// organisation fields or the delivery fields of a request.
#pragma once

#include "editor/engine/edit_engine.h"
#include "editor/field_kind.h"

#include <QString>
#include <functional>

namespace platform {
class Control;
class FlexGrid;
} // namespace platform

namespace subdoc {

// Flags shared by every open second-editor window (the windows are modal, so only the innermost one
// changes them): LoadingM while a window fills its own controls, BusyM while a routine changes grid
// contents itself.
struct SubdocFlags {
    bool LoadingM = false;
    bool BusyM = false;
};
SubdocFlags& MFlags();

// The second editor's editing policy: the modified flag untouched while the window fills itself, two
// decimals for every number pattern, only "имя файла" columns keep their text, no number format when a
// field is left, combos with a classifier list keep their text, check boxes by the box clicked, locked
// composite fields and sub-document column pairs marked with their colour.
editor::engine::EditPolicy SubdocEditPolicy();

// The control that shows a field of a kind in the second editor.
enum class FieldControl { None, Text, MultiLineText, Label, Line, Grid, Combo, Date, Check, Calculated };
// By the kind's word and the field's current number of lines: the text kinds ("Выбор" and "Пароль"
// among them) take a one-line box when the lines are "1" or the kind is "ТекстН", else a multi-line
// box; "Время" and "ИсправитьОКАТО" have no control in this window.
FieldControl ControlOfKind(const QString& kind, const QString& lines);
// Whether a field of the kind hides its characters (a password).
bool HidesCharacters(const QString& kind);
// Whether a text field of the kind with that number of lines is a one-line box: one line, a hidden
// text ("ТекстН") or a password, which is always one line that hides its characters.
bool IsOneLineBox(editor::FieldKind kind, int lines);
// The number of lines a field of the kind takes in the layout: a password one, any other kind the lines
// of its row.
double LayoutLines(editor::FieldKind kind, double lines);

// The keys of the "KindPersonal" rule.
extern const QString kKindPersonalKey;
// Locks the organisation fields and greys their labels when the box is clear, the delivery fields
// when it is checked. fieldRow gives the row of a key (-1 none); element gives part 0 (the control),
// 1 (its caption label) and 2 (its hint label) of an ElementId. The rule works on the first instance.
void ApplyKindPersonal(const std::function<int(const QString&)>& fieldRow,
                       const std::function<platform::Control*(int id, int part)>& element);

// Paints a style cell by the caption of its column: "Цвет точки" and "Цвет линии" get the colour's
// picture, the colour of the value as background (1 for black) and a contrasting text; "Тип линии" and
// "Тип точки" the picture of their item. The value is compared with the items without regard to case;
// a value that names no item removes the picture. Other columns stay as they are. The current cell
// does not move.
void PaintStyleCell(platform::FlexGrid& grid, int row, int col);

} // namespace subdoc
