// Tab and Shift+Tab on the shown main window, with real keys: in the field area they walk the fields of
// the tab in the order Enter follows, scrolling the field wanted into view, and past the tab's last (first)
// stop go on to the window's own controls, so that no key typed after them reaches the document's name
// unasked; in an in-cell editor they commit the cell and open the next (previous) cell, and go on to the
// next (previous) field from the table's last (first) cell.
#include "editor/form1_user_edits_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace editor;

namespace {

class TabKeys : public testsupport::UserEditsTest {
protected:
    void SetUp() override {
        UserEditsTest::SetUp();
        NewDocument();
        ASSERT_TRUE(QDir().mkpath(Registers()));
    }
    // The tab of a section that is added on the question the tab change asks.
    void ShowAddedTab(const char* sectionKey) {
        prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Добавить раздел сейчас?"));
        ASSERT_TRUE(ShowOnTab(QString::fromUtf8(sectionKey)));
        prompts->VerifyAllAnswered();
        editor::Flags().NoSave = false;
        name_ = form->TextFile.Text();
        ASSERT_FALSE(name_.isEmpty());
    }
    QString Registers() const { return HomePath() + QStringLiteral("/Реестры ЗЛТ"); }
    QStringList Documents() const {
        return QDir(Registers()).entryList({QStringLiteral("*.qdx")}, QDir::Files, QDir::Name);
    }
    platform::Control* Field(const char* key) { return form->Элемент(IdOf(key), 0); }
    // The field whose control (or whose grid's in-cell editor) holds the focus; -1 for any other control.
    int FocusedField() {
        const platform::Control* active = form->ActiveControl();
        if (!active) return -1;
        if (IsEditor(active->Name)) return Engine().FGIndex;
        return form->ЭлементНомер(active);
    }
    // Scrolls the field area until the field is shown, and clicks into the field.
    void ClickField(const char* key) {
        platform::Control* c = Field(key);
        ASSERT_TRUE(c);
        if (!c->Visible()) form->VS1.SetValue(0);
        while (!c->Visible() && form->VS1.Value() < form->VS1.Max()) form->VS1.SetValue(form->VS1.Value() + 1);
        QApplication::processEvents();
        ASSERT_TRUE(c->View() && c->View()->isVisible()) << key;
        QWidget* target = c->View();
        if (auto* combo = qobject_cast<QComboBox*>(target); combo && combo->lineEdit()) target = combo->lineEdit();
        if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) target = area->viewport();
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(8, std::min(8, target->height() / 2)));
        QApplication::processEvents();
        ASSERT_EQ(form->ActiveControl(), c) << key;
    }
    // The focused widget lies inside the visible part of the field area; an in-cell editor stands over its
    // grid, which does.
    void ExpectShownInTheFieldArea(const std::string& where) {
        QWidget* w = Focused();
        ASSERT_TRUE(w) << where;
        const platform::Control* active = form->ActiveControl();
        if (active && IsEditor(active->Name)) {
            EXPECT_TRUE(active->Visible()) << where;
            platform::Control* grid = form->Элемент(Engine().FGIndex, 0);
            ASSERT_TRUE(grid && grid->View()) << where;
            w = grid->View();
        }
        QWidget* area = form->Frame1.View();
        ASSERT_TRUE(area && area->isAncestorOf(w)) << where << ": the focus left the field area";
        EXPECT_TRUE(w->isVisible()) << where;
        const QRect inArea(w->mapTo(area, QPoint(0, 0)), w->size());
        EXPECT_TRUE(area->rect().contains(inArea.topLeft())) << where << ": the field is not scrolled into view";
    }
    // A word typed and Ctrl+S leave the document's name and the register folder as they were.
    void TypeAndSave(const QString& word, const std::string& where) {
        Type(word);
        EXPECT_EQ(form->TextFile.Text(), name_) << where;
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(form->TextFile.Text(), name_) << where;
        EXPECT_TRUE(form->Caption().contains(name_)) << where;
        EXPECT_EQ(Documents(), QStringList{name_ + QStringLiteral(".qdx")}) << where;
    }
    // The text a field shows: the current cell's for a table.
    QString TextOf(const char* key) {
        platform::Control* c = Field(key);
        if (auto* g = dynamic_cast<platform::FlexGrid*>(c)) return g->TextMatrix(g->Row(), g->Col());
        return c ? c->Text() : QString();
    }

    QString name_;
};

// From a field, Tab (or Shift+Tab), a word, Ctrl+S: the word is in the field the key went to, wherever
// that field stood, and the document keeps its name and its one file.
TEST_F(TabKeys, TabAndShiftTabGoToTheNextAndPreviousFieldOfTheTab) {
    // Where the field wanted stands when the key is pressed: anywhere, or just out of the view.
    enum Place { Anywhere, OutOfView };
    struct Case {
        const char* from;
        bool back;
        const char* to;
        Place place;
        const char* why;
    };
    const Case cases[] = {
        {"ИДДокументНотариус", false, "ИДДокументИзоТ", Anywhere, "over a separator into a table"},
        {"ИДКонтакт", false, "ИДПол", Anywhere, "from a box of several lines"},
        {"ИДСНИЛС", false, "ИДФамилияДов", OutOfView, "over two separators, below the view"},
        {"ИДДокументОтметки", true, "ИДДокументИзоТ", Anywhere, "back into a table"},
        {"ИДФамилияДов", true, "ИДСНИЛС", OutOfView, "back over two separators, above the view"},
    };
    ShowAddedTab("Физлицо");
    int n = 0;
    for (const Case& c : cases) {
        const std::string where = std::string(c.from) + (c.back ? " Shift+Tab: " : " Tab: ") + c.why;
        SCOPED_TRACE(where);
        if (c.place == OutOfView) {
            // The first scroll position that shows the field left and hides the one wanted.
            bool found = false;
            for (int v = 0; v <= form->VS1.Max() && !found; ++v) {
                form->VS1.SetValue(v);
                found = Field(c.from)->Visible() && !Field(c.to)->Visible();
            }
            ASSERT_TRUE(found);
        }
        ClickField(c.from);
        if (c.place == OutOfView) {
            ASSERT_FALSE(Field(c.to)->Visible());
        }
        Key(Qt::Key_Tab, c.back ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(FocusedField(), IdOf(c.to));
        ExpectShownInTheFieldArea(where);
        const QString word = QStringLiteral("слово") + QString::number(++n);
        TypeAndSave(word, where);
        EXPECT_TRUE(TextOf(c.to).endsWith(word)) << TextOf(c.to).toStdString();
    }
}

// Tab alone walks every field of the tab once, downwards, then the document's name and the section strip,
// and comes round to where it started; Shift+Tab walks the same ring upwards.
TEST_F(TabKeys, TabAloneGoesRoundTheFieldsAndTheWindowsOwnControls) {
    ShowAddedTab("Физлицо");
    ClickField("ИДФамилия");
    const int start = IdOf("ИДФамилия");
    // The stops by ElementId; the name box is -2 and the strip -3.
    auto walk = [&](bool back) {
        std::vector<int> stops{start};
        for (int step = 0; step < 400; ++step) {
            Key(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            const std::string where = (back ? "Shift+Tab " : "Tab ") + std::to_string(step + 1);
            const platform::Control* active = form->ActiveControl();
            int stop = active == &form->TextFile ? -2 : active == &form->TS1 ? -3 : FocusedField();
            if (stop >= 0) ExpectShownInTheFieldArea(where);
            EXPECT_NE(stop, -1) << where;
            if (stop == -1 || stop == start) break;
            if (stop != stops.back()) stops.push_back(stop);
        }
        return stops;
    };
    const std::vector<int> down = walk(false);
    ASSERT_EQ(FocusedField(), start);
    ASSERT_GE(down.size(), 3u);
    EXPECT_EQ(down[down.size() - 2], -2);
    EXPECT_EQ(down.back(), -3);
    for (size_t i = 1; i + 2 < down.size(); ++i) EXPECT_GE(down[i], down[i - 1]) << "in the order Enter follows";
    EXPECT_EQ(down[down.size() - 3], IdOf("ШБФизлицо")) << "its button, right after it";
    EXPECT_EQ(std::count(down.begin(), down.end(), IdOf("ИДДокументИзоТ")), 1);
    EXPECT_EQ(form->VS1.Value(), 0);
    std::vector<int> up = walk(true);
    ASSERT_EQ(FocusedField(), start);
    std::reverse(up.begin() + 1, up.end());
    EXPECT_EQ(up, down);
    TypeAndSave(QStringLiteral("x"), "after the walks");
}

// In an in-cell editor of the parcels' table (a list column, then two text columns), Tab and Shift+Tab
// commit the cell and open the next (previous) cell, row after row; from the table's last (first) cell they
// go on to the next (previous) field. The "ё" typed then lands where a freshly opened cell (or a field
// reached by Tab) takes it, no key is lost, and no editor stays over a cell it has left.
TEST_F(TabKeys, TabInACellEditorOpensTheNextCellAndLeavesTheTableFromItsEnds) {
    struct Case {
        int row, col;
        bool back;
        int toRow, toCol; // 0: the field toField
        const char* toField;
    };
    const Case cases[] = {
        {1, 2, false, 1, 3, nullptr},     // text to text
        {1, 3, false, 2, 1, nullptr},     // the last column to a list cell of the next row
        {2, 1, false, 2, 2, nullptr},     // a list cell to text
        {2, 1, true, 1, 3, nullptr},      // a list cell back to the last column of the row above
        {1, 3, true, 1, 2, nullptr},      // text back to text
        {3, 3, false, 0, 0, "ШБУчастки"}, // the table's last cell to the next field
        {1, 1, true, 0, 0, "ЗУНомер"},    // the table's first cell back to the field before it
        {3, 2, false, 3, 3, nullptr},     // in the last row
    };
    ShowAddedTab("Участки");
    const std::vector<QStringList> rows{{"a1", "b1", "c1"}, {"a2", "b2", "c2"}, {"a3", "b3", "c3"}};
    platform::FlexGrid& g = Grid();
    auto editorsOver = [&]() {
        // The in-cell editors shown, by name.
        QStringList shown;
        if (form->txtEdit.Visible()) shown << QStringLiteral("txtEdit");
        for (const platform::ComboBox& c : form->CmT)
            if (c.Visible()) shown << QStringLiteral("CmT");
        if (form->CmU2.Visible()) shown << QStringLiteral("CmU2");
        for (const platform::ImageCombo& c : form->ICm1)
            if (c.Visible()) shown << QStringLiteral("ICm1");
        return shown;
    };
    for (const Case& c : cases) {
        const std::string where =
            "from (" + std::to_string(c.row) + ", " + std::to_string(c.col) + ")" + (c.back ? " Shift+Tab" : " Tab");
        SCOPED_TRACE(where);
        // What the editor of the cell wanted takes of a typed "ё" when the cell is opened afresh.
        QString fresh;
        if (!c.toField) {
            Fill(rows);
            Current(c.toRow, c.toCol);
            g.SetFocus();
            Engine().FG_EnterCell(GridId());
            QApplication::processEvents();
            Type(QStringLiteral("ё"));
            fresh = g.TextMatrix(c.toRow, c.toCol);
            ASSERT_NE(fresh, rows[c.toRow - 1][c.toCol - 1]);
        }
        Fill(rows);
        if (c.toField) Field(c.toField)->SetText(QStringLiteral("69:10:0000011:25"));
        // The grid shows its first row at the top, where the click is aimed from.
        editor::Flags().Busy = true;
        g.SetTopRow(1);
        editor::Flags().Busy = false;
        QApplication::processEvents();
        ClickCell(g, c.row, c.col);
        ASSERT_TRUE(form->ActiveControl() && IsEditor(form->ActiveControl()->Name));
        ASSERT_EQ(g.Row(), c.row);
        ASSERT_EQ(g.Col(), c.col);
        Key(Qt::Key_Tab, c.back ? Qt::ShiftModifier : Qt::NoModifier);
        Type(QStringLiteral("ё"));
        std::vector<QStringList> want = rows;
        if (c.toField) {
            EXPECT_EQ(form->ActiveControl(), Field(c.toField));
            EXPECT_EQ(Field(c.toField)->Text(), QStringLiteral("ё")) << "a field reached by Tab: its text is selected";
            EXPECT_EQ(editorsOver(), QStringList());
        } else {
            EXPECT_EQ(FocusedField(), GridId());
            EXPECT_EQ(g.Row(), c.toRow);
            EXPECT_EQ(g.Col(), c.toCol);
            want[c.toRow - 1][c.toCol - 1] = fresh;
            EXPECT_EQ(editorsOver().size(), 1) << editorsOver().join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(form->ActiveControl()->Visible());
        }
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(Column(r), (QStringList{want[0][r - 1], want[1][r - 1], want[2][r - 1]}));
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(form->TextFile.Text(), name_);
        EXPECT_EQ(Documents(), QStringList{name_ + QStringLiteral(".qdx")});
    }
}

} // namespace
