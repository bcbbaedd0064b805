// Section instances of the second editor: adding, deleting and emptying them with their limits and
// messages, the offer to add an optional section, a new sub-document and undo.
#include "platform/filesystem.h"
#include "platform/app.h"
#include "platform/prompter.h"
#include "settings/setting_keys.h"
#include "subdoc/frm_md_multi.h"
#include "subdoc/subdoc_window_fixture.h"

#include <QApplication>
#include <QDate>

using testsupport::SubdocTest;

namespace {

// Fixture helpers that open a "Document" window, add an instance and read tab captions; every test
// here drives one window through them.
class SubdocInstancesTest : public SubdocTest {
protected:
    // A window of "Document" whose section may have several instances.
    subdoc::frmMDMulti& OpenMultiple() {
        // Set before Open so the window is built with section 0 allowing several instances and not
        // mandatory.
        subdoc::Catalogue().SectionMultiple[0] = true;
        subdoc::Catalogue().SectionMandatory[0] = false;
        subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
        // One instance number handed out and instance 1 present, so the first Add creates instance
        // 2.
        w.InstancesM.SetCount(0, 1);
        w.InstancesM.SetPresent(1, 0, true);
        return w;
    }
    void Add(subdoc::frmMDMulti& w, bool quiet = false) {
        QString key;
        w.ДобавитьРаздел(key, quiet);
    }
    QStringList Captions(subdoc::frmMDMulti& w) {
        QStringList captions;
        // Tabs are indexed from 1 to Count inclusive.
        for (int t = 1; t <= w.TS1.Count(); ++t) captions << w.TS1.Item(t)->Caption();
        return captions;
    }
    // Instance 1's controls use this row number as their index; as the checks below use it,
    // instance 2 adds 1000 and instance 3 adds 2000.
    int NameRow(subdoc::frmMDMulti& w) { return w.НомерЗакладки(QStringLiteral("Document/Name")); }
};

// From one present instance, two adds hand out numbers 2 and 3, so the count is 3 and the new tabs
// are captioned "(2)" and "(3)".
TEST_F(SubdocInstancesTest, AddingBuildsTheNextInstanceAndSelectsItsTab) {
    subdoc::frmMDMulti& w = OpenMultiple();
    Add(w);
    Add(w);
    EXPECT_EQ(w.InstancesM.Count(0), 3);
    EXPECT_EQ(Captions(w), (QStringList{"Документ", "Документ (2)", "Документ (3)"}));
    EXPECT_EQ(w.TS1.SelectedItem()->Caption(), QStringLiteral("Документ (3)"));
    // 2000 + row is instance 3's Name field; it is visible because its tab is the selected one.
    EXPECT_TRUE(w.Элемент(2000 + NameRow(w), 0)->Visible());
    // Adding marks the window unsaved, which also puts " *" on its caption.
    EXPECT_TRUE(w.NoSaveM);
    EXPECT_EQ(w.Caption(), QStringLiteral("Окно *"));
    EXPECT_EQ(w.SB1.Panels(1)->Text(), QStringLiteral("Раздел был добавлен."));
}

// Three separate limits, each checked with the message it shows.
TEST_F(SubdocInstancesTest, TheLimitsRefuseWithTheirMessages) {
    // A single-instance section that is present.
    subdoc::frmMDMulti& single = Open(QStringLiteral("Document"));
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("может быть только в одном экземпляре"));
    // A plain "Document" section takes one instance, so Add is refused even in quiet mode and the
    // count stays 1.
    Add(single, true); // the quiet flag does not silence it
    EXPECT_EQ(single.SB1.Panels(1)->Text(), QStringLiteral("Невозможно добавить раздел."));
    EXPECT_EQ(single.InstancesM.Count(0), 1);

    // 300 instance numbers handed out, even with fewer present.
    subdoc::frmMDMulti& w = OpenMultiple();
    // The limit is on numbers handed out, not on present instances: the count set to 300 refuses
    // the next add.
    w.InstancesM.SetCount(0, 300);
    prompts->ExpectMsgBox(platform::vbOK,
                          QStringLiteral("превысит максимально допустимое количество экземпляров раздела: 300."));
    Add(w);
    EXPECT_EQ(w.InstancesM.Count(0), 300);

    // 255 tabs: refused, silently when quiet; 254 still take one.
    w.InstancesM.SetCount(0, 1);
    while (w.TS1.Count() < 254) w.TS1.Add(-1, QString(), QStringLiteral("x"))->Tag = QStringLiteral("x");
    // Reselect the section's own tab after the filler tabs are added, so Add starts from it.
    w.TS1.SetSelectedItem(w.TS1.Item(1));
    Add(w);
    // From 254 tabs one more add is taken, reaching 255; the count goes from 1 to 2.
    EXPECT_EQ(w.InstancesM.Count(0), 2);
    while (w.TS1.Count() < 255) w.TS1.Add(-1, QString(), QStringLiteral("x"))->Tag = QStringLiteral("x");
    w.TS1.SetSelectedItem(w.TS1.Item(1));
    // At 255 tabs a quiet add is refused without a message, since none is queued before it; the
    // loud add after it shows the tab limit.
    Add(w, true);
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("количество разделов: 255."));
    Add(w);
    // Neither refused add changed the count.
    EXPECT_EQ(w.InstancesM.Count(0), 2);
}

// Deleting an instance drops its tab and selects the next tab, but numbers are not reused.
TEST_F(SubdocInstancesTest, DeletingRemovesTheInstanceAndItsTabAndKeepsTheNumbers) {
    subdoc::frmMDMulti& w = OpenMultiple();
    Add(w);
    Add(w);
    w.TS1.SetSelectedItem(w.TS1.Item(2));
    // Text typed into instance 2's Name field, to show that deleting empties it.
    w.Элемент(1000 + NameRow(w), 0)->SetText(QStringLiteral("удаляемый"));
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Удалить текущий раздел?"));
    w.УдалитьРаздел();
    // With tab 2 selected, the tab list goes from (1, 2, 3) to (1, 3).
    EXPECT_EQ(Captions(w), (QStringList{"Документ", "Документ (3)"}));
    EXPECT_EQ(w.TS1.SelectedItem()->Caption(), QStringLiteral("Документ (3)"));
    EXPECT_FALSE(w.InstancesM.Present(2, 0));
    // The deleted instance's controls are emptied, not merely hidden.
    EXPECT_EQ(w.Элемент(1000 + NameRow(w), 0)->Text(), QString());
    EXPECT_EQ(w.SB1.Panels(1)->Text(), QStringLiteral("Раздел удален."));
    Add(w);
    // The count stayed at 3 after the delete, so the next add hands out 4, not 2.
    EXPECT_EQ(w.InstancesM.Count(0), 4);
    EXPECT_EQ(w.TS1.SelectedItem()->Caption(), QStringLiteral("Документ (4)"));
}

// Two refusals: the last instance of a mandatory section, and an instance that is not present.
TEST_F(SubdocInstancesTest, DeletingIsRefusedWhereItMayNotBe) {
    // The mandatory section's last instance: refused after the question.
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    // The question is asked first; the refusal comes only after "Yes".
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Удалить текущий раздел?"));
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("является обязательным"));
    w.УдалитьРаздел();
    EXPECT_TRUE(w.InstancesM.Present(1, 0));
    EXPECT_EQ(w.SB1.Panels(1)->Text(), QStringLiteral("Раздел не был удален."));
    // An instance not yet added can only be added.
    subdoc::frmMDMulti& optional = Open(QStringLiteral("Documents"));
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("можно только добавить, но нельзя удалить"));
    optional.УдалитьРаздел();
}

// Deleting the last instance keeps its tab; adding again must fill that same instance and show it.
TEST_F(SubdocInstancesTest, TheInstanceAddedAgainAfterAllWereDeletedIsTheOneShown) {
    subdoc::frmMDMulti& w = OpenMultiple();
    Add(w);
    prompts->ExpectMsgBox(platform::vbYes);
    w.УдалитьРаздел(); // instance 2 goes with its tab
    prompts->ExpectMsgBox(platform::vbYes);
    // The last remaining instance is emptied and marked absent, but its tab is kept.
    w.УдалитьРаздел(); // instance 1 is emptied, its tab stays
    ASSERT_EQ(Captions(w), QStringList{"Документ"});
    ASSERT_FALSE(w.InstancesM.Present(1, 0));
    Add(w);
    EXPECT_TRUE(w.InstancesM.Present(1, 0));
    // What is typed goes into the instance that is present, and that instance is the one shown.
    EXPECT_TRUE(w.Элемент(NameRow(w), 0)->Visible());
    EXPECT_TRUE(w.Элемент(NameRow(w), 0)->Enabled());
    EXPECT_FALSE(w.Элемент(1000 + NameRow(w), 0)->Visible());
    // A later tab change keeps showing it.
    w.TS1_Click();
    EXPECT_TRUE(w.Элемент(NameRow(w), 0)->Visible());
}

// Emptying instance 1 of the tab clears texts, leaves check boxes, resets dates to today and cuts
// grids back to one empty row.
TEST_F(SubdocInstancesTest, EmptyingATabKeepsCheckBoxesAndGivesDatesToday) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    auto set = [&](const char* key, auto apply) { apply(w.Элемент(w.НомерЗакладки(QString::fromUtf8(key)), 0)); };
    set("Document/Name", [](platform::Control* c) { c->SetText(QStringLiteral("Имя")); });
    set("Document/IsDuplicate", [](platform::Control* c) { c->SetValue(1); });
    set("Document/Date", [](platform::Control* c) {
        dynamic_cast<platform::DatePicker*>(c)->SetDateValue(QDateTime(QDate(2001, 2, 3), QTime(0, 0)));
    });
    auto* grid =
        dynamic_cast<platform::FlexGrid*>(w.Элемент(w.НомерЗакладки(QStringLiteral("Document/AppliedFiles")), 0));
    // Three rows: the header row plus two data rows, so the cut to 2 can be seen.
    grid->SetRows(3);
    grid->SetTextMatrix(2, 1, QStringLiteral("01"));
    w.очиститьВкладку(QStringLiteral("Document"), 1);
    set("Document/Name", [](platform::Control* c) { EXPECT_EQ(c->Text(), QString()); });
    set("Document/IsDuplicate", [](platform::Control* c) { EXPECT_EQ(c->Value(), 1); });
    set("Document/Date", [](platform::Control* c) {
        EXPECT_EQ(dynamic_cast<platform::DatePicker*>(c)->DateValue().date(), QDate::currentDate());
    });
    // Two rows remain: the header and one empty data row.
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->TextMatrix(1, 1), QString());
}

// With the setting at "1", opening or clicking the tab of an absent optional instance asks whether
// to add it.
TEST_F(SubdocInstancesTest, TheTabOfAnAbsentInstanceOffersToAddIt) {
    settings::keys::QNewPart().Write(QStringLiteral("1"));
    const QString offer = QStringLiteral("Добавить раздел сейчас?");
    // No: nothing added; Yes: added; Cancel: never asked again.
    prompts->ExpectMsgBox(platform::vbNo, offer);
    subdoc::frmMDMulti& w = Open(QStringLiteral("Documents"));
    EXPECT_FALSE(w.InstancesM.Present(1, 0));
    // The offer is asked with Yes, No and Cancel.
    EXPECT_EQ(prompts->Shown().back().style, platform::vbYesNoCancel | platform::vbInformation);
    prompts->ExpectMsgBox(platform::vbYes, offer);
    // "Yes" on a tab click makes instance 1 present.
    w.TS1_Click();
    EXPECT_TRUE(w.InstancesM.Present(1, 0));
    w.TS1_Click(); // present: nothing asked
    prompts->ExpectMsgBox(platform::vbCancel, offer);
    // "Cancel" writes the setting back to "0", so the click on this window asks nothing more.
    subdoc::frmMDMulti& other = Open(QStringLiteral("Documents"));
    EXPECT_EQ(settings::keys::QNewPart().Read(), QStringLiteral("0"));
    other.TS1_Click();
    EXPECT_EQ(prompts->Pending(), 0u);
}

// The offer for a section index outside the catalogue shows nothing.
TEST_F(SubdocInstancesTest, OnlyAnExistingSectionIsOffered) {
    settings::keys::QNewPart().Write(QStringLiteral("1"));
    // A fallback "No" answers any question not queued, so an unexpected offer would only raise the
    // count of shown prompts.
    prompts->SetMsgBoxFallback(platform::vbNo);
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    const size_t before = prompts->Shown().size();
    w.OfferOptionalSection(5, 1);
    w.OfferOptionalSection(-1, 1);
    EXPECT_EQ(prompts->Shown().size(), before);
}

TEST_F(SubdocInstancesTest, ANewSubDocumentTakesTheDefaultRowsOfItsTables) {
    // The checks below read this text as three rows: 01/a.pdf with its third field dropped, an
    // empty row between the two stars, and 02/b.pdf; the block under the lower-case key adds
    // nothing, giving 4 rows with the header.
    const QString text =
        QStringLiteral("Document/AppliedFiles|ignored\r\n|Document/AppliedFiles\r\n//01//a.pdf//лишнее*"
                       "*//02//b.pdf\r\nignored line|document/appliedfiles\r\n//99//x");
    ASSERT_TRUE(platform::FileSystem().WriteAll(platform::FileSystem().BuildPath(platform::AppFolder(), "tablM.txt"),
                                                text, platform::TextEncoding::Ansi));
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"), QStringLiteral("Документ"));
    // The window is marked unsaved and given a status text before "New", to see that "New" keeps
    // both.
    w.NoSaveM = true;
    w.ЗаголовокОкна();
    w.SB1.Panels(1)->SetText(QStringLiteral("как было"));
    w.RunButtonCommand(QStringLiteral("New"));
    auto* grid =
        dynamic_cast<platform::FlexGrid*>(w.Элемент(w.НомерЗакладки(QStringLiteral("Document/AppliedFiles")), 0));
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("01"));
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("a.pdf"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QString());
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("b.pdf"));
    // Column 0 holds the row number, so row 3 shows "3".
    EXPECT_EQ(grid->TextMatrix(3, 0), QStringLiteral("3"));
    EXPECT_EQ(w.TS1.SelectedItem(), w.TS1.Item(1));
    EXPECT_EQ(w.Caption(), QStringLiteral("Документ *"));
    EXPECT_EQ(w.SB1.Panels(1)->Text(), QStringLiteral("как было"));
    // The load flag is off again once "New" has finished.
    EXPECT_FALSE(w.LoadingM);
}

TEST_F(SubdocInstancesTest, UndoTakesBackTheLastEditOfTheFocusedText) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    auto* box = dynamic_cast<platform::TextBox*>(w.Элемент(w.НомерЗакладки(QStringLiteral("Document/Number")), 0));
    // The box must hold the focus, since Undo acts on the focused text.
    ASSERT_TRUE(box && box->SetFocus());
    // Lets the focus change reach the widget before typing.
    QApplication::processEvents();
    box->SetSelText(QStringLiteral("12"));
    ASSERT_EQ(box->Text(), QStringLiteral("12"));
    w.RunButtonCommand(QStringLiteral("Undo"));
    EXPECT_EQ(box->Text(), QString());
}

} // namespace
