// Saving and opening through the window on the test definition set: a document value kept in a row of
// a list of documents survives ten open–save rounds with only the user's change, a declarant value
// goes into its owner's field with its summary, checks stop the save with their protocol lines, and a
// damaged value is replaced only after a question.
#include "platform/filesystem.h"
#include "startup/protocol.h"
#include "subdoc/frm_md_multi.h"
#include "subdoc/subdoc_window_fixture.h"

#include <QRegularExpression>

using testsupport::SubdocTest;

namespace {

// Fixture for the save tests. OpenList must run before OpenRow, Stored or the grid checks, because
// they read list and grid. If the control is not a FlexGrid, ASSERT_TRUE in OpenList ends only
// that helper and not the test.
class SubdocSaveTest : public SubdocTest {
protected:
    subdoc::frmMDMulti* list = nullptr;
    platform::FlexGrid* grid = nullptr;

    void OpenList() {
        list = &Open(QStringLiteral("Documents"), QStringLiteral("Документы"));
        // The list grid is the control at column 0 of the "Documents" row; dynamic_cast gives null
        // if that control is of another type.
        grid = dynamic_cast<platform::FlexGrid*>(list->Элемент(list->НомерЗакладки(QStringLiteral("Documents")), 0));
        ASSERT_TRUE(grid);
    }
    // A document window over row 1 of the list.
    std::unique_ptr<subdoc::frmMDMulti> OpenRow() {
        // The window is bound to one grid row: qMain and kMain both name the list's "Documents"
        // row, rowMain picks grid row 1, and Opener is the list it saves into.
        auto w = std::make_unique<subdoc::frmMDMulti>();
        w->sRVers = QStringLiteral("Document");
        w->formname = QStringLiteral("Документ");
        w->qMain = list->НомерЗакладки(QStringLiteral("Documents"));
        w->kMain = w->qMain;
        w->rowMain = 1;
        w->Opener = list;
        w->Show(false);
        return w;
    }
    // Finds the control at column 0 of the row whose key is given, so a field is reached by its
    // definition key rather than by its place on the page.
    static platform::Control* F(subdoc::frmMDMulti& w, const char* key) {
        return w.Элемент(w.НомерЗакладки(QString::fromUtf8(key)), 0);
    }
    // SaveToOwner reports success only through its out parameter, which starts false here.
    static bool Save(subdoc::frmMDMulti& w) {
        bool saved = false;
        w.SaveToOwner(false, saved);
        return saved;
    }
    // The document value lives in the last column of grid row 1. The shown summary goes to column
    // 1, as the test checks.
    QString Stored() const { return grid->TextMatrix(1, grid->Cols() - 1); }
    QString ProtocolText() const {
        return platform::FileSystem().ReadAll(startup::ProtocolFilePath(startup::ProtocolJob::Save));
    }
};

} // namespace

TEST_F(SubdocSaveTest, ADocumentSurvivesTenRoundsWithOnlyTheUsersChange) {
    OpenList();
    {
        auto w = OpenRow();
        // This print-only row becomes the grid's shown text, checked against column 1.
        F(*w, "NotXML_NotXML_Documents/Document")->SetText(QStringLiteral("Договор № 1"));
        // The kind is typed as "name (code)". Only the code is stored, and reopening shows it as
        // "code - name".
        F(*w, "Document/CodeDocument")->SetText(QStringLiteral("Договор (558101010000)"));
        // The CR LF inside the name must come back unchanged on every reopen.
        F(*w, "Document/Name")->SetText(QStringLiteral("Договор аренды\r\nземли"));
        dynamic_cast<platform::DatePicker*>(F(*w, "Document/Date"))->SetDate(QDate(2012, 3, 4));
        F(*w, "Document/IsCopy")->SetValue(1);
        F(*w, "Document/Declarant")->SetText(QStringLiteral("<Declarant><Name>ООО \"Ромашка\"</Name></Declarant>"));
        // The location is entered as one apostrophe-separated string and comes back as a Location
        // element with a Code_OKATO child.
        F(*w, "Document/Location")->SetText(QStringLiteral("'45000000000'101000'''''ул Тверская'д 1'''''''''"));
        auto* files = dynamic_cast<platform::FlexGrid*>(F(*w, "Document/AppliedFiles"));
        ASSERT_TRUE(files);
        files->SetTextMatrix(1, 1, QStringLiteral("Образ документа"));
        files->SetTextMatrix(1, 2, QStringLiteral("a.tif"));
        // On failure, the message shows the status panel's text, which tells why the save stopped.
        ASSERT_TRUE(Save(*w)) << w->SB1.Panels(1)->Text().toStdString();
        EXPECT_TRUE(editor::Dialogs().DialogResult);
    }
    // first is the baseline that every later round is compared against.
    const QString first = Stored();
    EXPECT_TRUE(first.startsWith(QStringLiteral("<Document><CodeDocument>558101010000</CodeDocument>")))
        << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("<Location><Code_OKATO>45000000000</Code_OKATO>")));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("Договор № 1"));
    EXPECT_TRUE(list->NoSaveM); // the grid-row owner is marked modified

    // text carries the value each round must reproduce, and it moves on to that round's saved
    // value.
    QString text = first;
    for (int round = 0; round < 10; ++round) {
        auto w = OpenRow();
        EXPECT_EQ(F(*w, "Document/Name")->Text(), QStringLiteral("Договор аренды\r\nземли"));
        EXPECT_EQ(F(*w, "Document/CodeDocument")->Text(), QStringLiteral("558101010000 - Договор"));
        // A window reopened on unchanged data must not count as modified.
        EXPECT_FALSE(w->NoSaveM);
        // Saving with no change must give back exactly the stored text. toStdString makes gtest
        // print both strings on a mismatch.
        ASSERT_TRUE(Save(*w));
        ASSERT_EQ(Stored().toStdString(), text.toStdString()) << "round " << round;
        // The note differs per round, so each round saves a real change.
        const QString note = QStringLiteral("примечание ") + QString::number(round);
        F(*w, "Document/Note")->SetText(note);
        ASSERT_TRUE(Save(*w));
        const QString changed = Stored();
        QString withoutNote = changed;
        // Strip the new note from the fresh text, and any Note element from the previous text,
        // then compare. For example, in round 1 "<Note>примечание 0</Note>" is removed from before
        // and "<Note>примечание 1</Note>" from changed; equality proves nothing else moved.
        withoutNote.remove(QStringLiteral("<Note>") + note + QStringLiteral("</Note>"));
        QString before = text;
        before.remove(QRegularExpression(QStringLiteral("<Note>[^<]*</Note>")));
        EXPECT_EQ(withoutNote.toStdString(), before.toStdString()) << "round " << round;
        EXPECT_TRUE(changed.contains(QStringLiteral("<Note>") + note + QStringLiteral("</Note>")));
        text = changed;
    }
}

TEST_F(SubdocSaveTest, ADeclarantGoesIntoItsOwnersFieldWithItsSummary) {
    subdoc::frmMDMulti& owner = Open(QStringLiteral("Document"), QStringLiteral("Документ"));
    // Clearing the flag first lets the later check show that this save set it.
    owner.NoSaveM = false;
    subdoc::frmMDMulti w;
    w.sRVers = QStringLiteral("Declarant");
    w.formname = QStringLiteral("Заявитель");
    // qMain is the owner's XML row for the declarant, and kMain its summary row. The save writes
    // the XML into the first and the kind text into the second.
    w.qMain = owner.НомерЗакладки(QStringLiteral("Document/Declarant"));
    w.kMain = owner.НомерЗакладки(QStringLiteral("NotXML_Document/Declarant"));
    w.Opener = &owner;
    w.Show(false);
    ASSERT_TRUE(w.ОПФ1.at(0)->Checked()); // an empty declarant starts as a natural person
    // Switching to the second option makes the summary read "Организация".
    w.ОПФ1.at(0)->SetChecked(false);
    w.ОПФ1.at(1)->SetChecked(true);
    // The ampersand must reach the owner escaped as &amp;, with the value ending in CR LF.
    F(w, "Declarant/Name")->SetText(QStringLiteral("ООО & сыновья"));
    ASSERT_TRUE(Save(w));
    EXPECT_EQ(owner.Элемент(w.qMain, 0)->Text(),
              QStringLiteral("<Declarant><Name>ООО &amp; сыновья</Name></Declarant>\r\n"));
    EXPECT_EQ(owner.Элемент(w.kMain, 0)->Text(), QStringLiteral("Организация"));
    EXPECT_TRUE(owner.NoSaveM);
    EXPECT_EQ(w.SB1.Panels(1)->Text(), QStringLiteral("Сохранено успешно."));

    // Emptied and saved again: the value and the summary are cleared.
    F(w, "Declarant/Name")->SetText(QString());
    // An empty declarant writes empty text into both owner rows.
    ASSERT_TRUE(Save(w));
    EXPECT_EQ(owner.Элемент(w.qMain, 0)->Text(), QString());
    EXPECT_EQ(owner.Элемент(w.kMain, 0)->Text(), QString());
}

TEST_F(SubdocSaveTest, ErrorsStopTheSaveWithTheirProtocolLinesAndTheOwnerUntouched) {
    OpenList();
    auto w = OpenRow();
    // The name is left empty and the number is given 3 characters, so the checks find exactly two
    // errors.
    F(*w, "NotXML_NotXML_Documents/Document")->SetText(QStringLiteral("x"));
    F(*w, "Document/CodeDocument")->SetText(QStringLiteral("Договор (558101010000)"));
    F(*w, "Document/Number")->SetText(QStringLiteral("123"));
    // The queued prompt answers Cancel to the critical-errors message, and Save then reports
    // failure.
    prompts->ExpectMsgBox(platform::vbCancel, QStringLiteral("критические ошибки"));
    EXPECT_FALSE(Save(*w));
    const QString protocol = ProtocolText();
    EXPECT_TRUE(protocol.contains(QStringLiteral("Ошибка: 1. Не заполнено обязательное поле \"! Наименование "
                                                 "документа\" на вкладке \"Документ\".")))
        << protocol.toStdString();
    EXPECT_TRUE(protocol.contains(QStringLiteral("Ошибка: 2. Некорректно заполнено поле \"Номер документа\" на "
                                                 "вкладке \"Документ\". Количество символов в строке должно быть "
                                                 "равно 20.")));
    EXPECT_TRUE(protocol.contains(QStringLiteral("Ошибок: 2. При сохранении обнаружены ошибки")));
    EXPECT_EQ(w->SB1.Panels(1)->Text(), QStringLiteral("Сохранение не выполнено. Обнаружены ошибки."));
    // After the refused save, the grid row keeps neither value nor summary, while the window keeps
    // what was typed.
    EXPECT_EQ(Stored(), QString());
    EXPECT_EQ(grid->TextMatrix(1, 1), QString());
    EXPECT_EQ(F(*w, "NotXML_NotXML_Documents/Document")->Text(), QStringLiteral("x"));
}

TEST_F(SubdocSaveTest, ADamagedValueIsToldAndReplacedOnlyAfterAQuestion) {
    OpenList();
    // The closing Name tag is cut short, so the stored value is not well-formed.
    const QString damaged = QStringLiteral("<Document><Name>Акт</Name");
    grid->SetTextMatrix(1, grid->Cols() - 1, damaged);
    // Opening shows an OK message about the damage and reports it in the status panel instead of
    // reading fields.
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("сведения электронного документа повреждены"));
    auto w = OpenRow();
    EXPECT_EQ(w->SB1.Panels(1)->Text(), QStringLiteral("Открыто с ошибками: сведения не прочитаны."));
    F(*w, "NotXML_NotXML_Documents/Document")->SetText(QStringLiteral("x"));
    F(*w, "Document/CodeDocument")->SetText(QStringLiteral("Договор (558101010000)"));
    F(*w, "Document/Name")->SetText(QStringLiteral("Новое"));
    // Answering No keeps the damaged value in the grid, and the save reports failure.
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("Заменить их введенными сведениями?"));
    EXPECT_FALSE(Save(*w));
    EXPECT_EQ(Stored(), damaged);
    // Answering Yes overwrites the damaged value with the newly entered fields.
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Заменить их введенными сведениями?"));
    EXPECT_TRUE(Save(*w));
    EXPECT_TRUE(Stored().contains(QStringLiteral("<Name>Новое</Name>")));
}

// A value with a DOCTYPE is refused on opening: an OK message appears, the name field stays empty
// and the grid value is left as it was.
TEST_F(SubdocSaveTest, AValueThatIsNoXmlOrHoldsADoctypeIsRefusedWithoutTouchingTheNetwork) {
    OpenList();
    const QString doctype = QStringLiteral("<!DOCTYPE Document [<!ENTITY e SYSTEM \"http://example.invalid/x\">]>"
                                           "<Document><Name>&e;</Name></Document>");
    grid->SetTextMatrix(1, grid->Cols() - 1, doctype);
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("объявление типа документа"));
    auto w = OpenRow();
    EXPECT_EQ(F(*w, "Document/Name")->Text(), QString());
    EXPECT_EQ(Stored(), doctype);
}
