/*
 * Lays out the field area for one section instance and places each row's controls. LayoutTab sizes
 * the tab strip and Frame1, then either only hides the instance, or for the selected tab computes
 * each row's height into d.iHt, sets the scroll range and walks the rows from the scroll position.
 * For each row it places the label, field, hint and browse button until the frame is full,
 * recording the last shown id in LastShownElement. PlaceField sizes a field by its kind, and
 * FocusNextField uses LastShownElement and VS1 to move the focus on, scrolling when the next field
 * is out of view.
 */
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/size_file_read.h"
#include "editor/lookups.h"
#include "platform/runtime.h"
#include "platform/units.h"

#include <algorithm>
#include <cmath>

namespace editor {

// Fields of kind Исправить with one of these keys are never made visible by LayoutTab; row must
// index the definitions.
bool Form1::IsHiddenAddressField(int row) const {
    static const QStringList keys{"ЗДАдресXML",     "ПЩАдресXML",       "КМАдресXML",      "ОУАдресАг",
                                  "ОУАдресЮЛ",      "ОУАдрес",          "ЧАдресXML",       "ПомАдресXML",
                                  "ИДАдресФЛXML",   "ИДАдресФЛДовXML",  "ЮЛАдресЮЛXML",    "ЮЛАдресФЛДовXML",
                                  "ГАдресФЛДовXML", "ЗУАдресСтароеXML", "ЗУАдресНовоеXML", "НАдресСтароеXML",
                                  "НАдресНовоеXML", "XMLЗаявлениеXML"};
    const Definitions& d = Defs();
    return d.Kind[row] == FieldKind::Исправить && keys.contains(d.sI[row]);
}

// Both arguments are in-out: an instance number of 0 is turned into 1 for the caller. Nothing
// happens while WindowState() is 1.
void Form1::LayoutTab(QString& sectionKey, int& instanceNumber) {
    // 1. Start.
    if (WindowState() == 1) return;
    Definitions& d = Defs();
    const document::SectionInstanceState& state = document::Instances();
    LayoutState& flags = Layout();
    // This is -1 when no tab is selected or its tag names no section, and then the hide-only
    // branch below is not taken.
    const int selected = TS1.SelectedItem() ? НомерРаздела(TS1.SelectedItem()->Tag) : -1;
    if (instanceNumber == 0) instanceNumber = 1;
    // 2. Window frame.
    if (platform::ToolbarButton* portal = Toolbar1.Buttons().Item(QStringLiteral("keyPortal"))) portal->SetValue(0);
    frmPortal.SetVisible(false);
    const int sw = ScaleWidth();
    const int sh = ScaleHeight();
    const bool panel = PanelShown();
    if (!panel) {
        Frm2.SetVisible(false);
        // Sizes are clamped at 0 so a small window never gets negative widths or heights; the
        // panel's height comes off the tab strip only when the panel is shown.
        TS1.Move(100, 520, std::max(0, sw - 200), std::max(0, sh - 945));
    } else {
        TS1.Move(100, 520, std::max(0, sw - 200), std::max(0, sh - 945 - Frm2.Height()));
    }
    Frame1.Move(200, 900, std::max(0, sw - 775), std::max(0, TS1.Height() - 475));
    PlaceSideParts(panel, false);

    // A layout that only hides an instance leaves the row heights and the column widths to the
    // layout of the selected tab, which always follows it.
    if (const int processed = НомерРаздела(sectionKey);
        selected >= 0 && processed >= 0 && (flags.nadomne == -1 || processed != selected)) {
        HideInstance(sectionKey, instanceNumber);
        return;
    }
    // Counts only full layouts, not the hide-only ones above.
    ++TabLayoutCount;

    // 3. Columns.
    const double w = Frame1.Width();
    // For a frame 10000 wide and a share of 0.4, labels are 3800 wide from x=100, controls start
    // at 4100 and are 5800 wide, and full-width rows are 9800.
    const double labelWidth = w * kLabelShare - 200;
    const double controlLeft = w * kLabelShare + 100;
    const double controlWidth = w * (1 - kLabelShare) - 200;
    const double fullWidth = w - 200;

    // 4. Grids take the full width.
    FitColumnWidths(fullWidth, false, false);

    // 5. Row heights of the selected section.
    const bool haveSelected = selected >= 0 && selected + 1 < static_cast<int>(d.FirstFieldRow.size());
    const int firstRow = haveSelected ? d.FirstFieldRow[selected] : 0;
    const int endRow = haveSelected ? d.FirstFieldRow[selected + 1] : 0;
    {
        const int labelColumn = static_cast<int>(std::lround(labelWidth));
        const int controlColumn = static_cast<int>(std::lround(controlWidth));
        // These counts carry over between rows: when a column width is not positive, the previous
        // row's count is reused, or 0 for the first row.
        int labelLines = 0;
        int hintLines = 0;
        for (int r = firstRow; r < endRow; ++r) {
            // Rows with no lines keep their stored height.
            if (d.Lines[r] == 0) continue;
            // The width's estimate, but never fewer lines than the words take when the label wraps them.
            if (labelColumn > 0)
                labelLines = std::max(static_cast<int>(std::lround(TextWidth(d.sC[r]))) / labelColumn + 1,
                                      WrappedLines(d.sC[r], labelColumn));
            const int labelHeight = TextHeight(d.sC[r]) * labelLines;
            int fieldHeight = d.Lines[r] * kLineHeight;
            if (!d.sh[r].isEmpty()) {
                if (controlColumn > 0)
                    hintLines = std::max(TextWidth(d.sh[r]) / controlColumn + 1, WrappedLines(d.sh[r], controlColumn));
                fieldHeight += TextHeight(d.sh[r]) * hintLines + kHintGap;
            }
            // The row height is the taller of the label and the field with its hint, stored as
            // text. For example, a label 5000 wide in a 3800 column gives 5000/3800+1 = 2 lines,
            // raised if WrappedLines counts more.
            d.iHt[r] = QString::number(fieldHeight > labelHeight ? fieldHeight : labelHeight);
        }
    }

    // 6. Scroll range: rows that fit counted from the end of the section.
    SetFieldScrollRange(firstRow, endRow, d.iHt,
                        [](const QString& height) { return static_cast<int>(platform::Val(height)); });

    // 7. The in-cell editors go.
    УбратьКомбо();
    // shown switches on at the scroll position and off once the frame is full, and it carries from
    // row to row.
    bool shown = false;

    // 8. Placement of the instance's elements.
    const int processed = НомерРаздела(sectionKey);
    if (processed >= 0 && processed + 1 < static_cast<int>(d.FirstFieldRow.size())) {
        const int count = state.Count(processed);
        const int n = instanceNumber;
        // An instance number past the count is not placed when there are two or more instances;
        // with fewer, any number passes.
        if (!(count >= 2 && n > count)) {
            const bool present = state.Present(n, processed);
            int y = kFirstRowTop;
            for (int row = d.FirstFieldRow[processed]; row < d.FirstFieldRow[processed + 1]; ++row) {
                // 8.1 Absent later instances are left alone unless asked for.
                if (n >= 2 && !present && flags.ybrat != -1) continue;
                const int id = ElementIdOf(n, row);
                // 8.2 The first row shown is the row at the scroll bar's position.
                if (processed != selected) {
                    shown = false;
                } else if (row == d.FirstFieldRow[selected] + VS1.Value()) {
                    // Rows above the scroll position stay hidden, and when nadomne is -1 no row of
                    // the section is shown.
                    shown = flags.nadomne != -1;
                }
                const FieldKind kind = d.Kind[row];
                platform::Control* field = Элемент(id, 0);
                platform::Control* label = Элемент(id, 1);
                platform::Control* hint = d.sh[row].isEmpty() ? nullptr : Элемент(id, 2);
                platform::Control* button = IsBrowseKind(kind) ? Элемент(id, 3) : nullptr;
                // 8.3 Place the row.
                if (shown) {
                    const bool readOnly = d.Mode[row] == 1;
                    const int rowHeight = static_cast<int>(platform::Val(d.iHt[row]));
                    const int lines = d.Lines[row] * kLineHeight;
                    const int cl = static_cast<int>(std::lround(controlLeft));
                    const int cw = static_cast<int>(std::lround(controlWidth));
                    const int lw = static_cast<int>(std::lround(labelWidth));
                    const int fw = static_cast<int>(std::lround(fullWidth));
                    if (kind == FieldKind::Таблица) NoteGridToFit(id);
                    if (label) {
                        label->Move(100, y, std::max(0, lw), std::max(0, rowHeight));
                        label->SetEnabled(present && !readOnly);
                    }
                    PlaceField(kind, field, button, label, cl, y, cw, lw, fw, lines, present, readOnly);
                    if (hint) {
                        hint->Move(cl, y + lines + kHintGap, std::max(0, cw),
                                   std::max(0, rowHeight - lines - kHintGap));
                        hint->SetEnabled(present);
                    }
                    // If this pushes y past Frame1's height, the row just placed is hidden by the
                    // check below, along with every row after it.
                    y += rowHeight + kRowGap;
                }
                // 8.4 A row is shown only when its bottom and the gap stay within the frame.
                if (y > Frame1.Height()) shown = false;
                // 8.5
                if (shown) LastShownElement = id;
                // 8.6 Visibility; the field the user is in keeps the keys out of view.
                const bool page = processed == selected && flags.nadomne != -1;
                // Hidden address fields stay out of view whatever shown says. page is true only
                // for rows of the selected section when nadomne is not -1.
                ShowRowControl(field, IsHiddenAddressField(row) ? false : shown, page);
                if (label) label->SetVisible(shown);
                if (hint) hint->SetVisible(shown);
                ShowRowControl(button, shown, page);
            }
        }
    }

    // 9. Closing.
    ApplyOnePathSetting(false);
    // The in-cell editors are removed again after placement, and the grid columns are refitted
    // with -1 in place of the full width used in step 4.
    УбратьКомбо();
    FitColumnWidths(-1, false, false);
}

void Form1::PlaceField(FieldKind kind, platform::Control* field, platform::Control* button,
                       const platform::Control* label, int cl, int y, int cw, int lw, int fw, int lines, bool present,
                       bool readOnly) {
    // Separators are placed even without a field control; any other kind with no field is skipped.
    if (kind == FieldKind::Разделитель) {
        PlaceSeparator(field, label, y, cl, lw, fw);
        return;
    }
    if (!field) {
        return;
    }
    if (kind == FieldKind::Таблица) {
        PlaceGrid(field, y, fw, lines, present, readOnly);
    } else if (kind == FieldKind::Комбо) {
        // Combos keep their own height. Read-only rows are disabled, and others follow the
        // instance's presence.
        field->Move(cl, y, std::max(0, cw), field->Height());
        field->SetLocked(false);
        field->SetEnabled(readOnly ? false : present);
    } else if (IsDateKind(kind)) {
        field->Move(cl, y, std::max(0, std::min(cw, kDateWidth)), std::max(0, lines));
        field->SetEnabled(readOnly ? false : present);
    } else if (IsCheckKind(kind)) {
        // Check boxes are only moved, keeping their size.
        field->Move(cl, y);
        field->SetEnabled(readOnly ? false : present);
    } else if (IsBrowseKind(kind)) {
        // The browse button takes the rightmost kButtonWidth of the control column, and read-only
        // mode is not applied to these fields.
        field->Move(cl, y, std::max(0, cw - kButtonWidth), std::max(0, lines));
        if (button) {
            button->Move(cl + cw - kButtonWidth, y, kButtonWidth, std::max(0, lines));
            button->SetEnabled(present);
        }
        field->SetEnabled(present);
        field->SetLocked(false);
    } else if (kind == FieldKind::Расчет || kind == FieldKind::ТекстН) {
        // Not moved.
    } else {
        field->Move(cl, y, std::max(0, cw), std::max(0, lines));
        // Read-only plain fields are locked, but their enabled state is left as it was.
        if (readOnly) {
            field->SetLocked(true);
        } else {
            field->SetLocked(false);
            field->SetEnabled(present);
        }
    }
}

// Moves the focus from elementId to the next shown field that is not a separator; ids are scanned
// in order, and each id's row is id % 1000.
void Form1::FocusNextField(int elementId) {
    const Definitions& d = Defs();
    auto findNext = [&]() -> int {
        for (int id = elementId + 1; id <= LastShownElement; ++id) {
            const int row = id % 1000;
            if (row < d.FieldCount() && d.Kind[row] != FieldKind::Разделитель) return id;
        }
        return -1;
    };
    if (elementId < LastShownElement) {
        const int next = findNext();
        if (next >= 0) {
            if (platform::Control* c = Элемент(next, 0)) c->SetFocus();
            return;
        }
    }
    bool found = false;
    // With nothing shown after elementId, the bar is stepped one at a time and the scan repeated,
    // reading LastShownElement afresh, until a field follows or the bar reaches Max. Then the last
    // shown row, not the one found, gets the focus; if no step finds a field, the focus is left
    // alone.
    while (VS1.Value() < VS1.Max()) {
        VS1.SetValue(VS1.Value() + 1);
        if (findNext() >= 0) {
            found = true;
            break;
        }
    }
    if (found) {
        if (platform::Control* c = Элемент(LastShownElement, 0)) c->SetFocus();
    }
}

} // namespace editor
