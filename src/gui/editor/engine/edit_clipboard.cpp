// Blocks of grid cells on the clipboard: the selected block copied as text (cells joined by TAB, rows by
// CR LF), and such a text pasted from the selection on, with the questions when the block and the
// selection differ in size, repetition over a larger selection, rows appended and columns cut.
#include "editor/engine/edit_engine.h"

#include "platform/clipboard.h"
#include "platform/prompter.h"
#include "startup/grid_helpers.h"

#include <algorithm>

namespace editor::engine {

namespace {
const QString kNotPasted = QStringLiteral("Вставка не выполнена.");
const QString kPasted = QStringLiteral("Вставка успешно выполнена.");

// A question or message over a grid whose painting is off for the command: the grid is drawn as it stands
// while the box is up, and its painting is as it was after the answer.
int AskOverGrid(platform::FlexGrid& grid, const QString& text, int buttons) {
    const bool painting = grid.Redraw();
    grid.SetRedraw(true);
    const int answer = platform::MsgBox(text, buttons);
    grid.SetRedraw(painting);
    return answer;
}

QString SelectedTextOf(const platform::Control* control) {
    if (auto* box = dynamic_cast<const platform::TextBox*>(control)) return box->SelText();
    if (auto* combo = dynamic_cast<const platform::ComboBox*>(control)) return combo->SelText();
    return {};
}

// The characters of a control's text that a paste at its caret keeps: all but the selection.
qsizetype KeptBesideSelection(const platform::Control* control) {
    if (!control) return 0;
    int selected = 0;
    if (auto* box = dynamic_cast<const platform::TextBox*>(control))
        selected = box->SelLength();
    else if (auto* combo = dynamic_cast<const platform::ComboBox*>(control))
        selected = combo->SelLength();
    return std::max<qsizetype>(0, control->Text().size() - selected);
}

QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}
} // namespace

int EditEngine::FieldLimit(const platform::Control* control) {
    if (auto* box = dynamic_cast<const platform::TextBox*>(control)) return std::max(0, box->MaxLength());
    if (auto* combo = dynamic_cast<const platform::ComboBox*>(control)) return std::max(0, combo->MaxLength());
    return 0;
}

bool EditEngine::PasteFitsField(const platform::Control* control, const QString& text, const QString& label) {
    const int limit = FieldLimit(control);
    const qsizetype kept = KeptBesideSelection(control);
    if (limit <= 0 || kept + text.size() <= limit) return true;
    const qsizetype room = std::max<qsizetype>(0, limit - kept);
    platform::MsgBox(
        TooLongPasteText(QStringLiteral("Поле ") + Quoted(PlainLabel(label)), limit, text.size(), text.size() - room),
        platform::vbExclamation);
    return false;
}

void EditEngine::TellTextTooLong(platform::Control& field, int length, int room, const QString& label) {
    QString where;
    if (IsCellEditor(field)) {
        if (platform::FlexGrid* grid = CurrentGrid()) where = ColumnWhere(GridIdOf(*grid), grid->Col());
    }
    if (where.isEmpty()) {
        QString name = label;
        const int row = name.isEmpty() && hooks_.elementId ? FieldRowOf(hooks_.elementId(&field)) : -1;
        if (row >= 0 && row < static_cast<int>(ctx_.defs.sC.size())) name = ctx_.defs.sC[row];
        where = QStringLiteral("Поле ") + Quoted(PlainLabel(name));
    }
    platform::MsgBox(TooLongPasteText(where, FieldLimit(&field), length, length - room), platform::vbExclamation);
    Status(kNotPasted);
}

void EditEngine::TellTextPasted() {
    Status(kPasted);
}

void EditEngine::TellNothingPasted() {
    Status(kNotPasted);
}

int EditEngine::ColumnLimit(int gridId, int col) const {
    const int k = ColumnRow(gridId, col);
    return k >= 0 && k < static_cast<int>(ctx_.defs.kolSimvT.size()) ? LengthLimit(ctx_.defs.kolSimvT[k]) : 0;
}

QString EditEngine::ColumnWhere(int gridId, int col) const {
    const int k = ColumnRow(gridId, col);
    const int row = FieldRowOf(gridId);
    const QString column = k >= 0 && k < static_cast<int>(ctx_.defs.sCt.size()) ? ctx_.defs.sCt[k] : QString();
    const QString table = row >= 0 && row < static_cast<int>(ctx_.defs.sC.size()) ? ctx_.defs.sC[row] : QString();
    return QStringLiteral("Столбец ") + Quoted(PlainLabel(column)) + QStringLiteral(" таблицы ") +
           Quoted(PlainLabel(table));
}

bool EditEngine::CellFits(platform::FlexGrid& grid, int col, qsizetype kept, qsizetype length) {
    const int gridId = GridIdOf(grid);
    const int limit = ColumnLimit(gridId, col);
    if (limit <= 0 || kept + length <= limit) return true;
    const qsizetype room = std::max<qsizetype>(0, limit - kept);
    AskOverGrid(grid, TooLongPasteText(ColumnWhere(gridId, col), limit, length, length - room),
                platform::vbExclamation);
    return false;
}

bool EditEngine::InsertAtCaret(platform::Control* c, const QString& text) {
    // A text field takes the text as the user's paste, which Undo takes back.
    auto* box = dynamic_cast<platform::TextBox*>(c);
    auto* combo = dynamic_cast<platform::ComboBox*>(c);
    auto* picture = dynamic_cast<platform::ImageCombo*>(c);
    if (box) {
        box->InsertText(text);
    } else if (combo && combo->Style() != 2) {
        combo->InsertText(text);
    } else if (picture) {
        if (!picture->InsertText(text)) return false;
    } else if (combo || dynamic_cast<platform::FlexGrid*>(c)) {
        // A drop-down list takes a text that is one of its items; a grid has no caret.
        const int s = combo ? combo->SelStart() : 0, l = combo ? combo->SelLength() : 0;
        const QString old = c->Text();
        if (!c->SetText(old.left(s) + text + old.mid(s + l))) return false;
    } else {
        return false;
    }
    c->SetFocus();
    return true;
}

bool EditEngine::SymbolFits(platform::Control& control, const QString& symbol) {
    if (auto* grid = dynamic_cast<platform::FlexGrid*>(&control)) {
        if (CellFits(*grid, grid->Col(), grid->Text().size(), symbol.size())) return true;
        Status(kNotPasted);
        return false;
    }
    const int limit = FieldLimit(&control);
    const qsizetype kept = KeptBesideSelection(&control);
    if (limit <= 0 || kept + symbol.size() <= limit) return true;
    const int length = static_cast<int>(symbol.size());
    const int room = static_cast<int>(std::max<qsizetype>(0, limit - kept));
    if (ctx_.window.TextTooLong)
        ctx_.window.TextTooLong(control, length, room);
    else
        TellTextTooLong(control, length, room);
    Status(kNotPasted);
    return false;
}

QString EditEngine::AsFieldTakes(const platform::Control* c, const QString& text) {
    if (const auto* box = dynamic_cast<const platform::TextBox*>(c)) return box->AsTaken(text);
    return platform::OneLine(text);
}

void EditEngine::PasteValue(platform::FlexGrid& g, platform::Control* target, const QString& value, bool insertItself) {
    // A cell holds one line, as a one-line field does.
    const QString text = platform::OneLine(value);
    const GridWatch watch(*this, &g);
    holdBackPaste_ = false;
    g.SetRedraw(false);
    ctx_.flags.Busy = true;
    const Block b = OrderedBlock(g.Row(), g.Col(), g.RowSel(), g.ColSel());
    startup::SetGridSelection(&g, b.r1, b.c1, b.r2, b.c2);
    const int gridId = GridIdOf(g);
    auto paint = [&](int r, int c) {
        if (hooks_.paintCell) hooks_.paintCell(&g, r, c);
    };
    auto finish = [&] {
        for (int r = b.r1; r <= b.r2; ++r)
            for (int c = b.c1; c <= b.c2; ++c) paint(r, c);
        startup::SetGridSelection(&g, b.r1, b.c1, b.r2, b.c2);
        g.SetRedraw(true);
        ctx_.flags.Busy = false;
        Status(kPasted);
        EnterCellAfterCommand();
    };
    // A value too long for its column: nothing is written, neither here nor by the editor's own paste of
    // the key that started the command.
    auto refuse = [&] {
        g.SetRedraw(true);
        ctx_.flags.Busy = false;
        holdBackPaste_ = true;
        Status(kNotPasted);
    };
    // The value at the caret of the target fits the current cell's column; a grid, which has no caret,
    // replaces its cell's text.
    auto fitsAtTarget = [&](bool emptied) {
        const qsizetype kept = !target || target == &g || emptied ? 0 : KeptBesideSelection(target);
        return CellFits(g, g.Col(), kept, text.size());
    };
    auto insertAtTarget = [&] {
        if (!target) {
            finish();
            return;
        }
        target->SetVisible(true);
        ctx_.flags.Busy = false;
        g.SetRedraw(true);
        if (target == &g) {
            // A grid has no caret: the value replaces the current cell's text.
            g.SetText(text);
            paint(g.Row(), g.Col());
            Status(kPasted);
            EnterCellAfterCommand();
        } else {
            Status(InsertAtCaret(target, text) ? kPasted : kNotPasted);
            // A picture combo took the value from the command, whatever its key: its own paste of the key takes
            // nothing more.
            if (target->Name == ctx_.pictureCombos.Name()) holdBackPaste_ = true;
        }
    };
    if (!b.SingleCell()) {
        if (AskOverGrid(g, QStringLiteral("Вставить текст во все выделенные ячейки?"),
                        platform::vbYesNo | platform::vbQuestion) == platform::vbYes) {
            for (int c = b.c1; c <= b.c2; ++c) {
                if (!IsFragmentColumn(gridId, c) && !CellFits(g, c, 0, text.size())) {
                    refuse();
                    return;
                }
            }
            LeaveCellInUse();
            HideEditors();
            for (int r = b.r1; r <= b.r2; ++r)
                for (int c = b.c1; c <= b.c2; ++c)
                    if (!IsFragmentColumn(gridId, c)) g.SetTextMatrix(r, c, text);
            // The value is in the cells: the editor of the current cell takes nothing of it by its own paste
            // of the key that started the command.
            holdBackPaste_ = true;
            finish();
            return;
        }
        if (target && g.Text() != target->Text()) {
            if (!fitsAtTarget(true)) {
                refuse();
                return;
            }
            if (target != &g) target->SetText(QString());
            insertAtTarget();
            return;
        }
        if (!insertItself && target && target != &g && !fitsAtTarget(false)) {
            refuse();
            return;
        }
        finish();
        return;
    }
    if ((target && target->Name == ctx_.pictureCombos.Name()) || insertItself) {
        if (!fitsAtTarget(false)) {
            refuse();
            return;
        }
        insertAtTarget();
        return;
    }
    // The editor's own paste of the key inserts the value at its caret.
    if (target && target != &g && !fitsAtTarget(false)) {
        refuse();
        return;
    }
    finish();
}

void EditEngine::CopyClipboard(platform::FlexGrid& grid) {
    Block b{grid.Row(), grid.Col(), grid.RowSel(), grid.ColSel()};
    if (b.r1 == b.r2 && b.c1 == b.c2) {
        platform::ClipboardClear();
        // The in-cell editor gives its selected text; the grid itself, which has no caret, its cell.
        const platform::Control* active = ctx_.window.ActiveControl();
        const QString selected = active == &grid ? grid.TextMatrix(b.r1, b.c1) : SelectedTextOf(active);
        if (!selected.isEmpty()) platform::ClipboardSetText(selected);
        return;
    }
    if (platform::MsgBox(QStringLiteral("Скопировать все выделенные ячейки - нажмите \"Да\", скопировать только "
                                        "содержимое одной ячейки - нажмите \"Нет\"?"),
                         platform::vbYesNo | platform::vbQuestion) == platform::vbNo) {
        b.r2 = b.r1;
        b.c2 = b.c1;
    }
    b = OrderedBlock(b.r1, b.c1, b.r2, b.c2);
    const QString text = BlockText(b, [&grid](int r, int c) { return grid.TextMatrix(r, c); });
    platform::ClipboardClear();
    platform::ClipboardSetText(text);
}

bool EditEngine::PasteClipboard(platform::FlexGrid& grid, const QString& text) {
    const GridWatch watch(*this, &grid);
    // The block goes into the grid cell by cell; the in-cell editors take nothing of it, neither by their own
    // paste of the key that started the command nor when the command is called off: the cell in use then keeps
    // its editor as the user left it.
    holdBackPaste_ = true;
    grid.SetRedraw(false);
    auto atLeastOne = [](int v) { return v == 0 ? 1 : v; };
    const Block b = OrderedBlock(atLeastOne(grid.Row()), atLeastOne(grid.Col()), atLeastOne(grid.RowSel()),
                                 atLeastOne(grid.ColSel()));
    auto refuse = [this, &grid](const QString& message) {
        if (!message.isEmpty()) AskOverGrid(grid, message, platform::vbExclamation);
        Status(kNotPasted);
    };

    const TextBlock block = ParseBlockText(text);
    int lines = block.LineCount();
    int columns = block.columns;
    const int w = b.ColCount();
    const int h = b.RowCount();
    PasteFit fit = FitBlock(w, h, columns, lines);
    if (fit.smaller) {
        const int answer = AskOverGrid(
            grid,
            QStringLiteral("Выделенная Вами область меньше вставляемой. Расширить выделенную область? \"Да\" - "
                           "расширить, \"Нет\" - вставить только в выделенную область, \"Отмена\" - не вставлять."),
            platform::vbYesNoCancel | platform::vbQuestion);
        if (answer == platform::vbYes) {
            if (b.c1 + columns - 1 > grid.Cols() - 1) {
                if (AskOverGrid(grid, QStringLiteral("Не хватает столбцов для вставки. Все равно вставить?"),
                                platform::vbYesNo | platform::vbQuestion) != platform::vbYes) {
                    refuse({});
                    return false;
                }
                columns = grid.Cols() - b.c1;
            }
        } else if (answer == platform::vbNo) {
            columns = w;
            lines = h;
            fit.across = fit.down = 1;
        } else {
            refuse({});
            return false;
        }
    } else if (AskOverGrid(grid, QStringLiteral("Вставить данные в выделенную область?"),
                           platform::vbYesNo | platform::vbQuestion) != platform::vbYes) {
        refuse({});
        return false;
    }
    // A block that would take the table past its most rows is refused before anything is written.
    const qint64 lastRow = static_cast<qint64>(b.r1) + static_cast<qint64>(lines) * fit.down - 1;
    if (lastRow > policy_.maxGridRows - 1) {
        refuse(QStringLiteral("Вставляемый блок не помещается в таблицу: в нем %1 строк, а в таблице может быть не "
                              "более %2 строк.")
                   .arg(static_cast<qint64>(lines) * fit.down)
                   .arg(policy_.maxGridRows - 1));
        return false;
    }

    const int gridId = GridIdOf(grid);
    // A value longer than its column allows: the block is refused whole, before anything is written. The
    // first column with such values is named.
    int tooLongColumn = -1;
    qsizetype tooLong = 0, longest = 0;
    for (int j = 1; j <= fit.across; ++j) {
        for (int t = 0; t < lines && t < block.LineCount(); ++t) {
            const QStringList& cells = block.lines[t];
            for (int s = 0; s < columns && s < cells.size(); ++s) {
                const int col = (j - 1) * columns + b.c1 + s;
                if ((tooLongColumn >= 0 && col != tooLongColumn) || IsFragmentColumn(gridId, col)) continue;
                const int limit = ColumnLimit(gridId, col);
                const qsizetype length = limit > 0 ? PastedCellText(cells.at(s)).size() : 0;
                if (length <= limit) continue;
                tooLongColumn = col;
                ++tooLong;
                longest = std::max(longest, length);
            }
        }
    }
    if (tooLongColumn >= 0) {
        refuse(
            TooLongBlockText(ColumnWhere(gridId, tooLongColumn), ColumnLimit(gridId, tooLongColumn), tooLong, longest));
        return false;
    }
    // The block goes ahead: the cell in use is left first, as a move to another cell leaves it.
    LeaveCellInUse();
    HideEditors();
    startup::SetGridSelection(&grid, b.r1, b.c1, b.r2, b.c2);
    const int rowSel = static_cast<int>(lastRow);
    const int colSel = b.c1 + columns * fit.across - 1;
    grid.SetRowSel(rowSel);
    grid.SetColSel(colSel);
    for (int i = 1; i <= fit.down; ++i) {
        for (int j = 1; j <= fit.across; ++j) {
            for (int t = 0; t < lines; ++t) {
                const int row = (i - 1) * lines + b.r1 + t;
                if (grid.Rows() == row) grid.SetRows(row + 1);
                const QStringList* cells = t < block.LineCount() ? &block.lines[t] : nullptr;
                for (int s = 0; s < columns; ++s) {
                    const int col = (j - 1) * columns + b.c1 + s;
                    // A row's fragment is never written from the clipboard's text.
                    if (IsFragmentColumn(gridId, col)) continue;
                    // A cell the block has no text for keeps its own.
                    if (cells && s < cells->size()) grid.SetTextMatrix(row, col, PastedCellText(cells->at(s)));
                    if (hooks_.paintCell) hooks_.paintCell(&grid, row, col);
                }
            }
        }
    }
    grid.SetRow(std::clamp(b.r1, 1, std::max(1, grid.Rows() - 1)));
    grid.SetCol(std::clamp(b.c1, 1, std::max(1, grid.Cols() - 1)));
    grid.SetRedraw(true);
    RenumberAllGrids();
    grid.SetRowSel(rowSel);
    grid.SetColSel(colSel);
    EnterCellAfterCommand();
    return true;
}

} // namespace editor::engine
