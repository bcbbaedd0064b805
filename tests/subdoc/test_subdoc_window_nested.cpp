// Nested editing: a second editor opens a further one for its composite field or grid row (handing
// itself over as the opener), or the address dialog for an address field.
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/prompter.h"
#include "subdoc/frm_md_multi.h"
#include "subdoc/subdoc_window_fixture.h"

#include <QApplication>

using testsupport::SubdocTest;

namespace {

// What the nested window was given when it loaded.
struct Seen {
    QString sRVers, formname, isOwner, filtrDoc, caption, firstKey;
    int qMain = -2, kMain = -2, rowMain = -2;
    bool itsCopy = true;
    platform::Form* opener = nullptr;
    int shown = 0;
};

class SubdocNestedTest : public SubdocTest {
protected:
    std::function<void(subdoc::frmMDMulti&)> Record(Seen& seen) {
        return [&seen](subdoc::frmMDMulti& n) {
            seen.sRVers = n.sRVers;
            seen.formname = n.formname;
            seen.isOwner = n.isOwner;
            seen.filtrDoc = n.filtrDoc;
            seen.caption = n.Caption();
            seen.qMain = n.qMain;
            seen.kMain = n.kMain;
            seen.rowMain = n.rowMain;
            seen.itsCopy = n.itsCopy;
            seen.opener = n.Opener;
            seen.firstKey = n.DefsM.FieldCount() > 1 ? n.sIM[1] : QString();
            ++seen.shown;
        };
    }
};

TEST_F(SubdocNestedTest, ACompositeFieldOpensItsSectionWithTheFieldsHandedOver) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"), QStringLiteral("Документ - окно *"));
    const int field = w.НомерЗакладки(QStringLiteral("Document/Declarant"));
    Seen seen;
    nestedWork.push_back(Record(seen));
    // The button of the composite field has the focus: "keyRed" runs its button.
    platform::Control* button = w.Элемент(field, 3);
    ASSERT_TRUE(button->SetFocus());
    QApplication::processEvents();
    w.RunButtonCommand(QStringLiteral("keyRed"));
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.sRVers, QStringLiteral("Declarant"));
    EXPECT_EQ(seen.formname, QStringLiteral("Документ - Заявитель"));
    EXPECT_EQ(seen.caption, QStringLiteral("Документ - Заявитель"));
    EXPECT_EQ(seen.qMain, field);
    EXPECT_EQ(seen.kMain, field + 1);
    EXPECT_EQ(seen.rowMain, -1);
    EXPECT_EQ(seen.filtrDoc, QStringLiteral("558"));
    EXPECT_EQ(seen.isOwner, QStringLiteral("Документ - окно"));
    EXPECT_FALSE(seen.itsCopy);
    EXPECT_EQ(seen.opener, &w);
    EXPECT_EQ(subdoc::Exchange().FragmentElement, -1);

    // With the focus on the read-only summary under it, the composite field's button takes the focus.
    platform::Control* summary = w.Элемент(field + 1, 0);
    ASSERT_TRUE(summary->SetFocus());
    QApplication::processEvents();
    nestedWork.push_back(Record(seen));
    w.RunButtonCommand(QStringLiteral("keyRed"));
    EXPECT_EQ(seen.shown, 2);
    EXPECT_EQ(seen.qMain, field);
    EXPECT_EQ(seen.kMain, field + 1);
}

TEST_F(SubdocNestedTest, AGridRowOpensTheSectionOfItsPrintColumn) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Documents"), QStringLiteral("Документы"));
    w.filtrDoc = QStringLiteral("5581");
    const int gridId = w.НомерЗакладки(QStringLiteral("Documents"));
    auto* grid = dynamic_cast<platform::FlexGrid*>(w.Элемент(gridId, 0));
    ASSERT_TRUE(grid);
    grid->SetRows(4);
    grid->SetRow(3);
    grid->SetCol(1);
    w.FGIndexM = gridId;
    w.txtEdit.RaiseGotFocus();
    Seen seen;
    nestedWork.push_back(Record(seen));
    w.Редактирование(false);
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.sRVers, QStringLiteral("Document"));
    EXPECT_EQ(seen.formname, QStringLiteral("Документы - Документы - строка 3 - ! Реквизиты документа"));
    EXPECT_EQ(seen.qMain, gridId);
    EXPECT_EQ(seen.kMain, gridId);
    EXPECT_EQ(seen.rowMain, 3);
    EXPECT_EQ(seen.filtrDoc, QStringLiteral("5581"));
    EXPECT_EQ(seen.opener, &w);
    // The nested window's print-only field mirrors the owner's print column.
    EXPECT_EQ(seen.firstKey, QStringLiteral("NotXML_NotXML_Documents/Document"));
}

TEST_F(SubdocNestedTest, TwoNestedWindowsOfOneNameSendToTheirOwnOpener) {
    // Two windows with the same caption: the nested one takes the window that opened it.
    subdoc::frmMDMulti& first = Open(QStringLiteral("Document"), QStringLiteral("Документ"));
    subdoc::frmMDMulti& second = Open(QStringLiteral("Documents"), QStringLiteral("Документ"));
    Seen seen;
    nestedWork.push_back([&](subdoc::frmMDMulti& n) {
        Record(seen)(n);
        EXPECT_EQ(n.sCM[1], QStringLiteral("! Реквизиты документа"));
    });
    const int gridId = second.НомерЗакладки(QStringLiteral("Documents"));
    second.FGIndexM = gridId;
    second.txtEdit.RaiseGotFocus();
    second.Редактирование(false);
    EXPECT_EQ(seen.opener, &second);
    EXPECT_NE(seen.opener, &first);
}

TEST_F(SubdocNestedTest, NoEditorForTheElementSaysSo) {
    const QString message = QStringLiteral("Извините, но для данного показателя редактирование не предусмотрено.");
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    // A text field has the focus.
    ASSERT_TRUE(w.Элемент(w.НомерЗакладки(QStringLiteral("Document/Number")), 0)->SetFocus());
    QApplication::processEvents();
    prompts->ExpectMsgBox(platform::vbOK, message);
    w.RunButtonCommand(QStringLiteral("keyRed"));
    EXPECT_EQ(prompts->Shown().back().style, platform::vbInformation);
    // A grid without a print column.
    w.FGIndexM = w.НомерЗакладки(QStringLiteral("Document/AppliedFiles"));
    w.txtEdit.RaiseGotFocus();
    prompts->ExpectMsgBox(platform::vbOK, message);
    w.Редактирование(false);
}

TEST_F(SubdocNestedTest, AnAddressFieldGetsTheDialogsTextWithoutItsLastComma) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    const int field = w.НомерЗакладки(QStringLiteral("Document/Location"));
    QString owner;
    subdoc::SetSubdocAddressShower([&owner](const QString& caption) {
        owner = caption;
        editor::AddressValues().AddressResult = QStringLiteral("'77'Москва'");
        editor::AddressValues().AddressTextResult = QStringLiteral("  г. Москва, ул. Тверская, 1, ");
        editor::Dialogs().DialogResult = true;
    });
    w.Cmd_Click(field);
    EXPECT_EQ(owner, QStringLiteral("Окно"));
    EXPECT_EQ(w.Элемент(field, 0)->Text(), QStringLiteral("'77'Москва'"));
    EXPECT_EQ(w.Элемент(field + 1, 0)->Text(), QStringLiteral("г. Москва, ул. Тверская, 1"));
    // Cancel changes neither field.
    subdoc::SetSubdocAddressShower([](const QString&) { editor::Dialogs().DialogResult = false; });
    w.Cmd_Click(field);
    EXPECT_EQ(w.Элемент(field + 1, 0)->Text(), QStringLiteral("г. Москва, ул. Тверская, 1"));
}

// From the main editor into a second editor, from its grid row into a nested one, edited and closed
// with the question to save.
TEST_F(SubdocNestedTest, WindowsNestFromTheMainEditorThroughAGridRow) {
    editor::Form1 main;
    main.Routines.EndProgram = [] {};
    main.SetCaption(QStringLiteral("Реестр 1.qdx"));
    const int summary = editor::НомерЗакладки(QStringLiteral("МПШиринаГраф"));
    ASSERT_GE(summary, 0);

    Seen inner;
    bool innerAsked = false;
    nestedWork.push_back([&](subdoc::frmMDMulti& list) {
        EXPECT_EQ(list.Opener, &main);
        EXPECT_EQ(list.sIM[1], QStringLiteral("NotXML_МПШиринаГраф"));
        const int gridId = list.НомерЗакладки(QStringLiteral("Documents"));
        auto* grid = dynamic_cast<platform::FlexGrid*>(list.Элемент(gridId, 0));
        ASSERT_TRUE(grid);
        grid->SetRow(1);
        list.FGIndexM = gridId;
        list.txtEdit.RaiseGotFocus();
        nestedWork.push_back([&](subdoc::frmMDMulti& document) {
            Record(inner)(document);
            auto* name = document.Элемент(document.НомерЗакладки(QStringLiteral("Document/Name")), 0);
            name->SetText(QStringLiteral("Договор"));
            document.NoSaveM = true; // the editing marks the change
            document.ЗаголовокОкна();
            EXPECT_EQ(document.Caption(), inner.formname + QStringLiteral(" *"));
            prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("Сохранить?"));
            innerAsked = document.Unload();
        });
        list.Редактирование(false);
        // The declined save wrote nothing into the row nor marked the list modified.
        EXPECT_EQ(grid->TextMatrix(1, 1), QString());
        EXPECT_EQ(grid->TextMatrix(1, 2), QString());
        EXPECT_FALSE(list.NoSaveM);
    });

    subdoc::frmMDMulti list;
    list.sRVers = QStringLiteral("Documents");
    list.formname = QStringLiteral("Заявление - Документы");
    list.qMain = summary - 1;
    list.kMain = summary;
    list.isOwner = QStringLiteral("Реестр 1.qdx");
    const bool saved = subdoc::ShowNested(list, main);
    EXPECT_EQ(inner.shown, 1);
    EXPECT_EQ(inner.formname, QStringLiteral("Документы - Документы - строка 1 - ! Реквизиты документа"));
    EXPECT_EQ(inner.isOwner, QStringLiteral("Заявление - Документы"));
    EXPECT_TRUE(innerAsked);
    // The outer window closed without changes of its own.
    EXPECT_TRUE(saved);
    EXPECT_FALSE(list.IsLoaded());
}

} // namespace

namespace {

// From the main editor into a list of documents, from its grid row into a document, edited and closed
// with the question to save answered Yes: the list's row shows the document, and the main editor's
// field holds the list with its printed summary.
TEST_F(SubdocNestedTest, SavingOnCloseReachesTheListAndThenTheMainEditor) {
    editor::Form1 main;
    main.Routines.EndProgram = [] {};
    main.SetCaption(QStringLiteral("Реестр 1.qdx"));
    main.BuildControls(false, 0);
    const int valueField = editor::НомерЗакладки(QStringLiteral("ТЛОтметки"));
    const int summaryField = editor::НомерЗакладки(QStringLiteral("ТитулДопИнформация"));
    ASSERT_GE(valueField, 0);
    ASSERT_GE(summaryField, 0);
    ASSERT_TRUE(main.Элемент(valueField, 0));
    ASSERT_TRUE(main.Элемент(summaryField, 0));
    editor::Flags().NoSave = false;

    bool innerClosed = false, listClosed = false;
    nestedWork.push_back([&](subdoc::frmMDMulti& list) {
        EXPECT_EQ(list.Opener, &main);
        // The list opens over an empty value: its optional section is added first.
        QString key;
        bool quiet = true;
        list.ДобавитьРаздел(key, quiet);
        const int gridId = list.НомерЗакладки(QStringLiteral("Documents"));
        auto* grid = dynamic_cast<platform::FlexGrid*>(list.Элемент(gridId, 0));
        ASSERT_TRUE(grid);
        grid->SetRow(1);
        list.FGIndexM = gridId;
        list.txtEdit.RaiseGotFocus();
        nestedWork.push_back([&](subdoc::frmMDMulti& document) {
            auto field = [&document](const char* key) {
                return document.Элемент(document.НомерЗакладки(QString::fromUtf8(key)), 0);
            };
            field("NotXML_NotXML_Documents/Document")->SetText(QStringLiteral("Договор № 7"));
            field("Document/CodeDocument")->SetText(QStringLiteral("Договор (558101010000)"));
            field("Document/Name")->SetText(QStringLiteral("Договор аренды"));
            document.NoSaveM = true;
            prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Сохранить?"));
            innerClosed = document.Unload();
        });
        list.Редактирование(false);
        ASSERT_TRUE(innerClosed);
        // The list's row shows the document and keeps its value; the list is modified.
        EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("Договор № 7"));
        EXPECT_TRUE(grid->TextMatrix(1, grid->Cols() - 1).contains(QStringLiteral("<Name>Договор аренды</Name>")));
        EXPECT_TRUE(list.NoSaveM);
        EXPECT_TRUE(list.Caption().endsWith(QStringLiteral(" *")));

        list.Элемент(list.НомерЗакладки(QStringLiteral("NotXML_ТитулДопИнформация")), 0)
            ->SetText(QStringLiteral("Перечень из одного документа"));
        prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Сохранить?"));
        listClosed = list.Unload();
    });

    subdoc::frmMDMulti list;
    list.sRVers = QStringLiteral("Documents");
    list.formname = QStringLiteral("Заявление - Документы");
    list.qMain = valueField;
    list.kMain = summaryField;
    list.isOwner = QStringLiteral("Реестр 1.qdx");
    const bool saved = subdoc::ShowNested(list, main);
    EXPECT_TRUE(listClosed);
    EXPECT_TRUE(saved);
    EXPECT_FALSE(list.IsLoaded());
    const QString value = main.Элемент(valueField, 0)->Text();
    EXPECT_TRUE(value.startsWith(QStringLiteral("<Documents>"))) << value.toStdString();
    EXPECT_TRUE(value.contains(QStringLiteral("<Name>Договор аренды</Name>"))) << value.toStdString();
    EXPECT_EQ(main.Элемент(summaryField, 0)->Text(), QStringLiteral("Перечень из одного документа"));
    EXPECT_TRUE(editor::Flags().NoSave);
}

} // namespace
