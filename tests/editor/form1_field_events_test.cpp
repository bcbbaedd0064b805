// The events of the field controls of the main window: what marks the document modified and shows the
// mark in the caption (also while the editor fills its controls), and leaving a field cleans its text.
#include "editor/form1_editing_fixture.h"

#include "dialogs/classifier_filler.h"
#include "editor/lookups.h"
#include "editor/editor_state.h"

using namespace editor;

namespace {

// Each test starts with a new, unmarked document whose caption has been redrawn without the '*',
// so any mark seen later comes from the test itself.
class FieldEvents : public testsupport::EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        NewDocument();
        Flags().NoSave = false;
        form->ЗаголовокОкна();
    }
};

// A text change marks the document even while Loading is set, but a combo change made while
// loading does not. The caption carries '*' exactly when NoSave is set.
TEST_F(FieldEvents, ChangesMarkTheDocumentByKindAndLoading) {
    struct Case {
        const char* kind;
        bool loading;
        bool marks;
    };
    const Case cases[] = {
        {"Текст", false, true},
        {"Текст", true, true},
        {"Комбо", false, true},
        {"Комбо", true, false},
    };
    for (const auto& c : cases) {
        Flags().NoSave = false;
        form->ЗаголовокОкна();
        platform::Control* field = form->Элемент(FirstOfKind(c.kind), 0);
        ASSERT_NE(field, nullptr) << c.kind;
        Flags().Loading = c.loading;
        field->SetText(QStringLiteral("значение %1").arg(c.loading));
        Flags().Loading = false;
        EXPECT_EQ(Flags().NoSave, c.marks) << c.kind << " loading " << c.loading;
        EXPECT_EQ(form->Caption().contains(QLatin1Char('*')), c.marks) << c.kind << " loading " << c.loading;
    }
}

TEST_F(FieldEvents, ACheckBoxSetWhileLoadingNeverMarksTheDocument) {
    platform::Control* box = form->Элемент(FirstOfKind("ГалочкаДа"), 0);
    ASSERT_NE(box, nullptr);
    Flags().Loading = true;
    box->SetValue(box->Value() == 1 ? 0 : 1);
    Flags().Loading = false;
    EXPECT_FALSE(Flags().NoSave);
}

// Tag holds the combo's maximum length. Leaving trims the text, collapses runs of blanks and cuts
// it: "  ab  cdefgh " becomes "ab cdefgh" and then "ab cd". The change marks the document.
TEST_F(FieldEvents, LeavingAComboCleansItsTextAndCutsItToItsMaximum) {
    const int row = FirstOfKind("Комбо");
    auto* combo = dynamic_cast<platform::ComboBox*>(form->Элемент(row, 0));
    ASSERT_NE(combo, nullptr);
    combo->Tag = QStringLiteral("5");
    Flags().Loading = true;
    combo->SetText(QStringLiteral("  ab  cdefgh "));
    Flags().Loading = false;
    Engine().Cm_LostFocus(row);
    EXPECT_EQ(combo->Text(), QStringLiteral("ab cd"));
    EXPECT_TRUE(Flags().NoSave);

    // An already clean text leaves the document unmarked.
    Flags().NoSave = false;
    Engine().Cm_LostFocus(row);
    EXPECT_FALSE(Flags().NoSave);
    // A Tag of "-1" sets no limit, so the long text survives leaving.
    combo->Tag = QStringLiteral("-1");
    Flags().Loading = true;
    combo->SetText(QStringLiteral("длинный текст без предела"));
    Flags().Loading = false;
    Engine().Cm_LostFocus(row);
    EXPECT_EQ(combo->Text(), QStringLiteral("длинный текст без предела"));
}

TEST_F(FieldEvents, LeavingATextFieldAppliesItsNumberFormat) {
    const int row = FirstOfKind("Текст");
    platform::Control* field = form->Элемент(row, 0);
    ASSERT_NE(field, nullptr);
    // sOkr is the number format applied on leaving. The blanks go and the comma becomes a point:
    // "-1" gives "12.5", "-2" gives "13" and "00" gives "12.50". The format is cleared afterwards
    // because the definitions are shared.
    const std::pair<const char*, const char*> cases[] = {{"-1", "12.5"}, {"-2", "13"}, {"00", "12.50"}};
    for (const auto& [format, expected] : cases) {
        Defs().sOkr[row] = QString::fromUtf8(format);
        field->SetText(QStringLiteral("  12,5 "));
        Engine().Text_LostFocus(row);
        EXPECT_EQ(field->Text(), QString::fromUtf8(expected)) << format;
    }
    Defs().sOkr[row].clear();
}

// Leaving a multi-line field cleans its text: its blanks and the line breaks at its end go. A text of nothing but line
// breaks (Enter pressed in an empty field, of whichever kind) holds no value and is emptied.
TEST_F(FieldEvents, LeavingAMultiLineFieldCleansItsTextAndEmptiesOneOfNothingButLineBreaks) {
    const int id = ElementIdOf(1, НомерЗакладки(QStringLiteral("ИДКонтакт")));
    auto* box = dynamic_cast<platform::TextBox*>(form->Элемент(id, 0));
    ASSERT_TRUE(box && box->MultiLine());
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("  Лес \r\n"), QStringLiteral("Лес")},
        {QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb")},
        {QStringLiteral("x\r\n\r\n\r\n"), QStringLiteral("x")},
        {QStringLiteral("\r\n\r\n\r\n"), QString()},
        {QStringLiteral("\r\n"), QString()},
        {QStringLiteral("\r\n \r\n "), QString()},
        {QStringLiteral("\v"), QString()},
        {QStringLiteral("\u2028\u2029\f\u0085"), QString()},
    };
    // NoSave is expected only when cleaning changed the text, so "a\r\nb", which is already clean,
    // leaves the document unmarked.
    for (const auto& [typed, left] : cases) {
        box->SetText(typed);
        Flags().NoSave = false;
        Engine().TextM_LostFocus(id);
        EXPECT_EQ(box->Text(), left) << typed.toStdString();
        EXPECT_EQ(Flags().NoSave, left != typed) << typed.toStdString();
    }
}

// With idCS empty the combo has no classifier, so choosing "Найти..." simply becomes the text, and
// like any user choice it marks the document.
TEST_F(FieldEvents, ChoosingFindInAComboWithoutAListOpensNoSearchButMarksTheDocument) {
    const int row = FirstOfKind("Комбо");
    auto* combo = dynamic_cast<platform::ComboBox*>(form->Элемент(row, 0));
    ASSERT_NE(combo, nullptr);
    Defs().idCS[row].clear();
    combo->AddItem(QStringLiteral("Найти..."));
    combo->ChooseItem(combo->ListCount() - 1);
    EXPECT_EQ(combo->Text(), QStringLiteral("Найти..."));
    EXPECT_TRUE(Flags().NoSave);
    EXPECT_TRUE(form->Caption().contains(QLatin1Char('*')));
}

// "Найти..." in a classifier field holding a saved value: Отмена gives the value back and leaves the
// document unmarked; OK takes the entry chosen and marks it.
TEST_F(FieldEvents, ACancelledSearchGivesTheFieldItsValueBackAndOkTakesTheChoice) {
    const int row = FirstOfKind("Комбо");
    auto* combo = dynamic_cast<platform::ComboBox*>(form->Элемент(row, 0));
    ASSERT_NE(combo, nullptr);
    // The classifier name is saved here and restored at the end, because Defs is shared with the
    // other tests.
    const QString list = Defs().idCS[row];
    Defs().idCS[row] = QStringLiteral("dRegions");
    combo->Clear();
    for (const char* item : {"Найти...", "Москва", "Тверь"}) combo->AddItem(QString::fromUtf8(item));
    // Selecting "Тверь" under Loading stands for a saved value, so it does not mark the document.
    Flags().Loading = true;
    combo->SetListIndex(2);
    Flags().Loading = false;
    Flags().NoSave = false;
    form->ЗаголовокОкна();
    bool ok = false;
    // The search window is replaced by a stub that answers with ok. After OK the field shows
    // "Москва", not the "77 Москва" the stub returned.
    dialogs::SetClassifierSearchWindow([&](const QString&, const editor::Definitions*) {
        Dialogs().DialogResult = ok;
        Dialogs().ChosenValue = QStringLiteral("77 Москва");
    });
    combo->ChooseItem(0);
    EXPECT_EQ(combo->Text(), QStringLiteral("Тверь"));
    EXPECT_EQ(combo->ListIndex(), 2);
    EXPECT_FALSE(Flags().NoSave);
    EXPECT_FALSE(form->Caption().contains(QLatin1Char('*')));
    ok = true;
    combo->ChooseItem(0);
    EXPECT_EQ(combo->Text(), QStringLiteral("Москва"));
    EXPECT_TRUE(Flags().NoSave);
    EXPECT_TRUE(form->Caption().contains(QLatin1Char('*')));
    dialogs::SetClassifierSearchWindow(nullptr);
    Defs().idCS[row] = list;
}

// This finds the first visible one-line Текст field on the first section's rows, from
// FirstFieldRow[0] up to FirstFieldRow[1]. Return must then leave that field with some other
// control focused.
TEST_F(FieldEvents, EnterInAOneLineTextFieldMovesTheFocusToAnotherField) {
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
    const auto& d = Defs();
    int one = -1;
    for (int i = d.FirstFieldRow[0]; i < d.FirstFieldRow[1] && one < 0; ++i) {
        platform::Control* c = form->Элемент(i, 0);
        if (d.sE[i] == QStringLiteral("Текст") && c && c->Visible() && dynamic_cast<platform::TextBox*>(c) &&
            !dynamic_cast<platform::TextBox*>(c)->MultiLine())
            one = i;
    }
    ASSERT_GE(one, 0);
    platform::Control* field = form->Элемент(one, 0);
    ASSERT_TRUE(field->SetFocus());
    QApplication::processEvents();
    ASSERT_EQ(form->ActiveControl(), field);
    QTest::keyClick(field->View(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_NE(form->ActiveControl(), field);
    EXPECT_NE(form->ActiveControl(), nullptr);
}

} // namespace

namespace {

TEST_F(FieldEvents, ClearingTheColumnWidthBoxMarksTheDocumentAndRestoresTheDefaultWidths) {
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Настройки")));
    const int row = НомерЗакладки(QStringLiteral("МПШиринаГраф"));
    ASSERT_GE(row, 0);
    platform::Control* box = form->Элемент(row, 0);
    ASSERT_TRUE(box && box->Visible());
    Flags().NoSave = false;
    // The width of column 2 of the parcels' table is set to "1" so that restoring iWtStart is a
    // visible change. The value is put back at the end.
    const int column = testsupport::EditingTest::ColumnRowOf(2);
    const QString saved = Defs().iWt[column];
    Defs().iWt[column] = QStringLiteral("1");
    ASSERT_TRUE(box->SetFocus());
    QApplication::processEvents();
    const int before = box->Value();
    // Toggling and then forcing 0 makes at least one change and leaves the box cleared, whatever
    // its starting value.
    box->SetValue(before == 1 ? 0 : 1);
    if (box->Value() == 1) box->SetValue(0); // the test ends on a cleared box
    EXPECT_TRUE(Flags().NoSave);
    EXPECT_TRUE(form->Caption().contains(QLatin1Char('*')));
    EXPECT_EQ(Defs().iWt[column], Defs().iWtStart[column]);
    Defs().iWt[column] = saved;
}

} // namespace
