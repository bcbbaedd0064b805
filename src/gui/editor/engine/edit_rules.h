// The decisions of the editing engine as plain functions of plain values: what kind a field is, what
// leaving a formatted field or a table cell writes, where a key moves the current cell, which question
// a row command asks and in what mode it works, whether a cell of a block counts as filled, and how a
// block of cells is written to and read from the clipboard's text. The engine asks, shows and changes
// the controls; these functions only decide, so each rule is tested with a table of cases.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace editor::engine {

// The kind of a field, from the word of the definition tables. One place turns the word into a kind,
// so that the words can give way to a typed kind without touching the callers.
enum class FieldKind {
    Text, // "Текст", "ТекстДата", "ИсправитьОКАТО", "Исправить", "Шрифт", "Цвет"
    HiddenText, // "ТекстН"
    Browse,     // "Обзор"
    Combo,      // "Комбо"
    Check,      // "ГалочкаДа", "ГалочкаНет"
    Date,       // "Дата", "Время"
    Table,      // "Таблица"
    Calculated, // "Расчет"
    Caption,    // "Надпись"
    Separator,  // "Разделитель"
    Other,
};
FieldKind ClassifyFieldKind(const QString& word);

// The text a one-line field is left with after its text was cleaned, by its number format: "" none
// (unchanged), "-1" decimal point only, "-2" whole numbers, any other text the decimals of the pattern
// "0." followed by it. A comma always becomes a point; "" and "-" stay as they are.
QString FormatFieldNumber(const QString& cleanedText, const QString& format);

// The text a table cell is normalised to when a cell of its grid is left: by the column's number format
// as above (a cell whose value is 0 only gets its decimal point), then a cell of dashes and blanks
// only becomes "-". Every other cell keeps its text.
QString NormaliseCellText(const QString& text, const QString& format);

// The format that rounds as a window whose numbers always get two decimals: "", "-1" and "-2" as they
// are, every other pattern two decimals.
QString TwoDecimalsFormat(const QString& format);

// Whole-number text of a number in fixed notation with a given count of decimals, "." as point.
QString FixedDecimals(double value, int decimals);

// A move of the current cell decided by a key.
struct CellMove {
    enum Kind { None, MoveTo, AppendRow } kind = None;
    int row = 0, col = 0;
    bool operator==(const CellMove&) const = default;
};
// Enter in a grid or an in-cell editor: the next column, column 1 of the next row from the last column,
// a new row from the last cell.
CellMove EnterMove(int row, int col, int rows, int cols);
// Shift, Ctrl or Alt pressed alone (on the way to Shift+Tab, Ctrl+C, ...): a key that types nothing.
inline bool IsModifierKey(int key) {
    return key == 16 || key == 17 || key == 18;
}
// Tab or Shift+Tab without Ctrl or Alt: the key that walks the fields and the cells of a table.
inline bool IsTabKey(int key, int shift) {
    return key == 9 && (shift & (2 | 4)) == 0;
}
// Right arrow at the end of an editor's text: as Enter, but nothing from the last cell.
CellMove RightMove(int row, int col, int rows, int cols);
// Left arrow at the start of an editor's text: the previous column, the last column of the row above
// from column 1, nothing from the first data cell.
CellMove LeftMove(int row, int col, int rows, int cols, int fixedRows);
CellMove UpMove(int row, int col, int fixedRows);
CellMove DownMove(int row, int col, int rows);
// Tab or Enter in a picture combo or the related-rows combo: the next column, else column 1 of the next
// row; in the last row column 1 of that same row. Never a new row.
CellMove ComboNextMove(int row, int col, int rows, int cols);

// A grid's selection with its corners in order.
struct Block {
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    int RowCount() const { return r2 - r1 + 1; }
    int ColCount() const { return c2 - c1 + 1; }
    bool SingleCell() const { return r1 == r2 && c1 == c2; }
    // Spans every data column of a grid of cols columns (column 0 included in cols).
    bool FullWidth(int cols) const { return cols == ColCount() + 1; }
};
Block OrderedBlock(int row, int col, int rowSel, int colSel);

// The questions of the insert and delete commands.
enum class RowQuestion { One, Whole, Block };
QString RowQuestionText(RowQuestion question, bool insert, bool oneRow);
// The buttons of a question (message box style without the icon).
int RowQuestionButtons(RowQuestion question);
// Which questions a block asks, in order: One for a single cell, then Whole for a full-width block (its
// answer replaces the first); Block when neither applies.
std::vector<RowQuestion> RowQuestionsFor(const Block& block, int cols);
// The mode an answer chooses.
enum class RowMode { Rows, Cells, Cancel };
RowMode ModeOfAnswer(int answer);
extern const QString kClearQuestion;

// Whether a cell of a block to be deleted holds a value: what is left of it without regard to case, once
// every "НЕТ" and "ЧЕРНЫЙ" (the words that stand for "no style") is removed, is more than blanks.
bool CellCountsAsFilled(const QString& text);

// The clipboard's text of a block: cells of a row joined by TAB, rows joined by CR LF, nothing after
// the last cell or row.
QString BlockText(const Block& block, const std::function<QString(int row, int col)>& cell);

// A text read as a block: lines at every line end (CR LF, or LF or CR alone, as other programs
// write them), cells at every TAB. One line end at the end of the text ends the last line and adds no
// empty line. columns is the cell count of the first line.
struct TextBlock {
    std::vector<QStringList> lines;
    int columns = 0;
    int LineCount() const { return static_cast<int>(lines.size()); }
};
TextBlock ParseBlockText(const QString& text);
// A cell's text as it is written into the grid, as the cell's one-line editor takes it (OneLine): a line break
// within it that ends no row (a word processor's line break in a table cell, a line separator, ...) a blank, none
// kept at its ends.
QString PastedCellText(const QString& cell);

// The most characters a length rule of the definition tables allows ("2000"; "11=", exactly 11, allows
// 11 too): 0 when it sets no limit.
int LengthLimit(const QString& rule);
// The refusal of a paste that does not fit: where ("Поле \"...\"", or "Столбец \"...\" таблицы \"...\"")
// holds at most limit characters; the pasted text has length characters, excess of them without room.
QString TooLongPasteText(const QString& where, int limit, qsizetype length, qsizetype excess);
// The same for a block of cells: count of its values do not fit the column named, the longest of them
// has longest characters.
QString TooLongBlockText(const QString& where, int limit, qsizetype count, qsizetype longest);

// How a block of c columns and l lines fills a selection of w columns and h rows: the repetitions
// across and down (a selection larger than the block takes it as often as it fits whole), and whether
// the selection is smaller than the block in some direction.
struct PasteFit {
    int across = 1, down = 1;
    bool smaller = false;
};
PasteFit FitBlock(int w, int h, int c, int l);

} // namespace editor::engine
