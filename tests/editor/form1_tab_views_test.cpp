// The main window's tabs on the screen: only the fields of the shown tab have views, one add lays the
// new tab out once, and a tab left and shown again shows what it showed before.
#include "support/form1_tabs_fixture.h"

#include "platform/app.h"
#include "platform/settings_store.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

using namespace editor;

namespace {

class Form1TabViews : public testsupport::Form1TabsTest {
protected:
    void Click(int tab) {
        form().TS1.ClickTab(tab);
        QApplication::processEvents();
    }
    // The controls of an instance of a section that have a view.
    int ViewsOf(const QString& key, int instance) {
        return ControlsOf(key, instance, [](platform::Control& c) { return c.HasView(); });
    }
};

TEST_F(Form1TabViews, OneAddRunsTheTabLayoutOnce) {
    Click(LastTab(person));
    form().RunButtonCommand(QStringLiteral("RAdd")); // revives instance 1 on its own tab
    QApplication::processEvents();
    for (const QString& key : {person, parcels}) {
        Click(LastTab(key));
        for (int i = 0; i < 3; ++i) {
            const int before = form().TabLayoutCount;
            const int tabs = form().TS1.Count();
            form().RunButtonCommand(QStringLiteral("RAdd"));
            QApplication::processEvents();
            EXPECT_EQ(form().TabLayoutCount - before, 1) << key.toStdString() << " add " << i;
            EXPECT_EQ(form().TS1.Count(), tabs + (key == person || i > 0 ? 1 : 0)) << key.toStdString();
        }
    }
    // A tab change lays the new tab out once too.
    const int before = form().TabLayoutCount;
    Click(1);
    EXPECT_EQ(form().TabLayoutCount - before, 1);
}

TEST_F(Form1TabViews, OnlyTheShownTabHasViewsAndALeftTabShowsTheSameWhenShownAgain) {
    Click(LastTab(person));
    form().RunButtonCommand(QStringLiteral("RAdd"));
    form().RunButtonCommand(QStringLiteral("RAdd"));
    QApplication::processEvents();
    ASSERT_TRUE(document::Instances().Present(2, Section(person)));
    const int row = FirstTextRow(person);
    ASSERT_GE(row, 0);
    platform::Control* field = form().Элемент(ElementIdOf(2, row), 0);
    platform::Control* label = form().Элемент(ElementIdOf(2, row), 1);
    ASSERT_TRUE(field && label);
    field->SetText(QStringLiteral("Петров"));
    field->SetBackColor(0xC0FFFF);
    form().VS1.SetValue(0);
    QApplication::processEvents();
    ASSERT_TRUE(field->HasView());
    const QRect placed = field->View()->geometry();
    EXPECT_GT(ViewsOf(person, 2), 0);

    // Another tab: the fields of instance 2 give their views up.
    Click(1);
    EXPECT_EQ(ViewsOf(person, 2), 0);
    EXPECT_FALSE(field->HasView());
    EXPECT_EQ(field->Text(), QStringLiteral("Петров"));

    // Back: the same text, colour, place and caption.
    Click(LastTab(person));
    ASSERT_TRUE(field->HasView());
    EXPECT_EQ(field->View()->geometry(), placed);
    EXPECT_EQ(field->View()->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
    if (auto* le = field->View()->findChild<QLineEdit*>(); le) {
        EXPECT_EQ(le->text(), QStringLiteral("Петров"));
    }
    if (auto* le = qobject_cast<QLineEdit*>(field->View())) {
        EXPECT_EQ(le->text(), QStringLiteral("Петров"));
    }
    EXPECT_TRUE(label->HasView());
    // The first instance's tab has no views.
    EXPECT_EQ(ViewsOf(person, 1), 0);
}

TEST_F(Form1TabViews, ScrollPositionAndFocusSurviveATabChange) {
    Click(LastTab(person));
    form().RunButtonCommand(QStringLiteral("RAdd"));
    QApplication::processEvents();
    form().VS1.SetValue(3);
    QApplication::processEvents();
    Click(1);
    Click(LastTab(person));
    EXPECT_EQ(form().VS1.Value(), 3);
    // A field of the tab shown again takes the focus.
    QWidget* window = form().View();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    int row = -1;
    for (int r = Defs().FirstFieldRow[Section(person)] + 3; r < Defs().FirstFieldRow[Section(person) + 1]; ++r) {
        platform::Control* c = form().Элемент(r, 0);
        if (c && c->Visible() && c->HasView() &&
            (Defs().Kind[r] == FieldKind::Комбо || Defs().Kind[r] == FieldKind::Текст)) {
            row = r;
            break;
        }
    }
    ASSERT_GE(row, 0);
    platform::Control* field = form().Элемент(row, 0);
    EXPECT_TRUE(field->SetFocus());
    QApplication::processEvents();
    EXPECT_EQ(form().ActiveControl(), field);
}

TEST_F(Form1TabViews, GridOfALeftTabKeepsItsCellsAndColumnsAndShowsThemAgain) {
    Click(LastTab(parcels));
    form().RunButtonCommand(QStringLiteral("RAdd"));
    QApplication::processEvents();
    const int s = Section(parcels);
    platform::FlexGrid* grid = nullptr;
    for (int row = Defs().FirstFieldRow[s]; row < Defs().FirstFieldRow[s + 1] && !grid; ++row) {
        auto* g = dynamic_cast<platform::FlexGrid*>(form().Элемент(row, 0));
        if (g && g->Visible()) grid = g;
    }
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->HasView());
    grid->SetTextMatrix(1, 1, QStringLiteral("1"));
    grid->SetCellBackColor(1, 1, 0x00FFFF);
    grid->SetRow(1);
    grid->SetCol(1);
    std::vector<int> widths;
    for (int c = 0; c < grid->Cols(); ++c) widths.push_back(grid->ColWidth(c));
    Click(1);
    EXPECT_FALSE(grid->HasView());
    Click(LastTab(parcels));
    ASSERT_TRUE(grid->HasView());
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("1"));
    EXPECT_EQ(grid->CellBackColor(1, 1), 0x00FFFF);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
    for (int c = 0; c < grid->Cols(); ++c) EXPECT_EQ(grid->ColWidth(c), widths[static_cast<size_t>(c)]) << c;
}

} // namespace
