/*
 * Maps the document file's field reads and writes onto the main form's controls. Each call finds
 * the control of a section instance and field row through Field, then casts it to the kind the
 * call needs. A missing control, or one of the wrong kind, reads as empty, zero or an invalid
 * date, and a write to it returns false. Setters read the value back, so true means the control
 * now holds it.
 */
#include "document/form1_fields.h"

#include "document/instance_state.h"
#include "editor/form1.h"
#include "startup/colours.h"

namespace document {

platform::Control* Form1Fields::Field(int instance, int row) const {
    // Instances run from 1 to kMaxInstances and rows from 0 to 999; anything outside these finds
    // no control.
    if (instance < 1 || instance > kMaxInstances || row < 0 || row >= 1000) return nullptr;
    return form_.Элемент(editor::ElementIdOf(instance, row), 0);
}

bool Form1Fields::HasField(int instance, int row) const {
    return Field(instance, row) != nullptr;
}

QString Form1Fields::Text(int instance, int row) const {
    const platform::Control* c = Field(instance, row);
    return c ? c->Text() : QString();
}

bool Form1Fields::SetText(int instance, int row, const QString& text) {
    platform::Control* c = Field(instance, row);
    if (!c) return false;
    if (auto* box = dynamic_cast<platform::TextBox*>(c)) {
        // The box shows the beginning of a long text.
        if (!box->SetText(text)) return false;
        box->SetSelStart(0);
        // A box may change or cut the text it is given, so success needs the read-back to match
        // exactly.
        return box->Text() == text;
    }
    return c->SetText(text) && c->Text() == text;
}

int Form1Fields::Check(int instance, int row) const {
    const platform::Control* c = Field(instance, row);
    return c ? c->Value() : 0;
}

bool Form1Fields::SetCheck(int instance, int row, int value) {
    platform::Control* c = Field(instance, row);
    if (!c) return false;
    c->SetValue(value);
    return c->Value() == value;
}

QDateTime Form1Fields::Date(int instance, int row) const {
    const auto* p = dynamic_cast<const platform::DatePicker*>(Field(instance, row));
    return p ? p->DateValue() : QDateTime();
}

bool Form1Fields::SetDate(int instance, int row, const QDateTime& value) {
    auto* p = dynamic_cast<platform::DatePicker*>(Field(instance, row));
    return p && p->SetDateValue(value);
}

int Form1Fields::GridRows(int instance, int row) const {
    const auto* g = dynamic_cast<const platform::FlexGrid*>(Field(instance, row));
    return g ? g->Rows() : 0;
}

int Form1Fields::GridCols(int instance, int row) const {
    const auto* g = dynamic_cast<const platform::FlexGrid*>(Field(instance, row));
    return g ? g->Cols() : 0;
}

bool Form1Fields::SetGridRows(int instance, int row, int rows) {
    auto* g = dynamic_cast<platform::FlexGrid*>(Field(instance, row));
    if (!g || !g->SetRows(rows)) return false;
    // The rows are renumbered after every size change; the id passed by reference is not used
    // afterwards.
    int id = -1;
    form_.ПронумероватьСтроки(*g, id);
    return true;
}

QString Form1Fields::Cell(int instance, int row, int gridRow, int gridCol) const {
    const auto* g = dynamic_cast<const platform::FlexGrid*>(Field(instance, row));
    return g ? g->TextMatrix(gridRow, gridCol) : QString();
}

bool Form1Fields::SetCell(int instance, int row, int gridRow, int gridCol, const QString& text, int editorKind) {
    auto* g = dynamic_cast<platform::FlexGrid*>(Field(instance, row));
    // A cell past the last row or column fails, and the grid is not grown to hold it.
    if (!g || gridRow >= g->Rows() || gridCol >= g->Cols()) return false;
    if (!g->SetTextMatrix(gridRow, gridCol, text)) return false;
    // Kinds 1 and 2 add a picture, aligned right, for the number that ЛинияЧисло reads from the
    // text: kind 2 a line type and kind 1 a point mark. A number of 0 or less leaves the cell
    // without a picture. Kind 3 colours the cell by the colour name in the text, with a
    // contrasting foreground.
    if (editorKind == 1 || editorKind == 2) {
        const int picture = editor::Form1::ЛинияЧисло(text, editorKind == 2);
        if (picture > 0) {
            g->SetCellPicture(gridRow, gridCol,
                              editorKind == 2 ? startup::LineTypePicture(picture) : startup::PointMarkPicture(picture));
            g->SetCellPictureAlignment(gridRow, gridCol, platform::flexAlignRightCenter);
        }
    } else if (editorKind == 3) {
        QString name = text;
        long back = startup::ColorFromName(name);
        if (back == 0) back = 1; // 0 would be the grid's own colour
        g->SetCellBackColor(gridRow, gridCol, back);
        g->SetCellForeColor(gridRow, gridCol, startup::ContrastColor(back));
    }
    return true;
}

} // namespace document
