// The editing engine over a small window of its own, once with the main editor's policy and once with the
// second editor's: the behaviour both share runs for both policies, the second editor's differences and
// the mended faults each have their cases. The table "Табл" has a number column, a file-name column, a
// sub-document print column, a date column and the hidden column that holds each row's fragment.
#include "subdoc/subdoc_editing.h"

#include "editor/definitions.h"
#include "controls/fields/button.h"
#include "controls/fields/combobox.h"
#include "controls/control_array.h"
#include "controls/grid/flexgrid.h"
#include "controls/form.h"
#include "controls/fields/frame.h"
#include "controls/fields/imagecombo.h"
#include "controls/fields/imagelist.h"
#include "platform/prompter.h"
#include "controls/fields/textbox.h"
#include "startup/colours.h"
#include "support/fresh_env.h"
#include "support/scripted_prompter.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using editor::engine::EditEngine;
using editor::engine::EditPolicy;

namespace {

// Field rows of the bench. They are also the element ids and ControlArray indexes of their
// controls, so kGridRow is both the table's field row and its grid index.
constexpr int kTextRow = 0, kPrintRow = 1, kCompositeRow = 2, kGridRow = 3, kComboRow = 4, kCheckRow = 5;

// The definitions of the bench: six fields and the five columns of one table.
void FillDefinitions(editor::Definitions& d) {
    // key, kind, red flag, list and number format of one field.
    struct Field {
        const char *key, *kind, *red, *list, *format;
    };
    const Field fields[] = {{"Имя", "Текст", "", "", "0"},
                            {"Документ", "Текст", "1", "", ""},
                            {"ДокументXML", "Исправить", "1", "Документ", ""},
                            {"Табл", "Таблица", "", "", ""},
                            {"Вид", "Комбо", "", "dList", ""},
                            {"Признак", "ГалочкаДа", "", "", ""}};
    // Each field pushes exactly one entry into every parallel vector. The engine indexes all of
    // them by field row, so a missing push would shift every later field.
    for (const Field& f : fields) {
        d.sR.push_back("Раздел");
        d.sI.push_back(QString::fromUtf8(f.key));
        d.sC.push_back(QString::fromUtf8(f.key));
        d.sh.push_back({});
        d.sE.push_back(QString::fromUtf8(f.kind));
        d.iH.push_back("1");
        d.iHr.push_back("1");
        d.iHt.push_back("1");
        d.iCc.push_back({});
        d.red.push_back(QString::fromUtf8(f.red));
        d.sXML.push_back({});
        d.sXMLO.push_back({});
        d.kolSimv.push_back({});
        d.idCS.push_back(QString::fromUtf8(f.list));
        d.sOkr.push_back(QString::fromUtf8(f.format));
    }
    struct Column {
        const char *key, *caption, *width, *kind, *format, *list;
    };
    // NotXML_Doc is the print column (kind "20", list "Document"). DocXML has width 0 and names
    // NotXML_Doc as its list, which makes it the hidden column holding that print column's
    // fragment. Дата has kind "30" and is taken as the date column.
    const Column columns[] = {{"Число", "Число", "20", "", "000", ""},
                              {"Файл", "Имя файла", "20", "", "", ""},
                              {"NotXML_Doc", "Документ", "30", "20", "", "Document"},
                              {"Дата", "Дата", "20", "30", "", ""},
                              {"DocXML", "XML", "0", "", "", "NotXML_Doc"}};
    // As for the fields, each column fills every parallel vector once so the column index stays
    // the same across them.
    for (const Column& c : columns) {
        d.sZt.push_back("Раздел");
        d.sRt.push_back("Табл");
        d.sIt.push_back(QString::fromUtf8(c.key));
        d.sCt.push_back(QString::fromUtf8(c.caption));
        d.iWt.push_back(QString::fromUtf8(c.width));
        d.iWtStart.push_back(QString::fromUtf8(c.width));
        d.ICm.push_back(QString::fromUtf8(c.kind));
        d.iNm.push_back(QString::fromUtf8(c.format));
        d.kolSimvT.push_back({});
        d.idCST.push_back(QString::fromUtf8(c.list));
        d.sXMLT.push_back({});
        d.sXMLOT.push_back({});
    }
    // ParseTypes runs after all vectors are filled. Then only the table's field row gets a first
    // column index, 0, and every other field has -1.
    d.ParseTypes();
    d.iIt.assign(d.sI.size(), -1);
    d.iIt[kGridRow] = 0;
}

// A form holding the controls the engine works on, the three flags it writes through EditFlags,
// and counters that the hooks increase so tests can see what the engine called.
struct Bench : platform::Form {
    platform::Frame Frame1{"Frame1"};
    platform::TextBox txtEdit{"txtEdit"};
    platform::ComboBox CmU2{"CmU2"};
    platform::ControlArray<platform::ComboBox> CmT{"CmT"};
    platform::ControlArray<platform::ImageCombo> ICm1{"ICm1"};
    platform::ControlArray<platform::ImageList> ImageToch{"ImageToch"};
    platform::ControlArray<platform::TextBox> Text1{"Text1"};
    platform::ControlArray<platform::FlexGrid> FG1{"FG1"};
    platform::ControlArray<platform::ComboBox> Cm1{"Cm1"};
    platform::ControlArray<platform::CheckBox> Ch1{"Ch1"};
    editor::Definitions defs;
    // The engine holds these through EditFlags and writes them back, so tests read noSave as
    // "modified" and busy to check it is left as found.
    bool loading = false, busy = false, noSave = false;
    // captions, editCommands and rules count calls to the caption, edit-command and check-box-rule
    // hooks.
    int captions = 0, editCommands = 0, rules = 0;
    QString status;
    std::unique_ptr<EditEngine> engine;

    platform::FlexGrid& Grid() { return *FG1.at(kGridRow); }

    explicit Bench(const EditPolicy& policy) : platform::Form("frmBench") {
        FillDefinitions(defs);
        Move(0, 0, 12000, 8000);
        Frame1.SetContainer(this);
        Frame1.Move(0, 0, 11800, 7800);
        for (platform::Control* c : std::initializer_list<platform::Control*>{&txtEdit, &CmU2})
            c->SetContainer(&Frame1);
        for (auto* t : {&Text1.Template(), static_cast<platform::TextBox*>(nullptr)})
            if (t) t->SetContainer(&Frame1);
        FG1.Template().SetContainer(&Frame1);
        Cm1.Template().SetContainer(&Frame1);
        Ch1.Template().SetContainer(&Frame1);
        // Only the print and composite boxes are loaded, at their field rows, so their indexes
        // match the ids the element hook returns.
        for (int i : {kPrintRow, kCompositeRow}) Text1.Load(i);
        // The grid has a row-number column 0 and five data columns whose captions come from the
        // column definitions. Column 5 gets width 0, so the fragment column stays hidden.
        platform::FlexGrid* g = FG1.Load(kGridRow);
        g->Move(100, 100, 10000, 3000);
        g->SetCols(6);
        g->SetRows(2);
        for (int c = 1; c < 6; ++c) {
            g->SetTextMatrix(0, c, defs.sCt[c - 1]);
            g->SetColWidth(c, c == 5 ? 0 : 1500);
        }
        g->SetVisible(true);
        Cm1.Load(kComboRow);
        Ch1.Load(kCheckRow);
        editor::engine::EditContext context{
            *this, Frame1, txtEdit, CmU2, CmT, ICm1, ImageToch, defs, editor::engine::EditFlags(loading, busy, noSave)};
        editor::engine::EditHooks hooks;
        // Maps an element id to its control. id % 1000 gives the field row, so ids of other
        // instances that share a row reach the same kind of control. Any part other than 0, and a
        // negative id, give none.
        hooks.element = [this](int id, int part) -> platform::Control* {
            if (part != 0 || id < 0) return nullptr;
            switch (id % 1000) {
            case kTextRow:
            case kPrintRow:
            case kCompositeRow:
                return Text1.at(id);
            case kGridRow:
                return FG1.at(id);
            case kComboRow:
                return Cm1.at(id);
            case kCheckRow:
                return Ch1.at(id);
            }
            return nullptr;
        };
        // Any control whose name starts with FG counts as the table.
        hooks.elementId = [](const platform::Control* c) { return c && c->Name.startsWith("FG") ? kGridRow : -1; };
        hooks.caption = [this] { ++captions; };
        hooks.status = [this](const QString& text) { status = text; };
        hooks.editCommand = [this] { ++editCommands; };
        hooks.checkBoxRule = [this](int) { ++rules; };
        hooks.firstColumnRow = [](const QString& key) { return key == QStringLiteral("Табл") ? 0 : -1; };
        hooks.marksSubDocumentColumns = [](int row) { return row == kGridRow; };
        // The engine is made before the events are wired. Each lambda holds the engine by
        // reference, so it stays valid only while the bench owns the engine.
        engine = std::make_unique<EditEngine>(context, std::move(hooks), policy);
        EditEngine& e = *engine;
        FG1.EnterCell = [&e](int i) { e.FG_EnterCell(i); };
        FG1.LeaveCell = [&e](int i) { e.FG_LeaveCell(i); };
        FG1.RowColChange = [&e](int i) { e.FG_RowColChange(i); };
        FG1.SelChange = [&e](int i) { e.FG_SelChange(i); };
        FG1.KeyDown = [&e](int i, int& code, int& shift) { e.FG_KeyDown(i, code, shift); };
        Text1.Change = [&e](int i) { e.Text_Change(i); };
        Text1.KeyDown = [&e](int i, int& code, int& shift) { e.Text_KeyDown(i, code, shift); };
        Text1.LostFocus = [&e](int i) { e.Text_LostFocus(i); };
        Cm1.Change = [&e](int i) { e.Cm_Change(i); };
        Cm1.LostFocus = [&e](int i) { e.Cm_LostFocus(i); };
        Ch1.Click = [&e](int i) { e.Ch_Click(i); };
        txtEdit.Change = [&e] { e.txtEdit_Change(); };
        txtEdit.KeyDown = [&e](int& code, int& shift) { e.txtEdit_KeyDown(code, shift); };
    }

    // Fills the table with rows of texts without counting as an edit.
    void Fill(const std::vector<QStringList>& rows) {
        busy = true;
        platform::FlexGrid& g = Grid();
        g.SetRows(static_cast<int>(rows.size()) + 1);
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c) g.SetTextMatrix(static_cast<int>(r) + 1, c + 1, rows[r][c]);
        busy = false;
        noSave = false;
    }
    // Sets the current cell (r1,c1) and the selection's far corner (r2,c2) with busy held, as Fill
    // does.
    void Select(int r1, int c1, int r2, int c2) {
        busy = true;
        Grid().SetRow(r1);
        Grid().SetCol(c1);
        Grid().SetRowSel(r2);
        Grid().SetColSel(c2);
        busy = false;
    }
    // Reads one column over the data rows, from row 1 to the last.
    QStringList Column(int col) {
        QStringList out;
        for (int r = 1; r < Grid().Rows(); ++r) out << Grid().TextMatrix(r, col);
        return out;
    }
    // Shows the bench offscreen with the grid focused.
    bool ShowWithGridFocused() {
        Show();
        QWidget* w = View();
        if (!w) return false;
        w->activateWindow();
        QApplication::setActiveWindow(w);
        if (!QTest::qWaitForWindowActive(w)) return false;
        Grid().SetFocus();
        QApplication::processEvents();
        return ActiveControl() == &Grid();
    }
};

enum class Policy { Main, Second };
// The main editor runs with a default policy and the second editor with the sub-document policy.
EditPolicy PolicyOf(Policy p) {
    return p == Policy::Main ? EditPolicy{} : subdoc::SubdocEditPolicy();
}

class EngineBench : public testsupport::FreshEnvironment {
protected:
    void Make(Policy p) { bench = std::make_unique<Bench>(PolicyOf(p)); }
    // The bench, and with it the engine and its controls, is destroyed before the environment is
    // torn down.
    void TearDown() override {
        bench.reset();
        testsupport::FreshEnvironment::TearDown();
    }
    testsupport::ScopedPrompter prompts;
    std::unique_ptr<Bench> bench;
};

// ---- behaviour both editors share, once per policy ----

class Shared : public EngineBench, public ::testing::WithParamInterface<Policy> {
protected:
    // Each parameterised case builds its bench with the policy of its parameter.
    void SetUp() override {
        EngineBench::SetUp();
        Make(GetParam());
    }
};

// FGIndex is set by hand because no grid event ran to set it. Leaving the cell turns the "- -" in
// the number column into a single dash, and the file-name column keeps its double blank. busy
// comes back false.
TEST_P(Shared, LeavingACellRoundsTheWholeNumbersColumnAndTurnsDashesIntoOneDash) {
    bench->Fill({{"3,5", "a  b", "", "", ""}, {"- -", "", "", "", ""}});
    bench->Select(1, 2, 1, 2);
    bench->engine->FGIndex = kGridRow;
    bench->engine->FG_LeaveCell(kGridRow);
    EXPECT_EQ(bench->Grid().TextMatrix(2, 1), QStringLiteral("-"));
    EXPECT_EQ(bench->Grid().TextMatrix(1, 2), QStringLiteral("a  b")) << "a file-name column keeps its text";
    EXPECT_FALSE(bench->busy);
}

// Answering No to the whole-row question deletes only the selected cell. The print column moves
// up, and its fragment column moves with it, while column 2 stays.
TEST_P(Shared, ABlockCellsDeletionMovesThePrintColumnAndItsFragmentTogether) {
    ASSERT_TRUE(bench->ShowWithGridFocused());
    bench->Fill({{"", "1", "док 1", "", "<a/>"}, {"", "2", "док 2", "", "<b/>"}, {"", "3", "док 3", "", "<c/>"}});
    bench->Select(1, 3, 1, 3);
    prompts->ExpectMsgBox(platform::vbNo, "Удалить одну строку");
    EXPECT_TRUE(bench->engine->DeleteRows(false));
    EXPECT_EQ(bench->Column(3), (QStringList{"док 2", "док 3", ""}));
    EXPECT_EQ(bench->Column(5), (QStringList{"<b/>", "<c/>", ""})) << "the fragment follows its print text";
    EXPECT_EQ(bench->Column(2), (QStringList{"1", "2", "3"}));
}

// Answering No inserts a single cell instead of a row. The print text and its fragment shift down
// together, and the last row's pair fills the added row.
TEST_P(Shared, ACellsInsertionMovesThePrintColumnAndItsFragmentTogether) {
    ASSERT_TRUE(bench->ShowWithGridFocused());
    bench->Fill({{"", "1", "док 1", "", "<a/>"}, {"", "2", "док 2", "", "<b/>"}});
    bench->Select(1, 3, 1, 3);
    prompts->ExpectMsgBox(platform::vbNo, "Вставить одну строку");
    bench->engine->InsertRows();
    EXPECT_EQ(bench->Column(3), (QStringList{"", "док 1", "док 2"}));
    EXPECT_EQ(bench->Column(5), (QStringList{"", "<a/>", "<b/>"}));
    EXPECT_EQ(bench->Column(2), (QStringList{"1", "2", ""}));
}

// Yes clears the selected block, marks the window modified and leaves busy as it was before the
// call.
TEST_P(Shared, ClearingABlockMarksTheDocumentModifiedAndGivesBusyBackAsFound) {
    ASSERT_TRUE(bench->ShowWithGridFocused());
    bench->Fill({{"1", "a", "", "", ""}, {"2", "b", "", "", ""}});
    bench->Select(1, 1, 2, 2);
    prompts->ExpectMsgBox(platform::vbYes, "Очистить выделенные ячейки?");
    EXPECT_TRUE(bench->engine->DeleteRows(true));
    EXPECT_EQ(bench->Column(1), (QStringList{"", ""}));
    EXPECT_TRUE(bench->noSave);
    EXPECT_FALSE(bench->busy);
}

// The block covers columns 2 to 3 of rows 1 and 2. Because column 3 is a print column, column 5 is
// cleared on the same rows, and the number column stays.
TEST_P(Shared, ClearingABlockWithThePrintColumnClearsItsFragmentToo) {
    ASSERT_TRUE(bench->ShowWithGridFocused());
    bench->Fill({{"1", "a", "док 1", "", "<a/>"}, {"2", "b", "док 2", "", "<b/>"}, {"3", "c", "док 3", "", "<c/>"}});
    bench->Select(1, 2, 2, 3);
    prompts->ExpectMsgBox(platform::vbYes, "Очистить выделенные ячейки?");
    EXPECT_TRUE(bench->engine->DeleteRows(true));
    EXPECT_EQ(bench->Column(3), (QStringList{"", "", "док 3"}));
    EXPECT_EQ(bench->Column(5), (QStringList{"", "", "<c/>"})) << "a fragment goes with its print text";
    EXPECT_EQ(bench->Column(1), (QStringList{"1", "2", "3"}));
}

// The four pasted values would reach the hidden column, so the third value is dropped and column 5
// keeps its fragment. Both questions are answered Yes, the widening one and the one about too few
// columns.
TEST_P(Shared, APastedBlockNeverLandsInTheHiddenFragmentColumn) {
    bench->Fill({{"", "", "", "", "<a/>"}});
    bench->Select(1, 3, 1, 3);
    prompts->ExpectMsgBox(platform::vbYes, "Расширить");
    prompts->ExpectMsgBox(platform::vbYes, "Не хватает столбцов");
    bench->engine->PasteClipboard(bench->Grid(), QStringLiteral("печать\tдата\tчужой\tещё"));
    EXPECT_EQ(bench->Grid().TextMatrix(1, 3), QStringLiteral("печать"));
    EXPECT_EQ(bench->Grid().TextMatrix(1, 4), QStringLiteral("дата"));
    EXPECT_EQ(bench->Grid().TextMatrix(1, 5), QStringLiteral("<a/>"));
}

// The selection runs into column 5. The value lands in columns 3 and 4, but the hidden fragment
// column is skipped.
TEST_P(Shared, AValuePastedIntoSelectedCellsNeverLandsInTheHiddenFragmentColumn) {
    bench->Fill({{"", "", "", "", "<a/>"}, {"", "", "", "", "<b/>"}});
    bench->Select(1, 3, 2, 5);
    prompts->ExpectMsgBox(platform::vbYes, "Вставить текст во все выделенные ячейки?");
    bench->engine->PasteValue(bench->Grid(), &bench->Grid(), QStringLiteral("знач"), false);
    EXPECT_EQ(bench->Column(3), (QStringList{"знач", "знач"}));
    EXPECT_EQ(bench->Column(4), (QStringList{"знач", "знач"}));
    EXPECT_EQ(bench->Column(5), (QStringList{"<a/>", "<b/>"}));
}

// A locked picture combo takes nothing and the status says so. Unlocked and without a view, it
// puts the value in front of its text. The text editor inserts at SelStart 1, which turns "ab"
// into "aзначb".
TEST_P(Shared, AValueThatNoCellEditorTakesIsSaidNotPasted) {
    bench->Fill({{"", "", "", "", ""}});
    bench->Select(1, 2, 1, 2);
    platform::ImageCombo* picture = bench->ICm1.Load(1);
    ASSERT_NE(picture, nullptr);
    // A locked picture combo takes nothing.
    picture->SetLocked(true);
    bench->engine->PasteValue(bench->Grid(), picture, QStringLiteral("знач"), false);
    EXPECT_EQ(bench->status, QStringLiteral("Вставка не выполнена."));
    EXPECT_EQ(bench->Grid().TextMatrix(1, 2), QString());
    EXPECT_EQ(picture->Text(), QString());
    // An open one takes it as its own paste: without a view, which has the caret, in front of its text.
    picture->SetLocked(false);
    picture->SetText(QStringLiteral("ab"));
    bench->engine->PasteValue(bench->Grid(), picture, QStringLiteral("знач"), false);
    EXPECT_EQ(bench->status, QStringLiteral("Вставка успешно выполнена."));
    EXPECT_EQ(picture->Text(), QStringLiteral("значab"));
    // The text editor takes it at its caret.
    bench->txtEdit.SetText(QStringLiteral("ab"));
    bench->txtEdit.SetSelStart(1);
    bench->engine->PasteValue(bench->Grid(), &bench->txtEdit, QStringLiteral("знач"), true);
    EXPECT_EQ(bench->status, QStringLiteral("Вставка успешно выполнена."));
    EXPECT_EQ(bench->txtEdit.Text(), QStringLiteral("aзначb"));
}

// Entering the date cell shows the date combo with the cell's text. On leaving, a valid date is
// written back and anything that does not parse as a date empties the cell.
TEST_P(Shared, ADateColumnKeepsAValidTypedDateAndDropsAnythingElse) {
    bench->Fill({{"", "", "", "01.02.2020", ""}});
    bench->Select(1, 4, 1, 4);
    bench->engine->FG_EnterCell(kGridRow);
    EXPECT_TRUE(bench->CmU2.Visible());
    EXPECT_EQ(bench->CmU2.Text(), QStringLiteral("01.02.2020"));
    bench->CmU2.SetText(QStringLiteral("15.03.2021"));
    bench->engine->FG_LeaveCell(kGridRow);
    EXPECT_EQ(bench->Grid().TextMatrix(1, 4), QStringLiteral("15.03.2021"));
    bench->engine->FG_EnterCell(kGridRow);
    bench->CmU2.SetText(QStringLiteral("не дата"));
    bench->engine->FG_LeaveCell(kGridRow);
    EXPECT_EQ(bench->Grid().TextMatrix(1, 4), QString());
}

// A sub-document cell locks the text editor. Delete asks first: No keeps the pair, while Yes
// clears the print cell and its fragment on this row only. Afterwards Esc, F5, Caps Lock and
// Ctrl+C (shift mask 2) run no edit command, but a letter runs it once.
TEST_P(Shared, DeleteInASubDocumentColumnClearsThePairOfTheRowAfterTheQuestion) {
    bench->Fill({{"1", "", "док", "", "<a/>"}, {"2", "", "док 2", "", "<b/>"}});
    bench->Select(1, 3, 1, 3);
    bench->engine->FG_EnterCell(kGridRow);
    ASSERT_TRUE(bench->txtEdit.Locked()) << "a sub-document cell is edited in the nested window only";
    prompts->ExpectMsgBox(platform::vbNo, "в данной строке");
    int key = platform::vbKeyDelete, shift = 0;
    bench->engine->txtEdit_KeyDown(key, shift);
    EXPECT_EQ(bench->Grid().TextMatrix(1, 5), QStringLiteral("<a/>"));
    prompts->ExpectMsgBox(platform::vbYes, "в данной строке");
    key = platform::vbKeyDelete;
    bench->engine->txtEdit_KeyDown(key, shift);
    EXPECT_EQ(bench->Grid().TextMatrix(1, 3), QString());
    EXPECT_EQ(bench->Grid().TextMatrix(1, 5), QString());
    EXPECT_EQ(bench->Grid().TextMatrix(1, 1), QStringLiteral("1"));
    EXPECT_EQ(bench->Grid().TextMatrix(2, 5), QStringLiteral("<b/>"));
    // Letters open the nested window; Esc, F5, Caps Lock and Ctrl with a letter do not.
    bench->engine->FG_EnterCell(kGridRow);
    for (auto [code, mask] : std::vector<std::pair<int, int>>{{27, 0}, {116, 0}, {20, 0}, {'C', 2}}) {
        int k = code, s = mask;
        bench->engine->txtEdit_KeyDown(k, s);
    }
    EXPECT_EQ(bench->editCommands, 0);
    key = 'A';
    bench->engine->txtEdit_KeyDown(key, shift);
    EXPECT_EQ(bench->editCommands, 1);
}

// The queued call stands for any event waiting in the queue. Each handler must return before the
// queue is processed, so ran stays 0 until processEvents runs. Enter in the grid moves from column
// 1 to 2. In the cell editor it moves on again and zeroes the key so it goes no further.
TEST_P(Shared, KeyHandlersLetNoPendingEventRunInsideThem) {
    bench->Fill({{"1", "a", "", "", ""}, {"2", "b", "", "", ""}});
    bench->Select(1, 1, 1, 1);
    bench->engine->FGIndex = kGridRow;
    // A call waiting in the queue, as a timer or a second key would be.
    int ran = 0;
    QMetaObject::invokeMethod(
        qApp, [&ran] { ++ran; }, Qt::QueuedConnection);
    int key = platform::vbKeyReturn, shift = 0;
    bench->engine->FG_KeyDown(kGridRow, key, shift);
    EXPECT_EQ(bench->Grid().Col(), 2) << "Enter in the grid moves to the next cell";
    EXPECT_EQ(ran, 0) << "the grid's key handler ran a pending event";
    key = platform::vbKeyReturn;
    bench->engine->txtEdit_KeyDown(key, shift);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(bench->Grid().Col(), 3) << "Enter in the cell editor moves to the next cell";
    EXPECT_EQ(ran, 0) << "the cell editor's key handler ran a pending event";
    key = 'A';
    bench->engine->txtEdit_KeyDown(key, shift);
    key = platform::vbKeyLeft;
    bench->engine->txtEdit_KeyDown(key, shift);
    EXPECT_EQ(ran, 0) << "the cell editor's key handler ran a pending event";
    platform::ComboBox* list = bench->CmT.Load(1);
    ASSERT_NE(list, nullptr);
    key = platform::vbKeyReturn;
    bench->engine->CmT_KeyDown(1, key, shift);
    EXPECT_EQ(ran, 0) << "the list editor's key handler ran a pending event";
    QApplication::processEvents();
    EXPECT_EQ(ran, 1) << "the call runs once the handlers are done";
}

// While its cell is current, the text editor writes each change into the grid and marks the
// window. Once the selection has moved, its text goes nowhere. Yes to the row question deletes the
// whole row, and this also marks the window.
TEST_P(Shared, EveryChangeOfACellByTheEditorOrARowCommandMarksTheWindow) {
    ASSERT_TRUE(bench->ShowWithGridFocused());
    bench->Fill({{"1", "a", "", "", ""}, {"2", "b", "", "", ""}});
    bench->Select(1, 2, 1, 2);
    bench->engine->FG_EnterCell(kGridRow);
    ASSERT_TRUE(bench->txtEdit.Visible());
    bench->noSave = false;
    bench->txtEdit.SetText(QStringLiteral("ab"));
    EXPECT_EQ(bench->Grid().TextMatrix(1, 2), QStringLiteral("ab"));
    EXPECT_TRUE(bench->noSave) << "typing into the cell that stays current";
    // The editor of a cell no longer current writes nowhere.
    bench->Select(2, 2, 2, 2);
    bench->txtEdit.SetText(QStringLiteral("чужое"));
    EXPECT_EQ(bench->Column(2), (QStringList{"ab", "b"}));
    bench->Grid().SetFocus();
    bench->noSave = false;
    prompts->ExpectMsgBox(platform::vbYes, "Удалить одну строку");
    EXPECT_TRUE(bench->engine->DeleteRows(false));
    EXPECT_EQ(bench->Column(2), QStringList{"ab"});
    EXPECT_TRUE(bench->noSave) << "a row deleted on the current row";
}

// With a column selected and the widening declined, only the top cell takes "a". "b" has no room
// and rows 2 and 3 keep their text. The trailing CRLF adds no row. Cancel aborts the paste with
// false and the status.
TEST_P(Shared, APastedBlockLeavesTheCellsItDoesNotCoverAndItsLastLineEndAddsNoRow) {
    bench->Fill({{"x1", "", "", "", ""}, {"x2", "", "", "", ""}, {"x3", "", "", "", ""}});
    bench->Select(1, 1, 3, 1);
    bench->noSave = false;
    prompts->ExpectMsgBox(platform::vbNo, "Расширить");
    EXPECT_TRUE(bench->engine->PasteClipboard(bench->Grid(), QStringLiteral("a\tb")));
    EXPECT_EQ(bench->Column(1), (QStringList{"a", "x2", "x3"}));
    EXPECT_TRUE(bench->noSave);
    bench->Select(3, 1, 3, 1);
    prompts->ExpectMsgBox(platform::vbYes, "Расширить");
    EXPECT_TRUE(bench->engine->PasteClipboard(bench->Grid(), QStringLiteral("k\tl\r\n")));
    EXPECT_EQ(bench->Grid().Rows(), 4);
    EXPECT_EQ(bench->Column(2), (QStringList{"", "", "l"}));
    bench->Select(1, 1, 1, 1);
    prompts->ExpectMsgBox(platform::vbCancel, "Расширить");
    EXPECT_FALSE(bench->engine->PasteClipboard(bench->Grid(), QStringLiteral("p\tq")));
    EXPECT_EQ(bench->status, QStringLiteral("Вставка не выполнена."));
}

// The name generator gives readable names for the two parameter values.
INSTANTIATE_TEST_SUITE_P(BothEditors, Shared, ::testing::Values(Policy::Main, Policy::Second),
                         [](const auto& info) { return info.param == Policy::Main ? "Main" : "Second"; });

// ---- what the second editor does differently ----

TEST_F(EngineBench, TheSecondEditorRoundsEveryPatternToTwoDecimalsTheMainEditorToThePattern) {
    for (Policy p : {Policy::Main, Policy::Second}) {
        Make(p);
        bench->Fill({{"3", "", "", "", ""}, {"3,146", "", "", "", ""}, {"abc", "", "", "", ""}});
        bench->engine->округлениеТаблиц(kGridRow);
        const QStringList expected =
            p == Policy::Main ? QStringList{"3.000", "3.146", "abc"} : QStringList{"3.00", "3.15", "abc"};
        EXPECT_EQ(bench->Column(1), expected);
    }
}

// A caption other than "Имя файла" keeps its double blank under the main policy but has it
// collapsed under the second one.
TEST_F(EngineBench, OnlyAFileNameCaptionKeepsItsTextInTheSecondEditor) {
    for (Policy p : {Policy::Main, Policy::Second}) {
        Make(p);
        bench->Fill({{"", "a  b", "", "", ""}});
        bench->Grid().SetTextMatrix(0, 2, QStringLiteral("Путь к файлу"));
        bench->Select(1, 2, 1, 2);
        bench->engine->FGIndex = kGridRow;
        bench->engine->FG_LeaveCell(kGridRow);
        EXPECT_EQ(bench->Grid().TextMatrix(1, 2), p == Policy::Main ? QStringLiteral("a  b") : QStringLiteral("a b"));
    }
}

// While loading, a field change and grid moves still mark the main editor modified, but not the
// second. Once loading ends, an edit marks both.
TEST_F(EngineBench, WhileTheSecondEditorLoadsNeitherFieldsNorGridMovesMarkItModified) {
    for (Policy p : {Policy::Main, Policy::Second}) {
        Make(p);
        bench->loading = true;
        bench->Text1.at(kPrintRow)->SetText(QStringLiteral("значение"));
        bench->Grid().SetRows(3);
        bench->Grid().SetRow(2);
        bench->Grid().SetColSel(2);
        bench->loading = false;
        EXPECT_EQ(bench->noSave, p == Policy::Main) << (p == Policy::Main ? "main" : "second");
        bench->noSave = false;
        bench->Text1.at(kPrintRow)->SetText(QStringLiteral("другое"));
        EXPECT_TRUE(bench->noSave);
    }
}

// Under the second policy, a change made while loading neither runs the rule hook nor marks the
// window. The same change after loading does both.
TEST_F(EngineBench, TheSecondEditorsCheckBoxRunsItsRuleOnlyOutsideLoading) {
    Make(Policy::Second);
    bench->loading = true;
    bench->Ch1.at(kCheckRow)->SetValue(1);
    EXPECT_EQ(bench->rules, 0);
    EXPECT_FALSE(bench->noSave);
    bench->loading = false;
    bench->Ch1.at(kCheckRow)->SetValue(0);
    EXPECT_EQ(bench->rules, 1);
    EXPECT_TRUE(bench->noSave);
}

// Both policies trim the text on leaving. Only the main policy then applies the field's format
// "0", which turns "3,14" into "3.1".
TEST_F(EngineBench, TheSecondEditorLeavesATextFieldCleanedButNotFormatted) {
    for (Policy p : {Policy::Main, Policy::Second}) {
        Make(p);
        platform::TextBox* box = bench->Text1.at(0);
        box->SetText(QStringLiteral("  3,14  "));
        bench->engine->Text_LostFocus(kTextRow);
        EXPECT_EQ(box->Text(), p == Policy::Main ? QStringLiteral("3.1") : QStringLiteral("3,14"));
    }
}

// A combo with a list keeps its text untouched, blanks included. A combo without a list is trimmed
// and cut to the length in its Tag, 5, so " abcdefg " becomes "abcde".
TEST_F(EngineBench, AComboWithAListKeepsItsTextInTheSecondEditorAndAFreeComboIsCut) {
    Make(Policy::Second);
    platform::ComboBox* combo = bench->Cm1.at(kComboRow);
    combo->SetText(QStringLiteral("  Найти...  "));
    bench->engine->Cm_LostFocus(kComboRow);
    EXPECT_EQ(combo->Text(), QStringLiteral("  Найти...  "));
    bench->defs.idCS[kComboRow].clear();
    combo->Tag = QStringLiteral("5");
    combo->SetText(QStringLiteral(" abcdefg "));
    bench->engine->Cm_LostFocus(kComboRow);
    EXPECT_EQ(combo->Text(), QStringLiteral("abcde"));
}

// For a locked composite field, Esc, F1, F12, Caps Lock and Ctrl+C open nothing. A and
// Ctrl+Shift+A (mask 3) each run the edit command. Delete and Backspace ask first, and on Yes
// clear the composite and the print field one row above it. Unlocked, keys run no command.
TEST_F(EngineBench, KeysOfALockedCompositeFieldOpenTheNestedWindowOrClearItWithItsPrintField) {
    Make(Policy::Second);
    platform::TextBox* composite = bench->Text1.at(kCompositeRow);
    platform::TextBox* print = bench->Text1.at(kPrintRow);
    composite->SetText(QStringLiteral("<Doc/>"));
    print->SetText(QStringLiteral("Документ 1"));
    composite->SetLocked(true);
    int shift = 0;
    for (int code : {27, 112, 123, 20}) {
        int k = code;
        bench->engine->Text_KeyDown(kCompositeRow, k, shift);
    }
    int k = 'C', ctrl = 2;
    bench->engine->Text_KeyDown(kCompositeRow, k, ctrl);
    EXPECT_EQ(bench->editCommands, 0);
    k = 'A';
    bench->engine->Text_KeyDown(kCompositeRow, k, shift);
    k = 'A';
    int ctrlShift = 3;
    bench->engine->Text_KeyDown(kCompositeRow, k, ctrlShift);
    EXPECT_EQ(bench->editCommands, 2);
    prompts->ExpectMsgBox(platform::vbNo, "в данном поле");
    k = platform::vbKeyDelete;
    bench->engine->Text_KeyDown(kCompositeRow, k, shift);
    EXPECT_EQ(composite->Text(), QStringLiteral("<Doc/>"));
    prompts->ExpectMsgBox(platform::vbYes, "в данном поле");
    k = platform::vbKeyBack;
    bench->engine->Text_KeyDown(kCompositeRow, k, shift);
    EXPECT_EQ(composite->Text(), QString());
    EXPECT_EQ(print->Text(), QString()) << "the field before holds the print text of this composite";
    // Unlocked, the field is an ordinary text box.
    composite->SetLocked(false);
    k = 'A';
    bench->engine->Text_KeyDown(kCompositeRow, k, shift);
    EXPECT_EQ(bench->editCommands, 2);
}

// Numbering writes the row numbers into column 0 and paints the print column on every row, but not
// the fragment column. The current cell and the caller's busy stay as they were, and the window is
// not marked modified.
TEST_F(EngineBench, NumberingMarksTheSubDocumentColumnWithoutMovingTheCurrentCell) {
    for (Policy p : {Policy::Main, Policy::Second}) {
        Make(p);
        bench->Fill({{"1", "", "д", "", ""}, {"2", "", "д", "", ""}});
        bench->Select(2, 1, 2, 1);
        bench->busy = true;
        bench->engine->ПронумероватьСтроки(bench->Grid());
        EXPECT_TRUE(bench->busy) << "a caller that holds Busy keeps it";
        bench->busy = false;
        EXPECT_EQ(bench->Grid().TextMatrix(2, 0), QStringLiteral("2"));
        EXPECT_EQ(bench->Grid().CellBackColor(1, 3), 0x80C0FF);
        EXPECT_EQ(bench->Grid().CellBackColor(2, 3), 0x80C0FF);
        EXPECT_NE(bench->Grid().CellBackColor(1, 5), 0x80C0FF);
        EXPECT_EQ(bench->Grid().Row(), 2);
        EXPECT_EQ(bench->Grid().Col(), 1);
        EXPECT_FALSE(bench->noSave);
    }
}

// The redefined columns make 2 and 4 a second print/fragment pair beside 3 and 5. Delete with Yes
// then clears both pairs on row 1, keeps the number and leaves row 2 alone.
TEST_F(EngineBench, DeleteInTheSecondEditorClearsEveryPairOfTheRow) {
    Make(Policy::Second);
    // Two pairs: the file column becomes a second print column and the date column its fragment.
    editor::Definitions& d = bench->defs;
    d.sIt[1] = QStringLiteral("NotXML_Map");
    d.ICm[1] = QStringLiteral("20");
    d.idCST[1] = QStringLiteral("Map");
    d.sIt[3] = QStringLiteral("MapXML");
    d.ICm[3].clear();
    d.idCST[3] = QStringLiteral("NotXML_Map");
    // The types are parsed again so that the changed column definitions take effect.
    d.ParseTypes();
    bench->Fill({{"1", "карта", "док", "<m/>", "<d/>"}, {"2", "карта 2", "док 2", "<n/>", "<e/>"}});
    bench->Select(1, 3, 1, 3);
    bench->engine->FG_EnterCell(kGridRow);
    prompts->ExpectMsgBox(platform::vbYes, "в данной строке");
    int key = platform::vbKeyDelete, shift = 0;
    bench->engine->txtEdit_KeyDown(key, shift);
    for (int c = 2; c <= 5; ++c) EXPECT_EQ(bench->Grid().TextMatrix(1, c), QString()) << "column " << c;
    EXPECT_EQ(bench->Grid().TextMatrix(1, 1), QStringLiteral("1"));
    EXPECT_EQ(bench->Grid().TextMatrix(2, 4), QStringLiteral("<n/>"));
    EXPECT_TRUE(bench->noSave);
}

// Numbering first marks the print column. A double click on the number column does nothing, while
// one on the marked cell runs the edit command.
TEST_F(EngineBench, ADoubleClickOpensTheNestedWindowOnlyOnAMarkedCell) {
    Make(Policy::Second);
    bench->Fill({{"1", "", "д", "", ""}});
    bench->engine->ПронумероватьСтроки(bench->Grid());
    bench->engine->FGIndex = kGridRow;
    bench->Select(1, 1, 1, 1);
    bench->engine->txtEdit_DblClick();
    EXPECT_EQ(bench->editCommands, 0);
    bench->Select(1, 3, 1, 3);
    bench->engine->txtEdit_DblClick();
    EXPECT_EQ(bench->editCommands, 1);
}

// Clearing leaves one empty data row numbered 1 and keeps the captions. busy is given back as
// found whether it was held or not, and the window is not marked modified.
TEST_F(EngineBench, ClearingATableLeavesOneEmptyNumberedRowAndBusyAsFound) {
    Make(Policy::Second);
    bench->Fill({{"1", "a", "", "", ""}, {"2", "b", "", "", ""}, {"3", "c", "", "", ""}});
    bench->Grid().SetTextMatrix(1, 0, QStringLiteral("x"));
    // Clears once with busy free and once with it held, since the call must leave either state as
    // it found it.
    for (bool held : {false, true}) {
        bench->busy = held;
        bench->engine->ОчиститьТаблицу(bench->Grid());
        EXPECT_EQ(bench->busy, held);
    }
    bench->busy = false;
    EXPECT_EQ(bench->Grid().Rows(), 2);
    EXPECT_EQ(bench->Column(1), QStringList{""});
    EXPECT_EQ(bench->Grid().TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(bench->Grid().TextMatrix(0, 2), QStringLiteral("Имя файла"));
    EXPECT_FALSE(bench->noSave);
}

// ---- the kinds of the second editor and the "KindPersonal" rule ----

TEST(SubdocKinds, EachKindTakesItsControl) {
    using subdoc::FieldControl;
    struct Case {
        const char *kind, *lines;
        FieldControl control;
    } cases[] = {{"Текст", "1", FieldControl::Text},         {"Текст", "3", FieldControl::MultiLineText},
                 {"ТекстН", "3", FieldControl::Text},        {"Выбор", "1", FieldControl::Text},
                 {"Пароль", "2", FieldControl::Text},        {"Исправить", "2", FieldControl::MultiLineText},
                 {"Комбо", "1", FieldControl::Combo},        {"Дата", "1", FieldControl::Date},
                 {"ГалочкаНет", "1", FieldControl::Check},   {"Таблица", "5", FieldControl::Grid},
                 {"Надпись", "1", FieldControl::Label},      {"Разделитель", "1", FieldControl::Line},
                 {"Расчет", "1", FieldControl::Calculated},  {"Время", "1", FieldControl::None},
                 {"ИсправитьОКАТО", "1", FieldControl::None}};
    for (const Case& c : cases)
        EXPECT_EQ(subdoc::ControlOfKind(QString::fromUtf8(c.kind), QString::fromUtf8(c.lines)), c.control) << c.kind;
    EXPECT_TRUE(subdoc::HidesCharacters(QStringLiteral("Пароль")));
    EXPECT_FALSE(subdoc::HidesCharacters(QStringLiteral("Текст")));
}

// With the box checked, the organisation and paper fields are unlocked and the recipient field is
// locked with its label disabled. Unchecked, the two states are swapped.
TEST(SubdocKinds, KindPersonalLocksTheOrganisationOrTheDeliveryFields) {
    std::map<QString, int> rows{{subdoc::kKindPersonalKey, 0},
                                {"Requests_GZK_Realty/Organization_RR/Name_RR", 1},
                                {"Requests_GZK_Realty/Paper", 2},
                                {"Requests_GZK_Realty/Recipient", 3}};
    platform::CheckBox box("Ch1");
    std::vector<std::unique_ptr<platform::TextBox>> fields;
    std::vector<std::unique_ptr<platform::TextBox>> labels;
    for (int i = 0; i < 4; ++i) {
        fields.push_back(std::make_unique<platform::TextBox>("Text1"));
        labels.push_back(std::make_unique<platform::TextBox>("Label1"));
    }
    // Unknown keys give row -1.
    auto row = [&](const QString& key) { return rows.count(key) ? rows[key] : -1; };
    // Part 0 is a field and part 1 its label. Id 0 is the check box, which has no label.
    auto element = [&](int id, int part) -> platform::Control* {
        if (id == 0) return part == 0 ? static_cast<platform::Control*>(&box) : nullptr;
        return part == 0 ? fields[id].get() : part == 1 ? labels[id].get() : nullptr;
    };
    box.SetValue(1);
    subdoc::ApplyKindPersonal(row, element);
    EXPECT_FALSE(fields[1]->Locked());
    EXPECT_FALSE(fields[2]->Locked());
    EXPECT_TRUE(fields[3]->Locked());
    EXPECT_TRUE(labels[1]->Enabled());
    EXPECT_FALSE(labels[3]->Enabled());
    box.SetValue(0);
    subdoc::ApplyKindPersonal(row, element);
    EXPECT_TRUE(fields[1]->Locked());
    EXPECT_TRUE(fields[2]->Locked());
    EXPECT_FALSE(fields[3]->Locked());
    EXPECT_FALSE(labels[1]->Enabled());
    EXPECT_TRUE(labels[3]->Enabled());
}

} // namespace

namespace {

// Cells are painted by their column's caption. Under the line-colour caption a named colour
// becomes the back colour with a contrasting fore colour, and "желтый" also gets a picture. Under
// the point-type caption a known name gets a picture and an unknown one gets none. Other captions
// are not painted, and the current cell stays where it was.
TEST(SubdocStyleCells, APaintedCellTakesItsColourOrPictureAndTheCurrentCellStays) {
    platform::FlexGrid grid("FG1");
    grid.SetRows(4);
    grid.SetCols(4);
    grid.SetTextMatrix(0, 1, QStringLiteral("Цвет линии"));
    grid.SetTextMatrix(0, 2, QStringLiteral("Тип точки"));
    grid.SetTextMatrix(0, 3, QStringLiteral("Другое"));
    grid.SetTextMatrix(1, 1, QStringLiteral("черный"));
    grid.SetTextMatrix(2, 1, QStringLiteral("желтый"));
    grid.SetTextMatrix(3, 2, QStringLiteral("ТОЧКА"));
    grid.SetTextMatrix(2, 2, QStringLiteral("нет такого"));
    grid.SetTextMatrix(1, 3, QStringLiteral("черный"));
    grid.SetRow(1);
    grid.SetCol(3);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) subdoc::PaintStyleCell(grid, r, c);
    EXPECT_EQ(grid.CellBackColor(1, 1), 1);
    EXPECT_EQ(grid.CellForeColor(1, 1), startup::ContrastColor(1));
    QString yellow = QStringLiteral("желтый");
    EXPECT_EQ(grid.CellBackColor(2, 1), startup::ColorFromName(yellow));
    EXPECT_FALSE(grid.CellPicture(2, 1).isNull());
    EXPECT_FALSE(grid.CellPicture(3, 2).isNull());
    EXPECT_TRUE(grid.CellPicture(2, 2).isNull());
    EXPECT_EQ(grid.CellBackColor(1, 3), grid.CellBackColor(2, 3)) << "another caption is not painted";
    EXPECT_TRUE(grid.CellPicture(1, 3).isNull());
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 3);
}

} // namespace
