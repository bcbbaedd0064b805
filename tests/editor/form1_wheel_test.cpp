// The mouse wheel rolled over the value controls of the main window as a user scrolls a long section:
// no combo and no list cell that the user has not put the focus in changes, takes the focus or marks
// the document; the field area scrolls on under the pointer.
#include "editor/form1_user_edits_fixture.h"
#include "support/wheel.h"

#include <QComboBox>
#include <set>

using namespace editor;

namespace {

class FieldWheel : public testsupport::UserEditsTest {
protected:
    void SetUp() override {
        UserEditsTest::SetUp();
        NewDocument();
    }
    // One notch towards the user over the middle of a control, delivered to the widget there.
    static void RollDown(platform::Control& control) {
        QWidget* view = control.View();
        QWidget* at = view->childAt(view->rect().center());
        testsupport::TurnWheel(at ? at : view, -120);
    }
    // The combo field of a row of the section that is shown whole in the field area and not yet tried.
    platform::ComboBox* NextShownCombo(int first, int end, std::set<int>& tried) {
        const QRect area = form->Frame1.View()->rect();
        for (int row = first; row < end; ++row) {
            auto* combo = dynamic_cast<platform::ComboBox*>(form->Элемент(row, 0));
            if (!combo || tried.count(row) || !combo->View() || !combo->View()->isVisible()) continue;
            const QRect shown(combo->View()->mapTo(form->Frame1.View(), QPoint()), combo->View()->size());
            if (!area.contains(shown)) continue;
            tried.insert(row);
            return combo;
        }
        return nullptr;
    }
};

// Every combo of the title and of the natural person's section, one after another as the page scrolls
// under the pointer: each keeps its value, the document stays unmarked and the area moves one row.
TEST_F(FieldWheel, EveryComboOfTheTitleAndThePersonKeepsItsValueAndThePageScrolls) {
    for (const char* section : {"Титульный", "Физлицо"}) {
        SCOPED_TRACE(section);
        const int s = НомерРаздела(QString::fromUtf8(section));
        ASSERT_GE(s, 0);
        if (QString::fromUtf8(section) != QStringLiteral("Титульный"))
            prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Добавить раздел сейчас?"));
        ASSERT_TRUE(ShowOnTab(QString::fromUtf8(section)));
        const int first = Defs().FirstFieldRow[s], end = Defs().FirstFieldRow[s + 1];
        std::set<int> tried;
        int combos = 0;
        for (int guard = 0; guard < 400; ++guard) {
            platform::ComboBox* combo = NextShownCombo(first, end, tried);
            if (!combo) {
                if (form->VS1.Value() >= form->VS1.Max()) break;
                form->VS1.SetValue(form->VS1.Value() + 1);
                QApplication::processEvents();
                continue;
            }
            ++combos;
            SCOPED_TRACE(combo->Name.toStdString() + " " + std::to_string(combo->Index));
            // A value of its list, as a document holds it.
            for (int i = 0; i < combo->ListCount() && combo->ListIndex() < 0; ++i) {
                if (combo->List(i) == QStringLiteral("Найти...")) continue;
                Flags().Loading = true;
                combo->SetListIndex(i);
                Flags().Loading = false;
            }
            // The focus in a text field of the tab, where the user typed last.
            for (int row = first; row < end && form->ActiveControl() == combo; ++row) {
                auto* text = dynamic_cast<platform::TextBox*>(form->Элемент(row, 0));
                if (text && text->View() && text->View()->isVisible() && text->Enabled()) text->SetFocus();
            }
            QApplication::processEvents();
            ASSERT_NE(form->ActiveControl(), combo);
            Saved();
            const QString text = combo->Text();
            const int index = combo->ListIndex();
            const int scrolled = form->VS1.Value();
            RollDown(*combo);
            EXPECT_EQ(combo->Text(), text);
            EXPECT_EQ(combo->ListIndex(), index);
            EXPECT_NE(form->ActiveControl(), combo) << "the wheel gives no focus";
            EXPECT_FALSE(Marked());
            EXPECT_EQ(form->VS1.Value(), std::min(scrolled + 1, form->VS1.Max())) << "the page scrolls";
        }
        EXPECT_GE(combos, 1);
        prompts->VerifyAllAnswered();
    }
}

// A list cell whose editor still stands over its cell while the grid holds the focus: the wheel leaves
// the editor's value and the cell alone.
TEST_F(FieldWheel, AnUnfocusedListCellKeepsItsValue) {
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
    platform::FlexGrid& g = GridOf("ТЛИзмененияТ");
    ClickCell(g, 1, 1);
    platform::ComboBox* list = form->CmT.at(Form1::ColumnRowByIndex(IdOf("ТЛИзмененияТ"), 1));
    ASSERT_TRUE(list && list->Visible());
    ASSERT_GT(list->ListCount(), 2);
    list->ChooseItem(1);
    const QString chosen = list->Text();
    ASSERT_EQ(g.TextMatrix(1, 1), chosen);
    g.SetFocus();
    QApplication::processEvents();
    ASSERT_TRUE(list->Visible());
    Saved();
    const int scrolled = form->VS1.Value();
    const int top = g.TopRow();
    RollDown(*list);
    EXPECT_EQ(g.TextMatrix(1, 1), chosen);
    EXPECT_NE(form->ActiveControl(), list);
    EXPECT_FALSE(Marked());
    EXPECT_TRUE(form->VS1.Value() != scrolled || g.TopRow() != top) << "the page or the table scrolls";
}

} // namespace
