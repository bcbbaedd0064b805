// The mouse wheel rolled over the value controls of the main window as a user scrolls a long section:
// no combo and no list cell changes, takes the focus or marks the document, whether it holds the focus or
// not; the field area scrolls on under the pointer. The wheel over the section strip selects no section.
#include "editor/form1_user_edits_fixture.h"
#include "dialogs/classifier_filler.h"
#include "support/wheel.h"

#include <QComboBox>
#include <QTabBar>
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

// "+" on "Документы" puts the focus into the new instance's first field, the classifier list "! Вид
// документа": the wheel over it, empty and then holding a code, opens no search window, changes no code,
// keeps the focus there and scrolls the page a row a notch.
TEST_F(FieldWheel, TheListThatAddingADocumentFocusesKeepsItsValueAndThePageScrolls) {
    int searches = 0;
    dialogs::SetClassifierSearchWindow([&](const QString&, const Definitions*) {
        ++searches;
        Dialogs().DialogResult = false;
    });
    struct Back {
        ~Back() { dialogs::SetClassifierSearchWindow(nullptr); }
    } back;
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Добавить раздел сейчас?"));
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Документы")));
    prompts->VerifyAllAnswered();
    // A window low enough that the section's fields do not all fit.
    form->View()->resize(1100, 420);
    QApplication::processEvents();
    PressButton(QStringLiteral("Добавить раздел"));
    ASSERT_EQ(form->TS1.SelectedItem()->Caption(), QStringLiteral("Документы (2)"));
    auto* kind = dynamic_cast<platform::ComboBox*>(Field("ДокументКод", 2));
    ASSERT_TRUE(kind);
    ASSERT_EQ(form->ActiveControl(), kind) << "the program focuses the first field";
    ASSERT_GT(form->VS1.Max(), 1);
    int code = -1;
    for (int i = 0; i < kind->ListCount() && code < 0; ++i)
        if (kind->List(i) != QStringLiteral("Найти...") && !kind->List(i).isEmpty()) code = i;
    ASSERT_GE(code, 0);
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "holding a code" : "empty");
        form->VS1.SetValue(0);
        QApplication::processEvents();
        if (filled) {
            Flags().Loading = true;
            kind->SetListIndex(code);
            Flags().Loading = false;
        }
        ASSERT_TRUE(kind->SetFocus());
        QApplication::processEvents();
        ASSERT_EQ(form->ActiveControl(), kind);
        Saved();
        const QString text = kind->Text();
        const int index = kind->ListIndex();
        RollDown(*kind);
        EXPECT_EQ(searches, 0) << "no search window";
        EXPECT_EQ(kind->Text(), text);
        EXPECT_EQ(kind->ListIndex(), index);
        EXPECT_FALSE(Marked());
        EXPECT_EQ(form->VS1.Value(), 1) << "the page scrolls";
    }
    prompts->VerifyAllAnswered();
}

// A list cell whose editor stands over its cell, while the grid holds the focus and while the editor
// holds it: the wheel leaves the editor's value and the cell alone and scrolls the table or the page.
TEST_F(FieldWheel, AListCellKeepsItsValueFocusedOrNot) {
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
    platform::FlexGrid& g = GridOf("ТЛИзмененияТ");
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "the editor focused" : "the grid focused");
        ClickCell(g, 1, 1);
        platform::ComboBox* list = form->CmT.at(Form1::ColumnRowByIndex(IdOf("ТЛИзмененияТ"), 1));
        ASSERT_TRUE(list && list->Visible());
        ASSERT_GT(list->ListCount(), 2);
        list->ChooseItem(focused ? 2 : 1);
        const QString chosen = list->Text();
        ASSERT_EQ(g.TextMatrix(1, 1), chosen);
        platform::Control* holder = focused ? static_cast<platform::Control*>(list) : &g;
        holder->SetFocus();
        QApplication::processEvents();
        ASSERT_TRUE(list->Visible());
        ASSERT_EQ(form->ActiveControl(), holder);
        Saved();
        const int scrolled = form->VS1.Value();
        const int top = g.TopRow();
        RollDown(*list);
        EXPECT_EQ(g.TextMatrix(1, 1), chosen);
        EXPECT_EQ(list->Text(), chosen);
        EXPECT_FALSE(Marked());
        EXPECT_TRUE(form->VS1.Value() != scrolled || g.TopRow() != top) << "the page or the table scrolls";
        form->VS1.SetValue(0);
        QApplication::processEvents();
    }
}

// The wheel over the section strip, on a tab whose next neighbour is an optional section not yet added:
// no section is selected and nothing is asked, focused or not.
TEST_F(FieldWheel, TheWheelOverTheSectionStripChangesNoSectionAndAsksNothing) {
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Настройки")));
    platform::Tab* shown = form->TS1.SelectedItem();
    ASSERT_TRUE(shown);
    QTabBar* bar = form->TS1.View() ? form->TS1.View()->findChild<QTabBar*>() : nullptr;
    ASSERT_TRUE(bar && bar->isVisible());
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "the strip focused" : "a field focused");
        if (focused) form->TS1.SetFocus();
        QApplication::processEvents();
        for (const int delta : {-120, -120, 120, 120, 120}) {
            testsupport::TurnWheel(bar, delta);
            EXPECT_EQ(form->TS1.SelectedItem(), shown);
        }
    }
    EXPECT_TRUE(prompts->Shown().empty()) << "no question";
    prompts->VerifyAllAnswered();
}

} // namespace
