// Entering and leaving a table cell: the in-cell editor laid over the cell by its column's kind, the
// commit of the editor's value when the cell is left, the cleaning and the rounding of the grid; the
// grid's own keys; a move to another cell marks nothing.
#include "editor/engine/edit_engine.h"

#include "platform/runtime.h"
#include "startup/colours.h"
#include "startup/grid_helpers.h"
#include "startup/text_routines.h"

#include <QScopedValueRollback>

namespace editor::engine {

namespace {

// The kind of a column's in-cell editor: the number that "0" followed by the definition reads as.
int EditorKind(const QString& value) {
    // The "0" prefix makes an empty definition read as 0 rather than fail. For example, "" gives 0
    // (a text editor) and "10" gives 10.
    return static_cast<int>(platform::Val(QStringLiteral("0") + value));
}

} // namespace

// Null when the element FGIndex names is not a grid.
platform::FlexGrid* EditEngine::CurrentGrid() {
    return dynamic_cast<platform::FlexGrid*>(Element(FGIndex, 0));
}

// iIt[row] is the column-definition index of the grid's column 1, so column c maps to first + c -
// 1. For example, first 40 and column 3 give 42. Gives -1 for the fixed column 0, for unknown
// rows, for a negative start and for indexes past ColumnCount.
int EditEngine::ColumnRow(int gridId, int col) const {
    const int row = FieldRowOf(gridId);
    if (row < 0 || col < 1 || row >= static_cast<int>(ctx_.defs.iIt.size())) return -1;
    const int first = ctx_.defs.iIt[row];
    if (first < 0) return -1;
    const int k = first + col - 1;
    return k < ctx_.defs.ColumnCount() ? k : -1;
}

// Focus goes back to the grid before any editor hides. A hideEditors hook replaces the default
// hiding entirely. The default also unlocks the text editor and resets its limit, so the next
// column starts with no limit of its own.
void EditEngine::HideEditors() {
    FocusGridOfEditor();
    if (hooks_.hideEditors) {
        hooks_.hideEditors();
        return;
    }
    for (auto& combo : ctx_.pictureCombos) combo.SetVisible(false);
    for (auto& combo : ctx_.listEditors) combo.SetVisible(false);
    ctx_.relatedRows.SetVisible(false);
    ctx_.textEditor.SetVisible(false);
    ctx_.textEditor.SetLocked(false);
    ctx_.textEditor.SetMaxLength(32767);
}

// The row count comes first, then each non-fixed cell row by row. Two snapshots are equal only
// when the row count and every cell match.
QStringList EditEngine::GridTexts(const platform::FlexGrid& grid) {
    QStringList texts;
    texts << QString::number(grid.Rows());
    for (int r = 1; r < grid.Rows(); ++r)
        for (int c = 1; c < grid.Cols(); ++c) texts << grid.TextMatrix(r, c);
    return texts;
}

// Writes only while the editor still lies over the cell FG_EnterCell placed it on, so a late event
// cannot write into another cell. Text that is unchanged, or written while Busy or during a quiet
// load, does not mark the document.
void EditEngine::WriteEditorText(const platform::Control& editor, const QString& text) {
    platform::FlexGrid* grid = CurrentGrid();
    if (!grid || !editor.Visible() || FGIndex != placedGrid_ || grid->Row() != placedRow_ || grid->Col() != placedCol_)
        return;
    if (grid->Text() == text) return;
    grid->SetText(text);
    if (!ctx_.flags.Busy && !(policy_.quietWhileLoading && ctx_.flags.Loading)) MarkModified(false);
}

bool EditEngine::IsEditorFocused() const {
    const platform::Control* active = ctx_.window.ActiveControl();
    if (!active) return false;
    // List editors and picture combos each share one name, so any of them matches by name.
    return IsCellEditor(*active) || active->Name == ctx_.pictureCombos.Name();
}

bool EditEngine::IsCellEditor(const platform::Control& control) const {
    return &control == &ctx_.textEditor || &control == &ctx_.relatedRows || control.Name == ctx_.listEditors.Name();
}

// Focus moves only when an in-cell editor is focused and visible and the grid is shown and
// enabled.
void EditEngine::FocusGridOfEditor() {
    const platform::Control* active = ctx_.window.ActiveControl();
    if (!active || !active->Visible() || !IsEditorFocused()) return;
    platform::FlexGrid* grid = CurrentGrid();
    if (grid && grid->ShownOnScreen() && grid->Enabled()) grid->SetFocus();
}

void EditEngine::FG_EnterCell(int id) {
    // FGIndex is set even while Busy, so commands still address this grid. Everything else is
    // skipped, and the header row gets no editor.
    FGIndex = id;
    if (ctx_.flags.Busy) return;
    EnteredCellText.clear();
    auto* grid = dynamic_cast<platform::FlexGrid*>(Element(id, 0));
    if (!grid || grid->Row() == 0) return;
    // A hidden column gives way to the one on its left; the move enters that cell at once.
    if (grid->Col() > 0 && grid->ColWidth(grid->Col()) == 0) grid->SetCol(grid->Col() - 1);
    // The selection runs from row 1, column 1 down to the last row of column 1. Re-entries made by
    // EnterCellAfterCommand set enteringAgain_ and skip this hook.
    if (!enteringAgain_ && grid->Row() == 1 && grid->Col() == 1 && grid->RowSel() == grid->Rows() - 1 &&
        grid->ColSel() == 1 && hooks_.sortContours) {
        const int row = FieldRowOf(id);
        if (row >= 0) hooks_.sortContours(grid, ctx_.defs.sI[row]);
    }
    // Any editor left from the previous cell is hidden before another is placed.
    HideEditors();
    // A grid that takes no input (read-only, or of a section not added) gets no in-cell editor.
    if (!grid->Enabled()) return;
    const int k = ColumnRow(id, grid->Col());
    // The placement is recorded before the editor is laid, so WriteEditorText and LeaveCellInUse
    // can tell whether it still sits here. A column without a definition gets no editor but is
    // still recorded.
    placedGrid_ = id;
    placedRow_ = grid->Row();
    placedCol_ = grid->Col();
    if (k >= 0) {
        const int kind = EditorKind(ctx_.defs.ICm[k]);
        // Kinds below 1, and 20, get the text editor. Kind 20 is also locked when the column has
        // an idCST entry. Every other kind gets a combo.
        if (kind < 1 || kind == 20)
            PlaceTextEditor(*grid, k, kind);
        else
            PlaceCombo(*grid, k, kind);
    }
    // Stays empty when the entry stopped early (header row or disabled grid).
    EnteredCellText = grid->Text();
}

namespace {
struct CellRect {
    int left, top, width, height;
};
// The cell's position in the frame's coordinates: the frame's offset plus the grid's plus the
// cell's. Width and height are each 8 smaller than the cell, so they can be negative, and callers
// clamp them to 0.
CellRect RectOver(platform::Control& frame, platform::FlexGrid& grid) {
    return {frame.Left() + grid.Left() + grid.CellLeft(), frame.Top() + grid.Top() + grid.CellTop(),
            grid.CellWidth() - 8, grid.CellHeight() - 8};
}
} // namespace

// Moves the editor to the current cell's position and keeps its size. Returns false, leaving it in
// place, when no grid is shown.
bool EditEngine::KeepEditorOverCell(platform::Control& editor) {
    platform::FlexGrid* grid = CurrentGrid();
    if (!grid || !grid->ShownOnScreen()) return false;
    const CellRect r = RectOver(ctx_.fieldFrame, *grid);
    editor.Move(r.left, r.top);
    return true;
}

void EditEngine::PlaceTextEditor(platform::FlexGrid& grid, int columnRow, int kind) {
    platform::TextBox& editor = ctx_.textEditor;
    editor.SetText(grid.Text());
    // The column's limit holds for every way a text comes into the editor, from the editor's opening on.
    const int limit = columnRow >= 0 && columnRow < static_cast<int>(ctx_.defs.kolSimvT.size())
                          ? LengthLimit(ctx_.defs.kolSimvT[columnRow])
                          : 0;
    // A limit of 0, or one above 32767, gives 32767. For example, a limit of 50 gives MaxLength
    // 50.
    editor.SetMaxLength(limit > 0 && limit <= 32767 ? limit : 32767);
    // The whole text is selected, so typing replaces the cell's value.
    editor.SetSelStart(0);
    editor.SetSelLength(static_cast<int>(editor.Text().size()));
    editor.SetBackColor(grid.BackColor());
    const CellRect r = RectOver(ctx_.fieldFrame, grid);
    editor.Move(r.left, r.top, std::max(0, r.width), std::max(0, r.height));
    // The editor is enabled only when the column's iWt entry reads as nonzero.
    editor.SetEnabled(platform::Val(ctx_.defs.iWt[columnRow]) != 0);
    editor.SetLocked(kind == 20 && !ctx_.defs.idCST[columnRow].isEmpty());
    editor.SetVisible(true);
    editor.SetFocus();
    textOnEntry_ = editor.Text();
}

// Kinds 1 to 3 take a picture combo and kind 10 takes the column's own list editor. Every other
// kind, and any missing combo, falls back to the shared relatedRows combo.
void EditEngine::PlaceCombo(platform::FlexGrid& grid, int columnRow, int kind) {
    platform::Control* combo = nullptr;
    if (kind >= 1 && kind <= 3) combo = ctx_.pictureCombos.at(kind);
    if (kind == 10) combo = ctx_.listEditors.at(columnRow);
    if (!combo) combo = &ctx_.relatedRows;
    // A list editor takes what the user puts into it up to the column's limit.
    if (auto* list = dynamic_cast<platform::ComboBox*>(combo)) {
        const int limit = columnRow >= 0 && columnRow < static_cast<int>(ctx_.defs.kolSimvT.size())
                              ? LengthLimit(ctx_.defs.kolSimvT[columnRow])
                              : 0;
        list->SetMaxLength(std::max(0, limit));
    }
    const CellRect r = RectOver(ctx_.fieldFrame, grid);
    combo->Move(r.left, r.top);
    combo->SetWidth(std::max(0, grid.ColWidth(grid.Col()) - 8));
    combo->SetVisible(true);
    combo->SetFocus();
    const QString cell = grid.Text();
    // Kinds 4 and 5 fill relatedRows before the cell's value is looked up in it.
    if (kind == 4 || kind == 5) FillRelatedRows(FGIndex, kind);
    // A date column shows the cell's date, not what the shared combo held before.
    if (kind == 30 && combo == &ctx_.relatedRows) ctx_.relatedRows.SetText(cell);
    // An exact, case-sensitive match selects the list item. Without a match, the cell's text stays
    // in the edit part.
    if (auto* list = dynamic_cast<platform::ComboBox*>(combo); list && list != &ctx_.relatedRows && kind == 10) {
        list->SetText(cell);
        if (!cell.isEmpty()) {
            for (int i = 0; i < list->ListCount(); ++i) {
                if (list->List(i) == cell) {
                    list->SetListIndex(i);
                    break;
                }
            }
        }
    } else if (auto* picture = dynamic_cast<platform::ImageCombo*>(combo)) {
        PlacePictureCombo(*picture, kind, cell);
    } else if (combo == &ctx_.relatedRows && (kind == 4 || kind == 5)) {
        // Here the match ignores case and surrounding spaces.
        const QString wanted = cell.trimmed().toUpper();
        if (!wanted.isEmpty()) {
            for (int i = 0; i < ctx_.relatedRows.ListCount(); ++i) {
                if (ctx_.relatedRows.List(i).toUpper() == wanted) {
                    ctx_.relatedRows.SetListIndex(i);
                    break;
                }
            }
        }
    }
    // The combo takes the grid's tab position. The text and index recorded last are what
    // FG_LeaveCell compares against to decide whether the combo changed.
    combo->SetTabIndex(grid.TabIndex());
    combo->SetFocus();
    textOnEntry_ = combo->Text();
    indexOnEntry_ = combo->ListIndex();
}

// Items are numbered from 1, and item 1 is the default. An item whose text matches the cell,
// ignoring case, wins. Otherwise the last item stands for a free value: a positive number for kind
// 3, a positive number with a decimal comma for kind 2 ("2,5" reads as 2.5), or a point mark with
// a positive radius for kind 1.
void EditEngine::PlacePictureCombo(platform::ImageCombo& combo, int kind, const QString& cell) {
    combo.SetSelectedItem(combo.Item(1));
    const QString upper = cell.toUpper();
    for (int i = 1; i <= combo.Count(); ++i) {
        if (combo.Item(i)->Text().toUpper() == upper) {
            combo.SetSelectedItem(combo.Item(i));
            return;
        }
    }
    platform::ComboItem* last = combo.Item(combo.Count());
    const QString trimmed = cell.trimmed();
    if (kind == 3 && platform::Val(QStringLiteral("0") + trimmed) > 0) {
        combo.SetSelectedItem(last);
        combo.SetText(cell);
    } else if (kind == 2 &&
               platform::Val(QStringLiteral("0") + QString(trimmed).replace(QLatin1Char(','), QLatin1Char('.'))) > 0) {
        combo.SetSelectedItem(last);
        combo.SetText(cell);
    } else if (kind == 1) {
        double radius = 0;
        QString mark = startup::ParsePointMark(cell, radius);
        if (radius > 0) {
            if (mark.isEmpty()) mark = QStringLiteral("радиус");
            combo.SetSelectedItem(last);
            // The mark and the radius are joined by one space, with "радиус" used when the cell
            // names no mark.
            combo.SetText((mark + QLatin1Char(' ') + startup::NumberText(radius)).trimmed());
        }
    }
}

void EditEngine::FillRelatedRows(int id, int kind) {
    // Only kind 5, for the field ОУСведенияОЧастях, and only with a fieldRow hook.
    if (kind != 5 || !hooks_.fieldRow) return;
    const int row = FieldRowOf(id);
    if (row < 0 || ctx_.defs.sI[row] != QStringLiteral("ОУСведенияОЧастях")) return;
    // Rounding down to the thousand keeps the instance, so the number and bounds fields come from
    // the same instance. For example, id 2017 gives base 2000.
    const int base = id / 1000 * 1000;
    const int numberRow = hooks_.fieldRow(QStringLiteral("ОУНомерЗемУч"));
    const int boundsRow = hooks_.fieldRow(QStringLiteral("ОУГраницыЗемУч"));
    auto* bounds = boundsRow >= 0 ? dynamic_cast<platform::FlexGrid*>(Element(base + boundsRow, 0)) : nullptr;
    // With no bounds grid, or no data rows in it, the list keeps its earlier items.
    if (!bounds || bounds->Rows() < 2) return;
    platform::Control* number = numberRow >= 0 ? Element(base + numberRow, 0) : nullptr;
    int n = 0;
    // Counts the rows whose column 3 starts with "Контур", with at least 1. For example, number
    // "12" and two such rows give "12/чзу1" and "12/чзу2".
    for (int r = 1; r < bounds->Rows(); ++r)
        if (bounds->TextMatrix(r, 3).trimmed().startsWith(QStringLiteral("Контур"))) ++n;
    if (n == 0) n = 1;
    ctx_.relatedRows.Clear();
    for (int m = 1; m <= n; ++m)
        ctx_.relatedRows.AddItem(
            ((number ? number->Text() : QString()) + QStringLiteral("/чзу") + QString::number(m)).trimmed());
}

void EditEngine::FG_LeaveCell(int id, bool focusGrid) {
    if (ctx_.flags.Busy) return;
    const int row = FieldRowOf(FGIndex);
    // Only fields whose sE entry classifies as a table. Nothing happens while Busy or on the
    // header row.
    if (row < 0 || ClassifyFieldKind(ctx_.defs.sE[row]) != FieldKind::Table) return;
    platform::FlexGrid* grid = CurrentGrid();
    if (!grid || grid->Row() == 0) return;
    const int r = grid->Row();
    const int c = grid->Col();
    const LeavingAfterOutput leaving(*this, grid, r, c);
    // What the commit, the cleaning and the rounding change in the grid is an edit; a cell entered and left
    // as it was is none.
    const quint64 textsBefore = grid->TextRevision();
    const long backBefore = grid->CellBackColor(r, c);
    // The cell's value as left, from the routine the outputs read it with.
    const QString left = CellTextAsLeft(*grid);
    if (focusGrid) FocusGridOfEditor();
    // An editor writes into the cell only when its value changed since it was laid over the cell: a
    // cell merely entered and left keeps its text and its style.
    for (int index = 1; index <= 3; ++index) {
        platform::ImageCombo* combo = ctx_.pictureCombos.at(index);
        if (!combo || !combo->Visible()) continue;
        // Changed text goes into the cell, which loses its picture. Combos 1 and 2 then set the
        // image of any item whose text equals the cell, from the image list with the same index,
        // aligned right. Combo 3 reads the text as a colour name and sets the back colour, with a
        // contrasting fore colour.
        if (combo->Text() != textOnEntry_) {
            grid->SetText(combo->Text());
            grid->SetCellPicture(r, c, QPixmap());
            if (index <= 2) {
                platform::ImageList* images = ctx_.pictures.at(index);
                for (int i = 1; i <= combo->Count(); ++i) {
                    const platform::ComboItem* item = combo->Item(i);
                    if (item->Text() == grid->Text() && item->Image() > 0 && images) {
                        grid->SetCellPicture(r, c, images->Picture(item->Image()));
                        grid->SetCellPictureAlignment(r, c, platform::flexAlignRightCenter);
                    }
                }
            } else {
                QString text = combo->Text();
                long back = startup::ColorFromName(text);
                if (back == 0) back = 1;
                grid->SetCellBackColor(r, c, back);
                grid->SetCellForeColor(r, c, startup::ContrastColor(back));
            }
        }
        combo->SetVisible(false);
    }
    platform::ComboBox& related = ctx_.relatedRows;
    if (related.Visible()) {
        // RelatedRowsValue picks the value. Typed text that equals an item also selects that item.
        if (related.Text() != textOnEntry_ || related.ListIndex() != indexOnEntry_) {
            int named = -1;
            const QString value = RelatedRowsValue(c, named);
            if (named >= 0) related.SetListIndex(named);
            grid->SetText(value);
        }
        related.SetVisible(false);
    }
    // List editors and the text editor write nothing here. They only give focus back to the grid
    // when asked, and the text editor's limit is reset.
    for (auto& list : ctx_.listEditors) {
        if (!list.Visible()) continue;
        if (focusGrid) grid->SetFocus();
        list.SetVisible(false);
    }
    if (ctx_.textEditor.Visible()) {
        if (focusGrid) grid->SetFocus();
        ctx_.textEditor.SetVisible(false);
        ctx_.textEditor.SetMaxLength(32767);
    }
    if (left != grid->Text()) grid->SetText(left);
    if (grid->Text().trimmed().isEmpty()) grid->SetCellPicture(r, c, QPixmap());
    const bool wasBusy = ctx_.flags.Busy;
    // Busy stays set while the rounding rewrites cells, so handlers that check Busy do nothing.
    // The earlier value is then restored.
    ctx_.flags.Busy = true;
    округлениеТаблиц(id);
    ctx_.flags.Busy = wasBusy;
    // A cell rewritten by the rounding marks the document too, even when no editor changed it.
    if ((grid->CellBackColor(r, c) != backBefore || grid->TextRevision() != textsBefore) && !ctx_.flags.Busy &&
        !(policy_.quietWhileLoading && ctx_.flags.Loading))
        MarkModified(false);
}

bool EditEngine::CellEditorOpen() const {
    bool open = ctx_.textEditor.Visible() || ctx_.relatedRows.Visible();
    for (const platform::ComboBox& list : ctx_.listEditors) open = open || list.Visible();
    for (const platform::ImageCombo& combo : ctx_.pictureCombos) open = open || combo.Visible();
    return open;
}

void EditEngine::LeaveCellInUse() {
    // An editor left over another cell than the current one (the program moved the cell quietly) is no cell in use.
    const platform::FlexGrid* grid = CurrentGrid();
    if (!grid || !CellEditorOpen() || FGIndex != placedGrid_ || grid->Row() != placedRow_ || grid->Col() != placedCol_)
        return;
    // Busy is forced off for this call, so the commit runs even when a command holds Busy. The
    // rollback restores the earlier value on return.
    const QScopedValueRollback busy(ctx_.flags.Busy, false);
    FG_LeaveCell(FGIndex, true);
}

void EditEngine::EnterCellAfterCommand(platform::FlexGrid* given) {
    // Does nothing when the editor already lies over the current cell and no other grid is given.
    if (ctx_.flags.Busy) return;
    platform::FlexGrid* current = CurrentGrid();
    const bool editorOverCell = current && CellEditorOpen() && FGIndex == placedGrid_ && current->Row() == placedRow_ &&
                                current->Col() == placedCol_;
    if (editorOverCell && (!given || given == current)) return;
    if (given && given->ShownOnScreen()) given->SetFocus();
    // The grid the keys go to; while another window is active (a question just answered) it is the one the main
    // window gives the keys back to.
    auto* grid = given ? given : dynamic_cast<platform::FlexGrid*>(ctx_.window.ActiveControl());
    if (!grid || !grid->HoldsWindowFocus()) grid = current && current->HoldsWindowFocus() ? current : nullptr;
    // Disabled grids and fixed cells are not entered.
    if (!grid || !grid->Enabled() || grid->Row() < grid->FixedRows() || grid->Col() < grid->FixedCols()) return;
    const int id = GridIdOf(*grid);
    if (id < 0) return;
    // Entered as a move into the cell enters it: through the grid's own event, which the window may extend.
    const QScopedValueRollback again(enteringAgain_, true);
    if (grid->EnterCell)
        grid->EnterCell();
    else
        FG_EnterCell(id);
}

QString EditEngine::RelatedRowsValue(int col, int& named) const {
    const platform::ComboBox& related = ctx_.relatedRows;
    named = -1;
    const int columnRow = ColumnRow(FGIndex, col);
    const bool dateColumn = columnRow >= 0 && EditorKind(ctx_.defs.ICm[columnRow]) == 30;
    // A date column keeps a date typed into its editor.
    if (dateColumn && (related.Text().isEmpty() || !startup::DateToXml(related.Text()).isEmpty()))
        return related.Text();
    if (related.ListIndex() >= 0) return related.List(related.ListIndex());
    // Without a selection, typed text that equals an item exactly gives that item and reports its
    // index in named. For example, "a/чзу2" gives index 1 when it is the second item. Any other
    // text gives an empty value, which clears the cell.
    for (int i = 0; i < related.ListCount() && !related.Text().isEmpty(); ++i)
        if (related.List(i) == related.Text()) {
            named = i;
            return related.List(i);
        }
    return {};
}

// Hidden columns, and columns whose lower-cased header contains any word in keepTextCaptions, keep
// their text.
bool EditEngine::KeepsCellText(const platform::FlexGrid& grid, int col) const {
    if (grid.ColWidth(col) == 0) return true;
    const QString caption = grid.TextMatrix(0, col).toLower();
    for (const QString& word : policy_.keepTextCaptions)
        if (caption.contains(word)) return true;
    return false;
}

QString EditEngine::CellFormat(int gridId, int col) const {
    const int k = ColumnRow(gridId, col);
    const QString format = k >= 0 ? ctx_.defs.iNm[k] : QString();
    // The column's format comes from iNm and is empty without a definition. The twoDecimals policy
    // passes it through TwoDecimalsFormat.
    return policy_.twoDecimals ? TwoDecimalsFormat(format) : format;
}

QString EditEngine::RoundedCellText(const QString& format, const QString& text) {
    // Empty text is returned unchanged. With no format, only text containing a minus sign is
    // normalised; "abc" comes back as it is.
    if (text.isEmpty() || (format.isEmpty() && !text.contains(QLatin1Char('-')))) return text;
    return NormaliseCellText(text, format);
}

void EditEngine::округлениеТаблиц(int id) {
    auto* grid = dynamic_cast<platform::FlexGrid*>(Element(id, 0));
    if (!grid) return;
    const std::vector<CellText> rounded = RoundedCells(*grid, id);
    if (rounded.empty()) return;
    // Redraw is off only while the changed cells are written, then restored to its earlier state.
    // When no cell changes, the grid is not touched.
    const bool redraw = grid->Redraw();
    grid->SetRedraw(false);
    for (const CellText& cell : rounded) grid->SetTextMatrix(cell.row, cell.col, cell.text);
    grid->SetRedraw(redraw);
}

std::vector<CellText> EditEngine::RoundedCells(const platform::FlexGrid& grid, int id) const {
    std::vector<CellText> out;
    const int rows = grid.Rows();
    // Each column's format is read once, and every non-fixed cell is checked column by column.
    for (int c = 1; c < grid.Cols(); ++c) {
        const QString format = CellFormat(id, c);
        for (int r = 1; r < rows; ++r) {
            const QString text = grid.TextMatrix(r, c);
            QString normal = RoundedCellText(format, text);
            if (normal != text) out.push_back({r, c, std::move(normal)});
        }
    }
    return out;
}

void EditEngine::FG_KeyDown(int id, int& key, int& shift) {
    auto* grid = dynamic_cast<platform::FlexGrid*>(Element(id, 0));
    if (!grid) return;
    // Tab and Shift+Tab are consumed and handled by TableTab.
    if (IsTabKey(key, shift)) {
        key = 0;
        FGIndex = id;
        TableTab(*grid, (shift & platform::vbShiftMask) != 0);
        return;
    }
    if (key == platform::vbKeyReturn) {
        // At the end, Enter appends a row. Otherwise, on the last column it wraps to column 1 of
        // the next row, and elsewhere it moves right.
        const CellMove move = EnterMove(grid->Row(), grid->Col(), grid->Rows(), grid->Cols());
        if (move.kind == CellMove::AppendRow) {
            AppendRowTo(*grid);
        } else if (grid->Col() == grid->Cols() - 1) {
            grid->SetCol(1);
            grid->SetRow(grid->Row() + 1);
        } else {
            grid->SetCol(grid->Col() + 1);
        }
    }
    // A declined block delete holds back only the next unmodified key, since the flag is cleared
    // on every key.
    const bool declined = blockDeleteDeclined_ && shift == 0;
    blockDeleteDeclined_ = false;
    // The key is zeroed either way, so a multi-cell Delete never also reaches the Shift+Delete
    // check.
    if (key == platform::vbKeyDelete && (grid->Row() != grid->RowSel() || grid->Col() != grid->ColSel())) {
        key = 0;
        if (!declined) DeleteRows(true);
    }
    if (key == platform::vbKeyDelete && shift == platform::vbShiftMask) {
        key = 0;
        DeleteRows(false);
    }
    if (key == platform::vbKeyInsert) {
        key = 0;
        InsertRows();
    }
}

void EditEngine::FG_RowColChange(int id) {
    (void)id;
    // A move to another cell, by the user or by the program, is no edit: the document is marked by what
    // changes in a cell (typing, a choice, the commit of an editor, a command).
}

void EditEngine::FG_SelChange(int id) {
    FG_RowColChange(id);
}

void EditEngine::FG_Scroll(int id) {
    (void)id;
    // Editors are moved to fixed coordinates, so after a scroll they would no longer lie over
    // their cell.
    HideEditors();
}

} // namespace editor::engine
