/*
 * Holds the table editor's pure rules, which keep no engine state. They cover reading field-type
 * words, formatting number texts by a format string, and where keys move the current cell. Others
 * order a selection block and build the insert and delete questions, including their buttons and
 * the order they are asked in. Their answer becomes a RowMode, and the row commands act on that
 * mode. The rest convert blocks to and from tab-separated text and check pasted lengths.
 */
#include "editor/engine/edit_rules.h"

#include "platform/clipboard.h"
#include "platform/prompter.h"
#include "platform/runtime.h"
#include "startup/text_routines.h"

#include <cmath>

namespace editor::engine {

FieldKind ClassifyFieldKind(const QString& word) {
    // Matching is exact, except for the table word, which is compared in upper case. Any unknown
    // word gives Other.
    static const QStringList text{"Текст", "ТекстДата", "ИсправитьОКАТО", "Исправить", "Шрифт", "Цвет"};
    if (text.contains(word)) return FieldKind::Text;
    if (word == QStringLiteral("ТекстН")) return FieldKind::HiddenText;
    if (word == QStringLiteral("Обзор")) return FieldKind::Browse;
    if (word == QStringLiteral("Комбо")) return FieldKind::Combo;
    if (word == QStringLiteral("ГалочкаДа") || word == QStringLiteral("ГалочкаНет")) return FieldKind::Check;
    if (word == QStringLiteral("Дата") || word == QStringLiteral("Время")) return FieldKind::Date;
    if (word.toUpper() == QStringLiteral("ТАБЛИЦА")) return FieldKind::Table;
    if (word == QStringLiteral("Расчет")) return FieldKind::Calculated;
    if (word == QStringLiteral("Надпись")) return FieldKind::Caption;
    if (word == QStringLiteral("Разделитель")) return FieldKind::Separator;
    return FieldKind::Other;
}

QString FixedDecimals(double value, int decimals) {
    // The decimals count is clamped to 0..15.
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    QString text = QString::number(value, 'f', decimals);
    // A negative value that rounds to zero is written without its sign.
    if (text.startsWith(QLatin1Char('-')) &&
        QString(text).remove(QLatin1Char('-')).remove(QLatin1Char('.')).remove(QLatin1Char('0')).isEmpty())
        text.remove(0, 1);
    return text;
}

namespace {
// The value of a number text by its format, "," already turned into ".".
QString ByFormat(const QString& text, double value, const QString& format) {
    // "-1" keeps the text as it stands. "-2" rounds the standard number text to a whole number.
    // For any other format, its length is the decimals count, so "000" gives 3 decimals.
    if (format == QStringLiteral("-1")) return text;
    if (format == QStringLiteral("-2")) {
        QString standard = startup::NumberText(value);
        return startup::RoundToWhole(standard);
    }
    return FixedDecimals(value, static_cast<int>(format.size()));
}
} // namespace

QString FormatFieldNumber(const QString& cleanedText, const QString& format) {
    // An empty format returns the text untouched, commas included. An empty text or a lone "-" is
    // returned after only the comma swap.
    if (format.isEmpty()) return cleanedText;
    QString text = cleanedText;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.isEmpty() || text == QStringLiteral("-")) return text;
    // Example: "1,5" with format "00" becomes "1.5", then 1.5, then "1.50".
    text = ByFormat(text, startup::LeadingNumber(text), format);
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

QString TwoDecimalsFormat(const QString& format) {
    // The empty, "-1" and "-2" formats are kept as they are. Any other format becomes two
    // decimals.
    if (format.isEmpty() || format == QStringLiteral("-1") || format == QStringLiteral("-2")) return format;
    return QStringLiteral("00");
}

QString NormaliseCellText(const QString& text, const QString& format) {
    QString t = text;
    if (!format.isEmpty() && !t.isEmpty() && t != QStringLiteral("-")) {
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        const double value = startup::LeadingNumber(t);
        // Unlike FormatFieldNumber, a leading value of 0 leaves the text unformatted apart from
        // the comma swap.
        if (value != 0) t = ByFormat(t, value, format);
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    QString copy = t;
    // A text that cleans down to "-" becomes a lone "-".
    if (startup::CleanText(copy, false) == QStringLiteral("-")) return QStringLiteral("-");
    return t;
}

CellMove EnterMove(int row, int col, int rows, int cols) {
    // From the last column the move goes to column 1 of the next row. In the last cell of the grid
    // the move is AppendRow to row Rows, the row that appending creates. Example: Rows=5, Cols=4,
    // at (4,3) gives AppendRow(5,1).
    if (col == cols - 1 && row == rows - 1) return {CellMove::AppendRow, rows, 1};
    if (col == cols - 1) return {CellMove::MoveTo, row + 1, 1};
    return {CellMove::MoveTo, row, col + 1};
}

CellMove RightMove(int row, int col, int rows, int cols) {
    // Same as EnterMove, except the last cell gives a default CellMove instead of appending.
    if (col == cols - 1 && row == rows - 1) return {};
    return EnterMove(row, col, rows, cols);
}

CellMove LeftMove(int row, int col, int rows, int cols, int fixedRows) {
    (void)rows;
    if (row <= fixedRows && col <= 1) return {};
    // From column 1 the move wraps to the last column of the previous row. The first data cell
    // gives a default CellMove.
    if (col <= 1) return {CellMove::MoveTo, row - 1, cols - 1};
    return {CellMove::MoveTo, row, col - 1};
}

CellMove UpMove(int row, int col, int fixedRows) {
    if (row > fixedRows) return {CellMove::MoveTo, row - 1, col};
    return {};
}

CellMove DownMove(int row, int col, int rows) {
    if (row < rows - 1) return {CellMove::MoveTo, row + 1, col};
    return {};
}

CellMove ComboNextMove(int row, int col, int rows, int cols) {
    if (col < cols - 1) return {CellMove::MoveTo, row, col + 1};
    if (row < rows - 1) return {CellMove::MoveTo, row + 1, 1};
    // From the last cell of the grid the move wraps back to column 1 of the same row.
    return {CellMove::MoveTo, row, 1};
}

Block OrderedBlock(int row, int col, int rowSel, int colSel) {
    Block b{row, col, rowSel, colSel};
    // The anchor and the selection end can come in any order. Example: (5,3,2,1) becomes rows 2..5
    // and columns 1..3.
    if (b.r1 > b.r2) std::swap(b.r1, b.r2);
    if (b.c1 > b.c2) std::swap(b.c1, b.c2);
    return b;
}

const QString kClearQuestion = QStringLiteral("Очистить выделенные ячейки?");

QString RowQuestionText(RowQuestion question, bool insert, bool oneRow) {
    switch (question) {
    case RowQuestion::One:
        return insert ? QStringLiteral("Вставить одну строку - нажмите \"Да\", вставить одну ячейку со сдвигом вниз "
                                       "содержимого столбца - нажмите \"Нет\", не выполнять вставку - нажмите "
                                       "\"Отмена\"?")
                      : QStringLiteral("Удалить одну строку - нажмите \"Да\", удалить одну ячейку со сдвигом вверх "
                                       "содержимого столбца - нажмите \"Нет\", не выполнять удаление - нажмите "
                                       "\"Отмена\"?");
    case RowQuestion::Whole:
        // oneRow picks the singular or plural word for the row.
        return (insert ? QStringLiteral("Вставить ") : QStringLiteral("Удалить ")) +
               (oneRow ? QStringLiteral("строку") : QStringLiteral("строки")) +
               (insert ? QStringLiteral(" - нажмите \"Ok\", не выполнять вставку - нажмите \"Отмена\"?")
                       : QStringLiteral(" - нажмите \"Ok\", не выполнять удаление - нажмите \"Отмена\"?"));
    case RowQuestion::Block:
        return insert ? QStringLiteral("Вставить строки - нажмите \"Да\", вставить ячейки (блок) со сдвигом вниз "
                                       "содержимого столбцов - нажмите \"Нет\", не выполнять вставку - нажмите "
                                       "\"Отмена\"?")
                      : QStringLiteral("Удалить строки - нажмите \"Да\", удалить ячейки (блок) со сдвигом вверх "
                                       "содержимого столбцов - нажмите \"Нет\", не выполнять удаление - нажмите "
                                       "\"Отмена\"?");
    }
    return {};
}

int RowQuestionButtons(RowQuestion question) {
    // Whole gets OK/Cancel buttons, and ModeOfAnswer treats OK like Yes.
    return question == RowQuestion::Whole ? platform::vbOKCancel : platform::vbYesNoCancel;
}

std::vector<RowQuestion> RowQuestionsFor(const Block& block, int cols) {
    std::vector<RowQuestion> asked;
    // Both One and Whole can be asked. Block is asked only when neither applies, and AskRowMode
    // keeps only the last answer.
    if (block.SingleCell()) asked.push_back(RowQuestion::One);
    if (block.FullWidth(cols)) asked.push_back(RowQuestion::Whole);
    if (asked.empty()) asked.push_back(RowQuestion::Block);
    return asked;
}

RowMode ModeOfAnswer(int answer) {
    if (answer == platform::vbYes || answer == platform::vbOK) return RowMode::Rows;
    if (answer == platform::vbNo) return RowMode::Cells;
    // Cancel, and any other answer, gives Cancel.
    return RowMode::Cancel;
}

bool CellCountsAsFilled(const QString& text) {
    QString value = text.toUpper();
    // Both words are removed wherever they occur in the upper-cased text. A cell holding only
    // these words and spaces counts as empty.
    value.remove(QStringLiteral("ЧЕРНЫЙ"));
    value.remove(QStringLiteral("НЕТ"));
    return !value.trimmed().isEmpty();
}

QString BlockText(const Block& block, const std::function<QString(int row, int col)>& cell) {
    QString text;
    for (int r = block.r1; r <= block.r2; ++r) {
        // Rows are joined by CRLF and cells by tabs, with no trailing line break.
        if (r > block.r1) text += QStringLiteral("\r\n");
        for (int c = block.c1; c <= block.c2; ++c) {
            if (c > block.c1) text += QLatin1Char('\t');
            text += cell(r, c);
        }
    }
    return text;
}

TextBlock ParseBlockText(const QString& text) {
    TextBlock block;
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // One trailing line break is dropped so it does not add an empty row. An empty text still
    // gives one line with one empty cell.
    if (normal.endsWith(QLatin1Char('\n'))) normal.chop(1);
    const QStringList lines = normal.split(QLatin1Char('\n'));
    block.lines.reserve(lines.size());
    for (const QString& line : lines) block.lines.push_back(line.split(QLatin1Char('\t')));
    // The column count is taken from the first line only.
    block.columns = block.lines.empty() ? 0 : static_cast<int>(block.lines.front().size());
    return block;
}

QString PastedCellText(const QString& cell) {
    return platform::OneLine(cell);
}

int LengthLimit(const QString& rule) {
    const double n = platform::Val(rule.trimmed());
    // A value outside 1..2147483647, or one that does not parse, gives 0.
    return n >= 1 && n <= 2147483647.0 ? static_cast<int>(n) : 0;
}

namespace {
// "не более N символов" with the word as the count asks for it.
QString AtMost(int limit) {
    // A limit ending in 1 but not 11 takes the first word form. Example: 21 takes it, 11 does not.
    const bool one = limit % 10 == 1 && limit % 100 != 11;
    return QStringLiteral("не более %1 ").arg(limit) + (one ? QStringLiteral("символа") : QStringLiteral("символов"));
}
} // namespace

QString TooLongPasteText(const QString& where, int limit, qsizetype length, qsizetype excess) {
    // The length and the excess are placed into the message as given.
    return where + QStringLiteral(" вмещает ") + AtMost(limit) +
           QStringLiteral(". Во вставляемом тексте символов: %1, из них не помещаются: %2. Вставка не выполнена, "
                          "ничего не изменено.")
               .arg(length)
               .arg(excess);
}

QString TooLongBlockText(const QString& where, int limit, qsizetype count, qsizetype longest) {
    return where + QStringLiteral(" вмещает ") + AtMost(limit) +
           QStringLiteral(". Значений вставляемого блока, которые в него не помещаются: %1 (в самом длинном "
                          "символов: %2). Вставка не выполнена, ничего не изменено.")
               .arg(count)
               .arg(longest);
}

PasteFit FitBlock(int w, int h, int c, int l) {
    PasteFit fit;
    // across is w/c by integer division when c>0 and w>c, otherwise 1. Example: w=7, c=3 gives 2.
    // down follows the same rule for h and l.
    fit.across = (c > 0 && w > c) ? w / c : 1;
    fit.down = (l > 0 && h > l) ? h / l : 1;
    fit.smaller = w < c || h < l;
    return fit;
}

} // namespace editor::engine
