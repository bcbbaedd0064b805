// The main window's settings operations: field values through the settings store, the sheet dump,
// the window caption, the XML-export parameters, the path settings and the auto-save interval.
#include "support/form1_fixture.h"
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/settings_store.h"
#include "settings/settings_fields.h"
#include "settings/xml_params.h"
#include "startup/program_names.h"
#include "support/scripted_prompter.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using editor::Form1;

namespace {

class SettingsTest : public testsupport::EditorTest {
protected:
    // The base setup runs before NewDocument, so every test starts on a newly created document.
    void SetUp() override {
        EditorTest::SetUp();
        NewDocument();
    }

    // Turns a field key into its control through the key's row and ElementIdOf(instance, row). A
    // key with no row gives nullptr, so tests that may meet such a key assert on the result.
    platform::Control* Field(const QString& key, int instance = 1, int part = 0) {
        const int row = editor::НомерЗакладки(key);
        return row < 0 ? nullptr : form->Элемент(editor::ElementIdOf(instance, row), part);
    }
    // Reads the raw value under "Settings". "<нет>" comes back only when nothing was written,
    // which separates an absent entry from an empty one.
    QString Stored(const QString& key) {
        return platform::GetSetting(platform::ProgramName(), "Settings", key, "<нет>");
    }
};

// The first field of each kind in "Настройки".
int FirstOfKind(const QString& kind) {
    const auto& d = editor::Defs();
    const int s = editor::НомерРаздела("Настройки");
    // Scans only the rows of "Настройки", from its FirstFieldRow up to the next section's.
    // МППутьПлана is skipped because the round-trip test shows it is never kept in the store.
    // Returns -1 when no field of that kind exists.
    for (int r = d.FirstFieldRow[s]; r < d.FirstFieldRow[s + 1]; ++r)
        if (d.sE[r] == kind && d.sI[r] != "МППутьПлана") return r;
    return -1;
}

} // namespace

TEST_F(SettingsTest, SettingsSectionRoundTripsThroughTheStore) {
    const auto& d = editor::Defs();
    const int text = FirstOfKind("Текст");
    const int check = FirstOfKind("ГалочкаДа");
    const int combo = FirstOfKind("Комбо");
    ASSERT_GE(text, 0);
    ASSERT_GE(check, 0);
    ASSERT_GE(combo, 0);
    // The embedded quotes check that the stored text comes back exactly as typed.
    form->Элемент(text, 0)->SetText("значение с \"кавычками\"");
    form->Элемент(check, 0)->SetValue(0);
    form->Элемент(combo, 0)->SetText("выбор");
    Field("МППутьПлана")->SetText("/план");

    // Saving the "Настройки" sheet writes each field under its sI key. The plan path gets no entry
    // at all, so it reads back as "<нет>".
    form->СохранитьЛист("Настройки", "МППечататьПрочерки", "-1");
    EXPECT_EQ(Stored(d.sI[text]), QString("значение с \"кавычками\""));
    EXPECT_EQ(Stored(d.sI[check]), QString("0"));
    EXPECT_EQ(Stored(d.sI[combo]), QString("выбор"));
    EXPECT_EQ(Stored("МППутьПлана"), QString("<нет>"));

    // A new document takes the values over; the check box comes back clear. The fields typed above made
    // the document modified: it is dropped unsaved.
    prompts->ExpectMsgBox(platform::vbNo, "Сохранить изменения");
    // The new document takes its settings fields from the store, so the three values come back.
    form->СоздатьФайл();
    EXPECT_EQ(form->Элемент(text, 0)->Text(), QString("значение с \"кавычками\""));
    EXPECT_EQ(form->Элемент(check, 0)->Value(), 0);
    EXPECT_EQ(form->Элемент(combo, 0)->Text(), QString("выбор"));
    // The plan path is the one field that is not carried over to the new document.
    EXPECT_NE(Field("МППутьПлана")->Text(), QString("/план"));
}

TEST_F(SettingsTest, MissingOrEmptyOrRefusedValuesChangeNothing) {
    const auto& d = editor::Defs();
    const int text = FirstOfKind("Текст");
    const int check = FirstOfKind("ГалочкаДа");
    form->Элемент(text, 0)->SetText("оставить");
    const QString app = platform::ProgramName();
    // An empty stored text must not clear the field, and a check box value that is not a number
    // must not change the box.
    platform::SaveSetting(app, "Settings", d.sI[text], "");
    platform::SaveSetting(app, "Settings", d.sI[check], "не число");
    // The box's state is read before the load, so the check does not depend on its default.
    const int before = form->Элемент(check, 0)->Value();
    form->ЗагрузитьЛист("Настройки", "МППечататьПрочерки", "");
    EXPECT_EQ(form->Элемент(text, 0)->Text(), QString("оставить"));
    EXPECT_EQ(form->Элемент(check, 0)->Value(), before);
}

TEST_F(SettingsTest, TemplateFieldIsRestoredInEveryInstance) {
    // Adding a second Физлицо instance asks this question, and "Yes" lets it go ahead.
    prompts->ExpectMsgBox(platform::vbYes, "Добавить раздел сейчас?");
    // The Физлицо tab is selected first, so ДобавитьРаздел acts on that section.
    for (int i = 1; i <= form->TS1.Count(); ++i)
        if (form->TS1.Item(i)->Caption() == "Физлицо") form->TS1.SetSelectedItem(form->TS1.Item(i));
    form->ДобавитьРаздел("Физлицо", false);
    platform::SaveSetting(platform::ProgramName(), "Settings", "ШБФизлицо", "шаблон ФЛ.doc");
    // Loading one template key fills the field in both instance 1 and instance 2.
    form->ЗагрузитьЛист("Физлицо", "ШБФизлицо", "");
    EXPECT_EQ(Field("ШБФизлицо", 1)->Text(), QString("шаблон ФЛ.doc"));
    EXPECT_EQ(Field("ШБФизлицо", 2)->Text(), QString("шаблон ФЛ.doc"));
}

TEST_F(SettingsTest, SheetDumpOfFilledTablesOnly) {
    const auto& d = editor::Defs();
    int tableRow = -1;
    // Finds the first table field whose section is present in instance 1 of the new document.
    for (int r = 0; r < d.FieldCount() && tableRow < 0; ++r)
        if (d.sE[r] == "Таблица" && document::Instances().Present(1, editor::НомерРаздела(d.sR[r]))) tableRow = r;
    ASSERT_GE(tableRow, 0) << "a table in a mandatory section";
    // SheetDump is shared state, so it is cleared to leave only this test's output.
    settings::SheetDump().clear();
    form->СохранитьЛист(d.sR[tableRow], d.sI[tableRow], d.sI[tableRow]);
    // An empty table adds nothing to the dump.
    EXPECT_TRUE(settings::SheetDump().isEmpty());
    auto* grid = dynamic_cast<platform::FlexGrid*>(form->Элемент(tableRow, 0));
    ASSERT_NE(grid, nullptr);
    grid->SetTextMatrix(1, 1, "x");
    form->СохранитьЛист(d.sR[tableRow], d.sI[tableRow], d.sI[tableRow]);
    // Each save appends to the dump, so two saves of the filled table give two entries with the
    // same key.
    form->СохранитьЛист(d.sR[tableRow], d.sI[tableRow], d.sI[tableRow]);
    const auto entries = settings::ParseTableDefaults(settings::SheetDump());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Key, d.sI[tableRow]);
    // Grid cell (1,1) becomes the first cell of the entry's first row.
    EXPECT_EQ(entries[0].Rows[0].value(0), QString("x"));
}

TEST_F(SettingsTest, NothingIsStoredForAnAbsentSection) {
    Field("ШБЮрлицо")->SetText("не сохранять");
    // Юрлицо is not in a new document, so saving its sheet leaves the store without this key.
    form->СохранитьЛист("Юрлицо", "ШБЮрлицо", "-1");
    EXPECT_EQ(Stored("ШБЮрлицо"), QString("<нет>"));
}

TEST_F(SettingsTest, CaptionFollowsTheModifiedFlag) {
    const QString tail = settings::ProductName() + " " + settings::VersionText();
    // Only the last part of the path is shown. With NoSave on, a "*" follows the name to mark the
    // document modified.
    form->TextFile.SetText("/где-то/Реестр 5");
    editor::Flags().NoSave = true;
    form->ЗаголовокОкна();
    EXPECT_EQ(form->Caption(), "Реестр 5* - " + tail);
    editor::Flags().NoSave = false;
    form->ЗаголовокОкна();
    EXPECT_EQ(form->Caption(), "Реестр 5 - " + tail);
    // A blank name leaves the product and version alone, with no " - " separator.
    form->TextFile.SetText("  ");
    editor::Flags().NoSave = true;
    form->ЗаголовокОкна();
    EXPECT_EQ(form->Caption(), tail);
}

TEST_F(SettingsTest, ExportParametersFromTheSettingsFields) {
    Field("МПГУИД")->SetValue(2);
    // The surrounding spaces are trimmed on export.
    Field("МПXMLПрефикс")->SetText("  Префикс ");
    Field("МПXMLДатаУказ")->SetValue(0);
    Field("МПXMLОтправитель")->SetText("отправитель");
    // Copies the field values into the shared XmlParameters read below.
    form->запомнитьПараметрыXML();
    const auto& p = settings::XmlParameters();
    EXPECT_TRUE(p.XmlUniqueFileName); // greyed counts as set
    EXPECT_EQ(p.XmlFilePrefix, QString("Префикс"));
    EXPECT_FALSE(p.XmlDateInFileName);
    EXPECT_EQ(p.XmlSenderCode, QString("отправитель"));
}

TEST_F(SettingsTest, AutoSaveMinutesFromTheField) {
    platform::Control* field = Field("МПАвтоФайл");
    ASSERT_NE(field, nullptr);
    // Worked cases: "15" gives 15, "90" is capped at 60, "2.5" is cut to 2, and empty text gives
    // 0.
    for (auto [text, minutes] : std::vector<std::pair<QString, int>>{{"15", 15}, {"90", 60}, {"2.5", 2}, {"", 0}}) {
        field->SetText(text);
        EXPECT_EQ(form->СколькоМинут(), minutes) << text.toStdString();
    }
}

TEST_F(SettingsTest, OnePathSettingMovesTheFolderBetweenNameAndPlanPath) {
    platform::Control* box = Field("МПВсеФайлыОдинПуть");
    platform::Control* plan = Field("МППутьПлана");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(plan, nullptr);
    const QString registers = HomePath() + "/" + startup::Names().RegistersFolder;
    // Loading is raised only while the box changes, and ApplyOnePathSetting is then called by
    // hand, so each result below follows from that call.
    editor::Flags().Loading = true;
    box->SetValue(1);
    editor::Flags().Loading = false;
    form->TextFile.SetText("Реестр 1");
    // With the box on, the plan path becomes the registers folder and the name stays bare.
    // МППутьФайлМП is locked and the plan path is editable.
    form->ApplyOnePathSetting(true);
    EXPECT_EQ(plan->Text(), registers);
    EXPECT_EQ(form->TextFile.Text(), QString("Реестр 1"));
    EXPECT_TRUE(Field("МППутьФайлМП")->Locked());
    EXPECT_FALSE(plan->Locked());

    editor::Flags().Loading = true;
    box->SetValue(0);
    editor::Flags().Loading = false;
    // With the box off, the locks swap, and the name still has no folder.
    form->ApplyOnePathSetting(true);
    EXPECT_EQ(form->TextFile.Text(), QString("Реестр 1"));
    EXPECT_TRUE(plan->Locked());
    EXPECT_FALSE(Field("МППутьФайлМП")->Locked());

    plan->SetText("/другая/папка");
    form->ApplyOnePathSetting(true);
    // After the plan folder changes, applying the setting with the box off joins that folder onto
    // the name.
    EXPECT_EQ(form->TextFile.Text(), QString("/другая/папка/Реестр 1"));
}
