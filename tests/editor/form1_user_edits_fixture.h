// The main window shown with a new document and driven as a user drives it: clicks into grid cells, keys
// to the focused widget, toolbar buttons pressed with the mouse.
#pragma once

#include "editor/form1_editing_fixture.h"
#include "editor/lookups.h"
#include "platform/units.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTabBar>
#include <QToolButton>

namespace testsupport {

class UserEditsTest : public EditingTest {
protected:
    platform::FlexGrid& GridOf(const char* key) {
        return *dynamic_cast<platform::FlexGrid*>(form->Элемент(editor::НомерЗакладки(QString::fromUtf8(key)), 0));
    }
    int IdOf(const char* key) const { return editor::НомерЗакладки(QString::fromUtf8(key)); }
    // A click of the left button into a data cell of a shown grid.
    static void ClickCell(platform::FlexGrid& g, int row, int col, Qt::KeyboardModifiers mods = {}) {
        auto* area = qobject_cast<QAbstractScrollArea*>(g.View());
        QWidget* view = area ? area->viewport() : g.View();
        int x = 0, y = 0;
        for (int c = 0; c < col; ++c) x += platform::TwipsToPixelsX(g.ColWidth(c));
        for (int r = 0; r < row; ++r) y += platform::TwipsToPixelsY(g.RowHeight(r));
        x += platform::TwipsToPixelsX(g.ColWidth(col)) / 2;
        y += platform::TwipsToPixelsY(g.RowHeight(row)) / 2;
        QTest::mouseClick(view, Qt::LeftButton, mods, QPoint(x, y));
        QApplication::processEvents();
    }
    // A click on the tab of a section's first instance.
    void ClickTab(const QString& sectionKey) {
        QTabBar* bar = form->TS1.View() ? form->TS1.View()->findChild<QTabBar*>() : nullptr;
        ASSERT_TRUE(bar);
        const int index = editor::НомерРаздела(sectionKey);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QApplication::processEvents();
    }
    // The in-cell editors, which stand for the grid entered last.
    static bool IsEditor(const QString& name) {
        return name == QStringLiteral("txtEdit") || name == QStringLiteral("CmT") || name == QStringLiteral("CmU2") ||
               name == QStringLiteral("ICm1");
    }
    static QWidget* Focused() { return QApplication::focusWidget(); }
    // Types a text into the focused widget, a key for each character.
    static void Type(const QString& text) {
        for (const QChar ch : text) {
            QWidget* w = Focused();
            if (!w) break;
            if (ch.unicode() < 128)
                QTest::keyClick(w, ch.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        QApplication::processEvents();
    }
    // Scrolls the field area until the control is shown.
    void ScrollTo(platform::Control& c) {
        if (!c.Visible()) form->VS1.SetValue(0);
        while (!c.Visible() && form->VS1.Value() < form->VS1.Max()) form->VS1.SetValue(form->VS1.Value() + 1);
        QApplication::processEvents();
    }
    // The list editor of the cell "Имя файла" (at most 255) of "Изображения документа", opened on the cell that holds
    // the text, the caret after it.
    platform::ComboBox* OpenFileNameCell(const QString& holds) {
        platform::FlexGrid& g = GridOf("ИДДокументИзоТ");
        ScrollTo(g);
        FillGrid(g, {{holds, ""}});
        ClickCell(g, 1, 1);
        auto* editor = dynamic_cast<platform::ComboBox*>(form->ActiveControl());
        if (!editor || editor->Name != QStringLiteral("CmT")) return nullptr;
        editor->SetSelStart(static_cast<int>(editor->Text().size()));
        return editor;
    }
    // The refusal of a text of `length` characters put where `where` holds at most `limit`, `excess` too many.
    static QString TooLong(const QString& where, int limit, int length, int excess) {
        return where + QStringLiteral(" вмещает не более %1 символов. Во вставляемом тексте символов: %2, из них не "
                                      "помещаются: %3. Вставка не выполнена, ничего не изменено.")
                           .arg(limit)
                           .arg(length)
                           .arg(excess);
    }
    static void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        if (QWidget* w = Focused()) QTest::keyClick(w, key, mods);
        QApplication::processEvents();
    }
    // Presses the toolbar button whose tooltip begins with the text.
    void PressButton(const QString& tooltip) {
        ASSERT_TRUE(form->Toolbar1.View());
        for (QToolButton* b : form->Toolbar1.View()->findChildren<QToolButton*>()) {
            if (b->isVisible() && b->toolTip().startsWith(tooltip)) {
                QTest::mouseClick(b, Qt::LeftButton);
                QApplication::processEvents();
                return;
            }
        }
        FAIL() << "no button " << tooltip.toStdString();
    }
    // A new document shown on its title tab, to be saved as a file of its own named `name` (kept in path_).
    void NewShownDocument(const QString& name) {
        NewDocument();
        form->bezvopr = -1;
        ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
        const QString folder = HomePath() + QStringLiteral("/out");
        ASSERT_TRUE(QDir().mkpath(folder));
        path_ = folder + QLatin1Char('/') + name + QStringLiteral(".qdx");
        form->TextFile.SetText(path_);
    }
    // Saves the document with Ctrl+S into a file of the program folder; its text.
    QString SaveWithKeys() {
        form->bezvopr = -1;
        const QString folder = HomePath() + QStringLiteral("/out");
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/doc.qdx");
        QFile::remove(path);
        form->TextFile.SetText(path);
        Key(Qt::Key_S, Qt::ControlModifier);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringDecoder decode("windows-1251");
        return decode(file.readAll());
    }
    // The state a save leaves: nothing modified.
    void Saved() {
        editor::Flags().NoSave = false;
        form->ЗаголовокОкна();
    }
    bool Marked() const { return editor::Flags().NoSave && form->Caption().contains(QLatin1Char('*')); }
    // Selects a block of a grid as a drag with the mouse would, without counting as an edit.
    void SelectBlock(platform::FlexGrid& g, int r1, int c1, int r2, int c2) {
        auto& f = editor::Flags();
        f.Busy = true;
        g.SetRow(r1);
        g.SetCol(c1);
        g.SetRowSel(r2);
        g.SetColSel(c2);
        f.Busy = false;
    }
    static void FillGrid(platform::FlexGrid& g, const std::vector<QStringList>& rows) {
        auto& f = editor::Flags();
        f.Busy = true;
        g.SetRows(static_cast<int>(rows.size()) + 1);
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size() && c + 1 < g.Cols(); ++c)
                g.SetTextMatrix(static_cast<int>(r) + 1, c + 1, rows[r][c]);
        for (int r = 1; r < g.Rows(); ++r) g.SetTextMatrix(r, 0, QString::number(r));
        f.Busy = false;
        f.NoSave = false;
    }
    static QStringList ColumnOf(platform::FlexGrid& g, int col) {
        QStringList out;
        for (int r = 1; r < g.Rows(); ++r) out << g.TextMatrix(r, col);
        return out;
    }

    QString path_; // the file NewShownDocument names
};

// A text of n characters made of words, so that a cut would fall inside one.
inline QString Words(int n) {
    QString text;
    while (text.size() < n) text += QStringLiteral("отметка ");
    return text.left(n);
}

} // namespace testsupport
