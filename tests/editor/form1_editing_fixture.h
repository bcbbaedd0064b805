// The main window with a new document, for the tests of field and table editing: the table "ЗУПриродОб" of
// the parcels' tab (a list column, then two text columns of at most 255 characters) and helpers to show
// the window, reach fields by kind and give the grid the focus.
#pragma once

#include "editor/engine/edit_engine.h"
#include "support/form1_fixture.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace testsupport {

class EditingTest : public EditorTest {
protected:
    static constexpr const char* kTable = "ЗУПриродОб";

    // The column row of a column of the table (1-based).
    static int ColumnRowOf(int col) {
        const auto& d = editor::Defs();
        return d.iIt[editor::НомерЗакладки(QString::fromUtf8(kTable))] + col - 1;
    }
    int GridId() const { return editor::НомерЗакладки(QString::fromUtf8(kTable)); }
    platform::FlexGrid& Grid() { return *dynamic_cast<platform::FlexGrid*>(form->Элемент(GridId(), 0)); }
    editor::engine::EditEngine& Engine() { return form->Editing(); }
    // The first field row of a kind, -1 when none.
    static int FirstOfKind(const char* kind) {
        const auto& d = editor::Defs();
        for (int i = 0; i < d.FieldCount(); ++i)
            if (d.sE[i] == QString::fromUtf8(kind)) return i;
        return -1;
    }
    // Shows the window offscreen, active, on the tab of a section.
    bool ShowOnTab(const QString& sectionKey) {
        form->Show();
        QWidget* w = form->View();
        if (!w) return false;
        w->resize(1100, 900);
        w->activateWindow();
        QApplication::setActiveWindow(w);
        if (!QTest::qWaitForWindowActive(w)) return false;
        form->TS1.SetSelectedItem(form->TS1.Item(editor::НомерРаздела(sectionKey) + 1));
        QApplication::processEvents();
        return true;
    }
    // Makes (row, col) the current cell of the table without counting as an edit.
    void Current(int row, int col) {
        auto& f = editor::Flags();
        f.Busy = true;
        Grid().SetRow(row);
        Grid().SetCol(col);
        f.Busy = false;
    }
    // Fills the table with rows of texts, numbered, without marking the document.
    void Fill(const std::vector<QStringList>& rows) {
        auto& f = editor::Flags();
        f.Busy = true;
        platform::FlexGrid& g = Grid();
        g.SetRows(static_cast<int>(rows.size()) + 1);
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c) g.SetTextMatrix(static_cast<int>(r) + 1, c + 1, rows[r][c]);
        for (int r = 1; r < g.Rows(); ++r) g.SetTextMatrix(r, 0, QString::number(r));
        f.Busy = false;
        f.NoSave = false;
    }
    QStringList Column(int col) {
        QStringList out;
        for (int r = 1; r < Grid().Rows(); ++r) out << Grid().TextMatrix(r, col);
        return out;
    }
};

} // namespace testsupport
