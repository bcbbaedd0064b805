// Tab and Shift+Tab in the second editor, on the shown window with real keys: they walk the fields of the
// tab in the order Enter follows, and past the tab's last (first) field the section strip, round to where
// they started; in an in-cell editor they commit the cell and open the next (previous) one, passing over
// the columns the grid does not show, and leave the table from its last (first) cell for the next
// (previous) stop.
#include "subdoc/frm_md_multi.h"
#include "subdoc/subdoc_window_fixture.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>

using testsupport::SubdocTest;

namespace {

class SubdocTabKeys : public SubdocTest {
protected:
    static QWidget* Focused() { return QApplication::focusWidget(); }
    static void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        if (QWidget* w = Focused()) QTest::keyClick(w, key, mods);
        QApplication::processEvents();
    }
    static void Type(const QString& text) {
        for (const QChar ch : text)
            if (QWidget* w = Focused()) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), {});
        QApplication::processEvents();
    }
    static bool IsEditor(const platform::Control* c) {
        return c && (c->Name == QStringLiteral("txtEdit") || c->Name == QStringLiteral("CmT") ||
                     c->Name == QStringLiteral("CmU2") || c->Name == QStringLiteral("ICm1"));
    }
    // The field whose control (or whose grid's in-cell editor) holds the focus; -1 for any other control.
    static int FocusedField(subdoc::frmMDMulti& w) {
        const platform::Control* active = w.ActiveControl();
        if (!active) return -1;
        return IsEditor(active) ? w.FGIndexM : w.ЭлементНомер(active);
    }
    // An in-cell editor stands over its grid, which lies in the field area.
    static void ExpectInTheFieldArea(subdoc::frmMDMulti& w, const std::string& where) {
        QWidget* f = Focused();
        ASSERT_TRUE(f) << where;
        const platform::Control* active = w.ActiveControl();
        if (IsEditor(active)) {
            EXPECT_TRUE(active->Visible()) << where;
            platform::Control* grid = w.Элемент(w.FGIndexM, 0);
            ASSERT_TRUE(grid && grid->View()) << where;
            f = grid->View();
        }
        ASSERT_TRUE(w.Frame1.View() && w.Frame1.View()->isAncestorOf(f)) << where << ": the focus left the field area";
        EXPECT_TRUE(f->isVisible()) << where;
    }
    // The in-cell editors shown.
    static int EditorsShown(subdoc::frmMDMulti& w) {
        int n = w.txtEdit.Visible() + w.CmU2.Visible();
        for (const platform::ComboBox& c : w.CmT) n += c.Visible();
        for (const platform::ImageCombo& c : w.ICm1) n += c.Visible();
        return n;
    }
    // The editor of a cell opened as a click opens it.
    static void OpenCell(subdoc::frmMDMulti& w, int id, int row, int col) {
        auto* g = dynamic_cast<platform::FlexGrid*>(w.Элемент(id, 0));
        ASSERT_TRUE(g);
        g->SetFocus();
        w.BusyM = true;
        g->SetRow(row);
        g->SetCol(col);
        w.BusyM = false;
        w.FG_EnterCell(id);
        QApplication::processEvents();
        ASSERT_TRUE(IsEditor(w.ActiveControl()));
    }
};

// Tab alone walks the fields of a tab of every kind downwards, then the section strip, and round to where
// it started; Shift+Tab walks the same ring upwards.
TEST_F(SubdocTabKeys, TabAloneWalksTheFieldsOfTheTabAndTheSectionStrip) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    const int start = w.НомерЗакладки(QStringLiteral("Document/CodeDocument"));
    platform::Control* first = w.Элемент(start, 0);
    ASSERT_TRUE(first && first->SetFocus());
    QApplication::processEvents();
    ASSERT_EQ(FocusedField(w), start);
    auto walk = [&](bool back) {
        std::vector<int> fields{start};
        for (int step = 0; step < 200; ++step) {
            Key(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            const std::string where = (back ? "Shift+Tab " : "Tab ") + std::to_string(step + 1);
            if (!Focused()) break;
            // The strip is -2.
            const int field = w.ActiveControl() == &w.TS1 ? -2 : FocusedField(w);
            if (field != -2) ExpectInTheFieldArea(w, where);
            EXPECT_NE(field, -1) << where;
            if (field == -1 || field == start) break;
            if (field != fields.back()) fields.push_back(field);
        }
        return fields;
    };
    const std::vector<int> down = walk(false);
    ASSERT_EQ(FocusedField(w), start);
    ASSERT_GE(down.size(), 2u);
    EXPECT_EQ(down.back(), -2) << "the strip after the tab's last field";
    for (size_t i = 1; i + 1 < down.size(); ++i) EXPECT_GT(down[i], down[i - 1]) << "in the order Enter follows";
    EXPECT_NE(std::find(down.begin(), down.end(), w.НомерЗакладки(QStringLiteral("Document/AppliedFiles"))),
              down.end());
    EXPECT_NE(std::find(down.begin(), down.end(), w.НомерЗакладки(QStringLiteral("Document/Name"))), down.end())
        << "a box of several lines passes Tab on";
    EXPECT_EQ(down[down.size() - 2], w.НомерЗакладки(QStringLiteral("NotXML_Document/Declarant")));
    std::vector<int> up = walk(true);
    ASSERT_EQ(FocusedField(w), start);
    std::reverse(up.begin() + 1, up.end());
    EXPECT_EQ(up, down);
}

// In the tables of a tab (the first with a shown and a hidden column, the second with a list column and
// three text columns), Tab and Shift+Tab go from cell to cell and from table to table; a typed "ё" lands in
// the cell reached as in a cell opened afresh, and only that cell's editor is shown.
TEST_F(SubdocTabKeys, TabInACellEditorOpensTheNextCellAndGoesOnFromTableToTable) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Requests_GZK_Realty"));
    const int docs = w.НомерЗакладки(QStringLiteral("Requests_GZK_Realty/ReqДокументы"));
    const int changes = w.НомерЗакладки(QStringLiteral("Requests_GZK_Realty/Current_Changes"));
    auto* g = dynamic_cast<platform::FlexGrid*>(w.Элемент(changes, 0));
    auto* d = dynamic_cast<platform::FlexGrid*>(w.Элемент(docs, 0));
    ASSERT_TRUE(g && d && g->Visible() && g->Enabled() && d->Visible() && d->Enabled());
    ASSERT_EQ(g->Cols(), 5);
    ASSERT_EQ(d->ColWidth(2), 0) << "the first table's second column is not shown";
    struct Case {
        int grid, row, col;
        bool back;
        int toGrid, toRow, toCol;
        bool type;             // the first table's column holds a nested window's print: no key is typed there
        bool viaStrip = false; // the key reaches the section strip, and a second Tab the cell
    };
    const Case cases[] = {
        {changes, 1, 2, false, changes, 1, 3, true},     // text to text
        {changes, 1, 4, false, changes, 2, 1, true},     // the last column to the list cell of the next row
        {changes, 2, 1, true, changes, 1, 4, true},      // a list cell back to the row above
        {changes, 2, 1, false, changes, 2, 2, true},     // a list cell to text
        {docs, 1, 1, false, changes, 1, 1, true},        // over the hidden column into the next table
        {changes, 1, 1, true, docs, 1, 1, false},        // back into the previous table, over the hidden column
        {changes, 2, 4, false, docs, 1, 1, false, true}, // the tab's last cell to the strip, round to the first
    };
    auto fill = [&] {
        w.BusyM = true;
        g->SetRows(3);
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 4; ++c) g->SetTextMatrix(r, c, QStringLiteral("t%1%2").arg(r).arg(c));
        w.BusyM = false;
    };
    for (const Case& c : cases) {
        const std::string where = "from " + std::to_string(c.grid) + " (" + std::to_string(c.row) + ", " +
                                  std::to_string(c.col) + ")" + (c.back ? " Shift+Tab" : " Tab");
        SCOPED_TRACE(where);
        auto* to = dynamic_cast<platform::FlexGrid*>(w.Элемент(c.toGrid, 0));
        QString fresh;
        if (c.type) {
            fill();
            OpenCell(w, c.toGrid, c.toRow, c.toCol);
            Type(QStringLiteral("ё"));
            fresh = to->TextMatrix(c.toRow, c.toCol);
        }
        fill();
        const QString before = to->TextMatrix(c.toRow, c.toCol);
        OpenCell(w, c.grid, c.row, c.col);
        Key(Qt::Key_Tab, c.back ? Qt::ShiftModifier : Qt::NoModifier);
        if (c.viaStrip) {
            EXPECT_EQ(w.ActiveControl(), &w.TS1);
            EXPECT_EQ(EditorsShown(w), 0);
            Key(Qt::Key_Tab, c.back ? Qt::ShiftModifier : Qt::NoModifier);
        }
        ExpectInTheFieldArea(w, where);
        EXPECT_EQ(FocusedField(w), c.toGrid);
        EXPECT_EQ(to->Row(), c.toRow);
        EXPECT_EQ(to->Col(), c.toCol);
        EXPECT_TRUE(IsEditor(w.ActiveControl()) && w.ActiveControl()->Visible());
        EXPECT_EQ(EditorsShown(w), 1);
        if (c.type) {
            Type(QStringLiteral("ё"));
            EXPECT_EQ(to->TextMatrix(c.toRow, c.toCol), fresh) << "was " << before.toStdString();
        }
        for (int r = 1; r <= 2; ++r)
            for (int col = 1; col <= 4; ++col)
                if (c.toGrid != changes || r != c.toRow || col != c.toCol || !c.type) {
                    EXPECT_EQ(g->TextMatrix(r, col), QStringLiteral("t%1%2").arg(r).arg(col));
                }
    }
}

} // namespace
