// The page of the second editor turned with the wheel away from the field or the cell the user types in:
// the field (the cell's editor) keeps the focus, a key typed while it is out of view goes into it and
// brings it back into view, and Tab goes on from it.
#include "subdoc/frm_md_multi.h"
#include "subdoc/subdoc_window_fixture.h"
#include "support/wheel.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

using testsupport::SubdocTest;

namespace {

class SubdocScrollFocus : public SubdocTest {
protected:
    // The window of the section "Document", low enough that its page scrolls.
    subdoc::frmMDMulti& LowWindow() {
        subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
        w.SetHeight(6000);
        QApplication::processEvents();
        (void)QTest::qWaitFor([&] { return w.View()->height() == platform::TwipsToPixelsY(6000); }, 2000);
        QApplication::processEvents();
        return w;
    }
    static QWidget* Focused() { return QApplication::focusWidget(); }
    static void Type(const QString& text) {
        for (const QChar ch : text)
            if (QWidget* f = Focused()) QTest::sendKeyEvent(QTest::Click, f, Qt::Key_unknown, QString(ch), {});
        QApplication::processEvents();
    }
    // Rows of the page moved by the wheel over the label column (down when positive).
    static void Wheel(subdoc::frmMDMulti& w, int notches) {
        QWidget* area = w.Frame1.View();
        for (int i = 0; i < std::abs(notches); ++i) {
            QWidget* label = area->childAt(QPoint(area->width() / 4, area->height() / 2));
            testsupport::TurnWheel(label ? label : area, notches > 0 ? -120 : 120);
        }
    }
    static QRect InWindow(subdoc::frmMDMulti& w, const QWidget* v) {
        return QRect(v->mapTo(w.View(), QPoint()), v->size());
    }
    static bool InView(subdoc::frmMDMulti& w, const QWidget* v) {
        return v && v->isVisible() && InWindow(w, w.Frame1.View()).contains(InWindow(w, v));
    }
    static bool OutOfView(subdoc::frmMDMulti& w, const QWidget* v) {
        return !v || !v->isVisible() || !InWindow(w, w.Frame1.View()).intersects(InWindow(w, v));
    }
};

// "a" typed into "Номер документа", the page turned to its end ("q"), then back to its top ("b"), then Tab:
// the field reads "aqb" and Tab reaches the field after it.
TEST_F(SubdocScrollFocus, TheFieldKeepsTheFocusAndAKeyBringsItBack) {
    subdoc::frmMDMulti& w = LowWindow();
    auto* number = dynamic_cast<platform::TextBox*>(w.Элемент(w.НомерЗакладки(QStringLiteral("Document/Number")), 0));
    platform::Control* date = w.Элемент(w.НомерЗакладки(QStringLiteral("Document/Date")), 0);
    ASSERT_TRUE(number && date && number->View() && number->View()->isVisible());
    QTest::mouseClick(number->View(), Qt::LeftButton, {}, number->View()->rect().center());
    QApplication::processEvents();
    ASSERT_EQ(w.ActiveControl(), number);
    Type(QStringLiteral("a"));
    Wheel(w, 10);
    ASSERT_GE(w.VS1.Value(), 4) << "the page moved";
    EXPECT_TRUE(OutOfView(w, number->View())) << "the field left the view";
    EXPECT_EQ(w.ActiveControl(), number);
    EXPECT_TRUE(number->View() && Focused() == number->View()) << "the field keeps the focus";
    Type(QStringLiteral("q"));
    EXPECT_EQ(number->Text(), QStringLiteral("aq"));
    EXPECT_TRUE(InView(w, number->View())) << "the key brought the field back into view";
    Wheel(w, -10);
    EXPECT_EQ(w.VS1.Value(), 0);
    Type(QStringLiteral("b"));
    EXPECT_EQ(number->Text(), QStringLiteral("aqb"));
    QTest::keyClick(Focused(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(w.ActiveControl(), date) << "Tab goes on from the field";
}

// The list editor of a cell of "Приложенные файлы": the page turned until the table leaves the view, the
// editor keeps the focus out of sight; a key goes into it and brings it back over its cell, in view.
TEST_F(SubdocScrollFocus, ACellEditorKeepsTheFocusAndAKeyBringsItBack) {
    subdoc::frmMDMulti& w = LowWindow();
    const int id = w.НомерЗакладки(QStringLiteral("Document/AppliedFiles"));
    auto* g = dynamic_cast<platform::FlexGrid*>(w.Элемент(id, 0));
    ASSERT_TRUE(g);
    // The page at its end, where the table shows; its first cell opened as a click opens it.
    w.VS1.SetValue(w.VS1.Max());
    QApplication::processEvents();
    ASSERT_TRUE(g->View() && g->View()->isVisible() && g->Enabled());
    g->SetFocus();
    w.BusyM = true;
    g->SetRow(1);
    g->SetCol(1);
    w.BusyM = false;
    w.FG_EnterCell(id);
    QApplication::processEvents();
    platform::Control* editor = w.ActiveControl();
    ASSERT_TRUE(editor && editor->Name == QStringLiteral("CmT") && editor->Visible());
    Wheel(w, -100);
    ASSERT_TRUE(OutOfView(w, g->View())) << "the table left the view";
    EXPECT_EQ(w.ActiveControl(), editor) << "the editor keeps the focus";
    EXPECT_TRUE(editor->View() && Focused() &&
                (Focused() == editor->View() || editor->View()->isAncestorOf(Focused())));
    EXPECT_TRUE(OutOfView(w, editor->View())) << "nothing of the editor shows outside the field area";
    Type(QStringLiteral("1"));
    EXPECT_EQ(w.ActiveControl(), editor);
    ASSERT_TRUE(InView(w, g->View())) << "the key brought the table back into view";
    EXPECT_TRUE(InWindow(w, g->View()).contains(InWindow(w, editor->View()))) << "the editor stands over its table";
    EXPECT_EQ(g->TextMatrix(1, 1), editor->Text()) << "the key went into the cell";
}

} // namespace
