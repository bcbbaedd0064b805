// The second editor's builder and tab layout: the controls of each field kind, the grid columns, the
// tabs, the rows placed in twips and the tab change with its remembered scroll position.
#include "dialogs/classifier_filler.h"
#include "editor/editor_state.h"
#include "platform/prompter.h"
#include "settings/setting_keys.h"
#include "subdoc/frm_md_multi.h"
#include "subdoc/subdoc_window_fixture.h"
#include "support/wheel.h"

#include <QDate>
#include <QTabBar>

using testsupport::SubdocTest;

namespace {

class SubdocLayoutTest : public SubdocTest {
protected:
    int Row(subdoc::frmMDMulti& w, const char* key) { return w.НомерЗакладки(QString::fromUtf8(key)); }
    template <class T> T* Control(subdoc::frmMDMulti& w, int id, int part = 0) {
        return dynamic_cast<T*>(w.Элемент(id, part));
    }
};

TEST_F(SubdocLayoutTest, EveryFieldKindGetsItsControlLabelHintAndButton) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    // The controls as the builder leaves them, before a layout places them.
    w.ResetForm();
    w.BuildControls(false, 0);
    // The separator at row 0 is the template line itself.
    EXPECT_EQ(w.Элемент(0, 0), &w.Line[1].Template());
    // A list filled from the window's classifier rows; no length rule: no limit.
    auto* combo = Control<platform::ComboBox>(w, Row(w, "Document/CodeDocument"));
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->Tag, QStringLiteral("-1"));
    EXPECT_EQ(combo->ListCount(), 2);
    auto* hint = Control<platform::Label>(w, Row(w, "Document/CodeDocument"), 2);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->Caption(), QStringLiteral("Выберите вид документа из списка"));
    // Two lines: a multi-line box; the rule "255" and the exact rule "20=" give their numbers.
    auto* name = Control<platform::TextBox>(w, Row(w, "Document/Name"));
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->MultiLine());
    EXPECT_EQ(name->MaxLength(), 255);
    EXPECT_EQ(Control<platform::TextBox>(w, Row(w, "Document/Number"))->MaxLength(), 20);
    EXPECT_EQ(Control<platform::TextBox>(w, Row(w, "Document/Password"))->PasswordChar(), QStringLiteral("*"));
    EXPECT_TRUE(Control<platform::DatePicker>(w, Row(w, "Document/Date")));
    // The choice stays open over a read-only field; a read-only browse field's button does not.
    auto* choose = Control<platform::CommandButton>(w, Row(w, "Document/Choice"), 3);
    ASSERT_TRUE(choose);
    EXPECT_EQ(choose->Caption(), QStringLiteral("Выбрать..."));
    EXPECT_TRUE(choose->Enabled());
    auto* browse = Control<platform::CommandButton>(w, Row(w, "Document/Template"), 3);
    ASSERT_TRUE(browse);
    EXPECT_EQ(browse->Caption(), QStringLiteral("Обзор..."));
    EXPECT_FALSE(browse->Enabled());
    EXPECT_EQ(Control<platform::CommandButton>(w, Row(w, "Document/Font"), 3)->Caption(), QStringLiteral("Шрифт..."));
    EXPECT_EQ(Control<platform::CheckBox>(w, Row(w, "Document/IsCopy"))->Value(), 1);
    EXPECT_EQ(Control<platform::CheckBox>(w, Row(w, "Document/IsDuplicate"))->Value(), 0);
    // A caption row: its label, centred, is its control.
    const int caption = 13;
    ASSERT_EQ(w.sEM[caption], QStringLiteral("Надпись"));
    EXPECT_EQ(Control<platform::Label>(w, caption, 1)->Alignment(), 2);
    // Calculated: light yellow.
    EXPECT_EQ(Control<platform::TextBox>(w, Row(w, "Document/IssueOrgan"))->BackColor(), 0xC0FFFF);
    // The composite field: a hidden text, no label, the button "Заполнить".
    const int composite = Row(w, "Document/Declarant");
    EXPECT_FALSE(w.Элемент(composite, 0)->Visible());
    EXPECT_EQ(Control<platform::Label>(w, composite, 1)->Caption(), QString());
    EXPECT_EQ(Control<platform::CommandButton>(w, composite, 3)->Caption(), QStringLiteral("Заполнить"));
    EXPECT_EQ(Control<platform::Label>(w, Row(w, "Document/Hidden"), 1)->Caption(), QString());
    // One list editor per list column; one tab with the section's title as its hint.
    EXPECT_TRUE(w.CmT.exists(0));
    EXPECT_TRUE(w.CmT.exists(1));
    ASSERT_EQ(w.TS1.Count(), 1);
    EXPECT_EQ(w.TS1.Item(1)->Caption(), QStringLiteral("Документ"));
    EXPECT_EQ(w.TS1.Item(1)->ToolTipText(), QStringLiteral("Сведения о документе"));
}

TEST_F(SubdocLayoutTest, GridColumnsTakeTheirShareOfTheBaseWidth) {
    subdoc::frmMDMulti w;
    w.sRVers = QStringLiteral("Document");
    w.Show(false);
    w.SetWidth(9975); // base width 9000
    w.SetHeight(7500);
    // The builder's widths, before any fitting of the columns to the grid.
    w.ResetForm();
    w.BuildControls(false, 0);
    auto* grid =
        dynamic_cast<platform::FlexGrid*>(w.Элемент(w.НомерЗакладки(QStringLiteral("Document/AppliedFiles")), 0));
    ASSERT_TRUE(grid);
    ASSERT_EQ(w.ScaleWidth(), 9975);
    ASSERT_EQ(grid->Cols(), 3);
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("! Вид файла по справочнику видов приложенных файлов"));
    EXPECT_EQ(grid->ColWidth(1), 2700);
    EXPECT_EQ(grid->ColWidth(2), 4950);
    EXPECT_EQ(grid->ColWidth(0), 900);
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("1"));
}

TEST_F(SubdocLayoutTest, RowsArePlacedInTwoColumnsFromTheTopOfTheFrame) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    ASSERT_EQ(w.Frame1.Left(), 200);
    ASSERT_EQ(w.Frame1.Top(), 900);
    const double fw = w.Frame1.Width();
    EXPECT_EQ(fw, w.ScaleWidth() - 775);
    const int x = static_cast<int>(std::nearbyint(fw * 0.5 + 100));
    const int vw = static_cast<int>(std::nearbyint(fw * 0.5 - 200));
    // Row 0, the first separator, stands at 300; row 1 under it.
    auto* first = w.Элемент(0, 1);
    EXPECT_EQ(first->Top(), 300);
    EXPECT_EQ(first->Left(), 100);
    const int y1 = 300 + w.iHtM[0].toInt() + 100;
    EXPECT_EQ(w.Элемент(1, 1)->Top(), y1);
    // A one-line text: value column, one line high; a hint under a list.
    const int number = w.НомерЗакладки(QStringLiteral("Document/Number"));
    platform::Control* box = w.Элемент(number, 0);
    EXPECT_EQ(box->Left(), x);
    EXPECT_EQ(box->Width(), vw);
    EXPECT_EQ(box->Height(), 315);
    const int code = w.НомерЗакладки(QStringLiteral("Document/CodeDocument"));
    platform::Control* hint = w.Элемент(code, 2);
    EXPECT_EQ(hint->Top(), w.Элемент(code, 0)->Top() + 315 + 50);
    EXPECT_TRUE(hint->Visible());
    // The row's height: the larger of the label's lines and the control with its hint.
    const int hintLines = w.TextWidth(w.shm[code]) / vw + 1;
    EXPECT_GE(w.iHtM[code].toInt(), 315 + w.TextHeight(w.shm[code]) * hintLines + 50);
    // A date is never wider than 1335.
    EXPECT_EQ(w.Элемент(w.НомерЗакладки(QStringLiteral("Document/Date")), 0)->Width(), std::min(vw, 1335));
    // A row of no lines adds no height.
    EXPECT_EQ(w.iHtM[w.НомерЗакладки(QStringLiteral("Document/Note"))], QStringLiteral("0"));
}

TEST_F(SubdocLayoutTest, AChoiceKeepsItsButtonUsableOverALockedText) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    const int row = w.НомерЗакладки(QStringLiteral("Document/Choice"));
    auto* text = dynamic_cast<platform::TextBox*>(w.Элемент(row, 0));
    platform::Control* button = w.Элемент(row, 3);
    ASSERT_TRUE(text && button);
    ASSERT_TRUE(button->Visible());
    EXPECT_TRUE(text->Locked());
    EXPECT_TRUE(button->Enabled());
    EXPECT_EQ(button->Left(), text->Left() + text->Width());
    // A read-only text is locked, not disabled; its label is greyed.
    const int summary = w.НомерЗакладки(QStringLiteral("NotXML_Document/Declarant"));
    auto* readOnly = dynamic_cast<platform::TextBox*>(w.Элемент(summary, 0));
    EXPECT_TRUE(readOnly->Locked());
    EXPECT_TRUE(readOnly->Enabled());
    EXPECT_FALSE(w.Элемент(summary, 1)->Enabled());
}

TEST_F(SubdocLayoutTest, ARangeOfRowsThatDoNotFitScrollsAndAllFittingGivesNone) {
    subdoc::frmMDMulti& small = Open(QStringLiteral("Document"));
    small.SetHeight(4000);
    QString key = QStringLiteral("Document");
    int instance = 1;
    small.LayoutTab(key, instance);
    EXPECT_GT(small.VS1.Max(), 0);
    // The last placed row lies inside the frame; the rows below it are hidden.
    const int last = small.LastPlacedElement;
    ASSERT_GT(last, 0);
    EXPECT_LE(small.Элемент(last, 1)->Top() + small.iHtM[last].toInt(), small.Frame1.Height());
    EXPECT_FALSE(small.Элемент(last + 1, 1)->Visible());

    subdoc::frmMDMulti& tall = Open(QStringLiteral("Declarant"));
    EXPECT_EQ(tall.VS1.Max(), 0);
}

TEST_F(SubdocLayoutTest, TheWheelOverTheFieldAreaScrollsIt) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    w.SetHeight(4000);
    QString key = QStringLiteral("Document");
    int instance = 1;
    w.LayoutTab(key, instance);
    ASSERT_GT(w.VS1.Max(), 0);
    ASSERT_EQ(w.VS1.Value(), 0);
    QWidget* area = w.Frame1.View();
    ASSERT_TRUE(area);
    // Over a label of the area, which passes the wheel on to its parent; delivered as the window system
    // delivers it.
    const int label = w.НомерЗакладки(QStringLiteral("Document/Number"));
    QWidget* target = w.Элемент(label, 1) ? w.Элемент(label, 1)->View() : nullptr;
    ASSERT_TRUE(target && target->isVisible() && area->isAncestorOf(target));
    auto turn = [&](int delta) { testsupport::TurnWheel(target, delta); };
    turn(-120);
    EXPECT_EQ(w.VS1.Value(), 1) << "towards the user: one row down";
    EXPECT_FALSE(w.Элемент(0, 1)->Visible()) << "the first row scrolled away";
    turn(120);
    EXPECT_EQ(w.VS1.Value(), 0) << "away from the user: one row up";
    EXPECT_TRUE(w.Элемент(0, 1)->Visible());
}

// A combo and a date field keep their values under the wheel, whether the focus is in a text field or in
// them, and take no focus; the field area scrolls on, one row a notch.
TEST_F(SubdocLayoutTest, TheWheelOverAComboOrDateFocusedOrNotChangesNothingAndScrollsTheArea) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    w.SetHeight(6000);
    QString key = QStringLiteral("Document");
    int instance = 1;
    w.LayoutTab(key, instance);
    ASSERT_GT(w.VS1.Max(), 0);
    auto* combo = Control<platform::ComboBox>(w, Row(w, "Document/CodeDocument"));
    auto* date = Control<platform::DatePicker>(w, Row(w, "Document/Date"));
    auto* number = Control<platform::TextBox>(w, Row(w, "Document/Number"));
    ASSERT_TRUE(combo && date && number);
    ASSERT_GT(combo->ListCount(), 1);
    for (const bool focused : {false, true}) {
        for (platform::Control* control :
             {static_cast<platform::Control*>(combo), static_cast<platform::Control*>(date)}) {
            SCOPED_TRACE(control->Name.toStdString() + (focused ? " focused" : " unfocused"));
            w.VS1.SetValue(0);
            QApplication::processEvents();
            w.LoadingM = true;
            combo->SetListIndex(0);
            date->SetDateValue(QDateTime(QDate(2020, 3, 4), QTime(0, 0)));
            w.LoadingM = false;
            ASSERT_TRUE(control->View() && control->View()->isVisible());
            ASSERT_TRUE(number->View() && number->View()->isVisible());
            platform::Control* holder = focused ? control : static_cast<platform::Control*>(number);
            holder->SetFocus();
            QApplication::processEvents();
            ASSERT_EQ(w.ActiveControl(), holder);
            w.NoSaveM = false;
            const QString text = control->Text();
            const int index = control->ListIndex();
            QWidget* view = control->View();
            QWidget* at = view->childAt(view->rect().center());
            testsupport::TurnWheel(at ? at : view, -120);
            EXPECT_EQ(control->Text(), text);
            EXPECT_EQ(control->ListIndex(), index);
            if (!focused) {
                EXPECT_NE(w.ActiveControl(), control) << "the wheel gives no focus";
            }
            EXPECT_FALSE(w.NoSaveM);
            EXPECT_EQ(w.VS1.Value(), 1) << "the area scrolls one row";
        }
    }
}

// A list cell of a table whose editor stands over its cell, the editor holding the focus or the grid:
// the wheel changes neither the editor nor the cell, and opens no search.
TEST_F(SubdocLayoutTest, TheWheelOverAListCellChangesNothingFocusedOrNot) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    int searches = 0;
    dialogs::SetClassifierSearchWindow([&](const QString&, const editor::Definitions*) {
        ++searches;
        editor::Dialogs().DialogResult = false;
    });
    struct Back {
        ~Back() { dialogs::SetClassifierSearchWindow(nullptr); }
    } back;
    const QString list = QStringLiteral("dApplied_file_kind");
    for (int i = 0; i < 4; ++i) {
        w.DefsM.sIdSpr.push_back(list);
        w.DefsM.sKodXML.push_back(QStringLiteral("0") + QString::number(i + 2));
        w.DefsM.sTSpr.push_back(QStringLiteral("Файл %1").arg(i));
        w.DefsM.sKT.push_back(QString());
    }
    auto* g = Control<platform::FlexGrid>(w, Row(w, "Document/AppliedFiles"));
    ASSERT_NE(g, nullptr);
    const int k = w.НайтиИдентификаторСправочника(QStringLiteral("Document/AppliedFiles/AppliedFile/@Kind"));
    ASSERT_GE(k, 0);
    platform::ComboBox* cell = w.CmT.at(k);
    ASSERT_NE(cell, nullptr);
    w.ЗаполнитьСправочник(*cell, list);
    ASSERT_GT(cell->ListCount(), 3);
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "the editor focused" : "the grid focused");
        w.BusyM = true;
        g->SetTextMatrix(1, 1, cell->List(2));
        w.BusyM = false;
        g->SetFocus();
        g->SetRow(1);
        g->SetCol(1);
        w.FG_EnterCell(w.ЭлементНомер(g));
        QApplication::processEvents();
        ASSERT_TRUE(cell->Visible() && cell->View());
        ASSERT_EQ(cell->Text(), cell->List(2));
        platform::Control* holder = focused ? static_cast<platform::Control*>(cell) : g;
        holder->SetFocus();
        QApplication::processEvents();
        ASSERT_TRUE(cell->Visible());
        ASSERT_EQ(w.ActiveControl(), holder);
        w.NoSaveM = false;
        for (const int delta : {-120, 120, 120}) {
            QWidget* view = cell->View();
            QWidget* at = view->childAt(view->rect().center());
            testsupport::TurnWheel(at ? at : view, delta);
            EXPECT_EQ(g->TextMatrix(1, 1), cell->List(2));
            EXPECT_EQ(cell->Text(), cell->List(2));
        }
        EXPECT_EQ(searches, 0);
        EXPECT_FALSE(w.NoSaveM);
        w.УбратьКомбо();
    }
}

// The wheel over the strip of instances selects no other instance and asks nothing, also when the next
// instance is absent and a tab change would offer to add it.
TEST_F(SubdocLayoutTest, TheWheelOverTheStripSelectsNoInstance) {
    subdoc::Catalogue().SectionMultiple[0] = true;
    subdoc::Catalogue().SectionMandatory[0] = false;
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    w.InstancesM.SetCount(0, 1);
    w.InstancesM.SetPresent(1, 0, true);
    QString key;
    bool quiet = false;
    w.ДобавитьРаздел(key, quiet);
    ASSERT_EQ(w.TS1.Count(), 2);
    w.InstancesM.SetPresent(2, 0, false);
    settings::keys::QNewPart().Write(QStringLiteral("1"));
    w.TS1.SetSelectedItem(w.TS1.Item(1));
    QApplication::processEvents();
    QTabBar* bar = w.TS1.View() ? w.TS1.View()->findChild<QTabBar*>() : nullptr;
    ASSERT_TRUE(bar && bar->isVisible());
    const size_t asked = prompts->Shown().size();
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "the strip focused" : "a field focused");
        if (focused) w.TS1.SetFocus();
        QApplication::processEvents();
        for (const int delta : {-120, -120, 120, 120, 120}) {
            testsupport::TurnWheel(bar, delta);
            EXPECT_EQ(w.TS1.SelectedItem(), w.TS1.Item(1));
        }
    }
    EXPECT_EQ(prompts->Shown().size(), asked) << "no question";
}

TEST_F(SubdocLayoutTest, AWindowTooNarrowForItsColumnsStillLaysItsRowsOut) {
    // Loaded without being drawn, so that its sizes are not rounded to whole pixels.
    subdoc::frmMDMulti w;
    w.sRVers = QStringLiteral("Document");
    w.Form_Load();
    w.SetHeight(13000);
    w.SetWidth(1175); // a field frame of 400: the label and value columns round to no width
    QString key = QStringLiteral("Document");
    int instance = 1;
    w.LayoutTab(key, instance);
    ASSERT_EQ(w.Frame1.Width(), 400);
    const int number = w.НомерЗакладки(QStringLiteral("Document/Number"));
    EXPECT_EQ(w.iHtM[number].toInt(), std::max(315, w.TextHeight(w.sCM[number])));
    const int code = w.НомерЗакладки(QStringLiteral("Document/CodeDocument"));
    EXPECT_EQ(w.iHtM[code].toInt(), std::max(315 + w.TextHeight(w.shm[code]) + 50, w.TextHeight(w.sCM[code])));
}

TEST_F(SubdocLayoutTest, ATabRemembersWhereItWasScrolledTo) {
    subdoc::Catalogue().SectionMultiple[0] = true;
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    w.SetHeight(4000);
    QString empty;
    bool quiet = false;
    w.ДобавитьРаздел(empty, quiet);
    ASSERT_EQ(w.TS1.Count(), 2);
    ASSERT_EQ(w.TS1.SelectedItem()->Caption(), QStringLiteral("Документ (2)"));
    ASSERT_GT(w.VS1.Max(), 3);
    w.VS1.SetValue(3);
    EXPECT_TRUE(w.Элемент(1000 + 3, 1)->Visible());
    EXPECT_FALSE(w.Элемент(1000 + 0, 1)->Visible());

    w.TS1.SetSelectedItem(w.TS1.Item(1));
    EXPECT_EQ(w.VS1.Value(), 0);
    EXPECT_TRUE(w.Элемент(0, 1)->Visible());
    EXPECT_FALSE(w.Элемент(1000 + 3, 1)->Visible()); // the tab left is hidden

    w.TS1.SetSelectedItem(w.TS1.Item(2));
    EXPECT_EQ(w.VS1.Value(), 3);
    EXPECT_TRUE(w.Элемент(1000 + 3, 1)->Visible());
    EXPECT_FALSE(w.Элемент(3, 1)->Visible());
}

TEST_F(SubdocLayoutTest, TabsStandForTheBuiltInstancesOnly) {
    subdoc::Catalogue().SectionMultiple[2] = true;
    subdoc::frmMDMulti& w = Open(QStringLiteral("Documents"));
    // No present instance: instance 1 stands for the section, its grid's fixed cells grey.
    ASSERT_EQ(w.TS1.Count(), 1);
    auto* grid = dynamic_cast<platform::FlexGrid*>(w.Элемент(2, 0));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->ForeColorFixed(), platform::vbButtonShadow);
    EXPECT_FALSE(grid->Enabled());
    w.InstancesM.SetCount(0, 3);
    w.InstancesM.SetPresent(1, 0, true);
    w.InstancesM.SetPresent(3, 0, true);
    w.BuildControls(true, -1);
    ASSERT_EQ(w.TS1.Count(), 2);
    EXPECT_EQ(w.TS1.Item(1)->Caption(), QStringLiteral("Документы"));
    EXPECT_EQ(w.TS1.Item(2)->Caption(), QStringLiteral("Документы (3)"));
}

} // namespace
