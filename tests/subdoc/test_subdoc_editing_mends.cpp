// The second editor's editing on a shown window, where it once went wrong: the classifier search of a
// field combo over the window's own lists, the password field that stays one line and hides its text,
// the readable text that never shows a password, and the fields of an optional section that is not
// added.
#include "dialogs/dialog_windows.h"
#include "dialogs/classifier_filler.h"
#include "editor/definitions.h"
#include "platform/clipboard.h"
#include "subdoc/frm_md_multi.h"
#include "subdoc/subdoc_text.h"
#include "subdoc/subdoc_window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

using testsupport::SubdocTest;

namespace {

class SubdocEditingMends : public SubdocTest {
protected:
    static void AddRow(editor::Definitions& d, const QString& list, const QString& code, const QString& text) {
        d.sIdSpr.push_back(list);
        d.sKodXML.push_back(code);
        d.sTSpr.push_back(text);
        d.sKT.push_back(QString());
    }
    // What the search window showed: its title, every node when it opened, the nodes left after the
    // word "особый" was typed (the first of them chosen with Enter).
    struct Search {
        bool opened = false;
        QString title;
        QStringList all, nodes;
    };
    Search SearchThrough(const std::function<void()>& trigger) {
        dialogs::InstallDialogWindows();
        Search r;
        QTimer::singleShot(0, [&r] {
            QWidget* search = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->windowTitle().startsWith(QStringLiteral("Найти: "))) search = top;
            if (!search) return;
            r.opened = true;
            r.title = search->windowTitle();
            r.all = NodeTexts(search->findChild<QTreeWidget*>());
            auto* edit = search->findChild<QLineEdit*>();
            search->activateWindow();
            QApplication::setActiveWindow(search);
            (void)QTest::qWaitForWindowActive(search);
            for (QChar ch : QStringLiteral("особый")) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
                if (edit) QApplication::sendEvent(edit, &press), QApplication::sendEvent(edit, &release);
            }
            QTest::qWait(700);
            r.nodes = NodeTexts(search->findChild<QTreeWidget*>());
            if (edit && !r.nodes.isEmpty()) QTest::keyClick(edit, Qt::Key_Return);
            if (search->isVisible()) search->close();
        });
        trigger();
        dialogs::SetClassifierSearchWindow(nullptr);
        return r;
    }
    // The node texts of a tree, in tree order.
    static QStringList NodeTexts(QTreeWidget* tree) {
        QStringList texts;
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
            texts << item->text(0);
            for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
        };
        for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i));
        return texts;
    }
};

// "Найти..." of a field combo opens the search over the lists of the window, not over the program's
// own classifier table: an entry the window alone has is found and chosen, one that only the program's
// table has is not offered.
TEST_F(SubdocEditingMends, FindInAFieldComboSearchesTheWindowsOwnLists) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    ASSERT_TRUE(w.IsLoaded());
    const QString list = QStringLiteral("dDocKind");
    for (int i = 0; i < 8; ++i)
        AddRow(w.DefsM, list, QStringLiteral("5582") + QString::number(i) + QStringLiteral("0000000"),
               QStringLiteral("Вид %1").arg(i));
    AddRow(w.DefsM, list, QStringLiteral("558299000000"), QStringLiteral("Особый вид"));
    AddRow(editor::Defs(), list, QStringLiteral("999999000000"), QStringLiteral("Особый встроенный"));
    auto* combo =
        dynamic_cast<platform::ComboBox*>(w.Элемент(w.НомерЗакладки(QStringLiteral("Document/CodeDocument")), 0));
    ASSERT_NE(combo, nullptr);
    w.ЗаполнитьСправочник(*combo, list);
    ASSERT_EQ(combo->List(0), dialogs::SearchItemText());

    const Search found = SearchThrough([&] { combo->ChooseItem(0); });
    ASSERT_TRUE(found.opened) << "the search window opens";
    EXPECT_EQ(found.title, QStringLiteral("Найти: ! Код документа"));
    EXPECT_TRUE(found.all.contains(QStringLiteral("558230000000 Вид 3"))) << found.all.join('|').toStdString();
    EXPECT_FALSE(found.all.join('|').contains(QStringLiteral("999999000000")));
    EXPECT_EQ(found.nodes, QStringList{QStringLiteral("558299000000 Особый вид")});
    EXPECT_EQ(combo->Text(), QStringLiteral("Особый вид"));
}

// "Найти..." called off, in a field combo and in a list cell that hold values: each keeps its value and the
// window stays unmodified.
TEST_F(SubdocEditingMends, ACancelledSearchKeepsTheValueOfAFieldAndOfAListCell) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    const QString list = QStringLiteral("dDocKind");
    for (int i = 0; i < 8; ++i)
        AddRow(w.DefsM, list, QStringLiteral("5582") + QString::number(i) + QStringLiteral("0000000"),
               QStringLiteral("Вид %1").arg(i));
    auto* combo =
        dynamic_cast<platform::ComboBox*>(w.Элемент(w.НомерЗакладки(QStringLiteral("Document/CodeDocument")), 0));
    ASSERT_NE(combo, nullptr);
    w.ЗаполнитьСправочник(*combo, list);
    ASSERT_EQ(combo->List(0), dialogs::SearchItemText());
    w.LoadingM = true;
    combo->SetListIndex(3);
    w.LoadingM = false;
    const QString value = combo->Text();
    w.NoSaveM = false;
    int searches = 0;
    dialogs::SetClassifierSearchWindow([&](const QString&, const editor::Definitions*) {
        ++searches;
        editor::Dialogs().DialogResult = false;
    });
    combo->ChooseItem(0);
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(combo->Text(), value);
    EXPECT_EQ(combo->ListIndex(), 3);
    EXPECT_FALSE(w.NoSaveM);

    const QString cellList = QStringLiteral("dApplied_file_kind");
    for (int i = 0; i < 8; ++i)
        AddRow(w.DefsM, cellList, QStringLiteral("0") + QString::number(i + 2), QStringLiteral("Файл %1").arg(i));
    auto* g = dynamic_cast<platform::FlexGrid*>(w.Элемент(w.НомерЗакладки(QStringLiteral("Document/AppliedFiles")), 0));
    ASSERT_NE(g, nullptr);
    const int k = w.НайтиИдентификаторСправочника(QStringLiteral("Document/AppliedFiles/AppliedFile/@Kind"));
    ASSERT_GE(k, 0);
    platform::ComboBox* cell = w.CmT.at(k);
    ASSERT_NE(cell, nullptr);
    w.ЗаполнитьСправочник(*cell, cellList);
    ASSERT_EQ(cell->List(0), dialogs::SearchItemText());
    w.BusyM = true;
    g->SetTextMatrix(1, 1, cell->List(2));
    w.BusyM = false;
    g->SetFocus();
    g->SetRow(1);
    g->SetCol(1);
    w.FG_EnterCell(w.ЭлементНомер(g));
    QApplication::processEvents();
    ASSERT_TRUE(cell->Visible());
    w.NoSaveM = false;
    cell->ChooseItem(0);
    EXPECT_EQ(searches, 2);
    EXPECT_EQ(g->TextMatrix(1, 1), cell->List(2));
    EXPECT_EQ(cell->Text(), cell->List(2));
    EXPECT_FALSE(w.NoSaveM);
    dialogs::SetClassifierSearchWindow(nullptr);
}

// The same in a list cell of a table: the search offers the window's list, and the entry chosen goes
// into the cell.
TEST_F(SubdocEditingMends, FindInAListCellSearchesTheWindowsOwnLists) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    const QString list = QStringLiteral("dApplied_file_kind");
    for (int i = 0; i < 8; ++i)
        AddRow(w.DefsM, list, QStringLiteral("0") + QString::number(i + 2), QStringLiteral("Файл %1").arg(i));
    AddRow(w.DefsM, list, QStringLiteral("77"), QStringLiteral("Особый файл"));
    AddRow(editor::Defs(), list, QStringLiteral("99"), QStringLiteral("Особый встроенный"));
    auto* g = dynamic_cast<platform::FlexGrid*>(w.Элемент(w.НомерЗакладки(QStringLiteral("Document/AppliedFiles")), 0));
    ASSERT_NE(g, nullptr);
    const int k = w.НайтиИдентификаторСправочника(QStringLiteral("Document/AppliedFiles/AppliedFile/@Kind"));
    ASSERT_GE(k, 0);
    platform::ComboBox* combo = w.CmT.at(k);
    ASSERT_NE(combo, nullptr);
    w.ЗаполнитьСправочник(*combo, list);
    ASSERT_EQ(combo->List(0), dialogs::SearchItemText());
    g->SetFocus();
    g->SetRow(1);
    g->SetCol(1);
    w.FG_EnterCell(w.ЭлементНомер(g));
    QApplication::processEvents();
    ASSERT_TRUE(combo->Visible());

    const Search found = SearchThrough([&] { combo->ChooseItem(0); });
    ASSERT_TRUE(found.opened) << "the search window opens";
    EXPECT_TRUE(found.all.contains(QStringLiteral("03 Файл 1"))) << found.all.join('|').toStdString();
    EXPECT_FALSE(found.all.join('|').contains(QStringLiteral("Особый встроенный")));
    EXPECT_EQ(found.nodes, QStringList{QStringLiteral("77 Особый файл")});
    EXPECT_EQ(combo->Text(), QStringLiteral("Особый файл"));
}

// A file name typed into a file cell of a table, then "Выбрать файл…" picked from the cell's list and the
// file dialog cancelled: the cell keeps the typed name, and with nothing typed it stays as it was.
TEST_F(SubdocEditingMends, ACancelledFileChoiceKeepsTheTypedNameInTheCell) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    auto* g = dynamic_cast<platform::FlexGrid*>(w.Элемент(w.НомерЗакладки(QStringLiteral("Document/AppliedFiles")), 0));
    ASSERT_NE(g, nullptr);
    const int k = w.НайтиИдентификаторСправочника(QStringLiteral("Document/AppliedFiles/AppliedFile/@Name"));
    ASSERT_GE(k, 0);
    platform::ComboBox* combo = w.CmT.at(k);
    ASSERT_NE(combo, nullptr);
    AddRow(w.DefsM, QStringLiteral("dVibrat"), QStringLiteral("1"), QStringLiteral("Выбрать файл…"));
    w.ЗаполнитьСправочник(*combo, QStringLiteral("dVibrat"));
    const int rows = g->Rows();
    ASSERT_GE(rows, 2);
    for (const QString& typed : {QStringLiteral("scan1.tif"), QString()}) {
        SCOPED_TRACE(typed.toStdString());
        w.УбратьКомбо();
        g->SetTextMatrix(1, 2, QString());
        g->SetFocus();
        g->SetRow(1);
        g->SetCol(2);
        w.FG_EnterCell(w.ЭлементНомер(g));
        QApplication::processEvents();
        ASSERT_TRUE(combo->Visible());
        int item = -1;
        for (int i = 0; i < combo->ListCount(); ++i)
            if (combo->List(i) == QStringLiteral("Выбрать файл…")) item = i;
        ASSERT_GE(item, 0);
        combo->SetFocus();
        QApplication::processEvents();
        auto* line = combo->View() ? combo->View()->findChild<QLineEdit*>() : nullptr;
        ASSERT_NE(line, nullptr);
        QTest::keyClicks(line, typed);
        ASSERT_EQ(g->TextMatrix(1, 2), typed);
        prompts->ExpectOpenFile({});
        combo->ChooseItem(item);
        QApplication::processEvents();
        prompts->VerifyAllAnswered();
        EXPECT_EQ(g->TextMatrix(1, 2), typed);
        EXPECT_EQ(g->Rows(), rows);
    }
}

// A password field is one line that hides its characters, whatever number of lines its row gives.
TEST_F(SubdocEditingMends, APasswordFieldOfThreeLinesIsOneLineThatHidesItsCharacters) {
    QString& fields = subdoc::Catalogue().FieldText;
    const QString one = QStringLiteral("'Пароль доступа''Пароль'1'");
    ASSERT_TRUE(fields.contains(one));
    fields.replace(one, QStringLiteral("'Пароль доступа''Пароль'3'"));
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    const int row = w.НомерЗакладки(QStringLiteral("Document/Password"));
    ASSERT_GE(row, 0);
    auto* box = dynamic_cast<platform::TextBox*>(w.Элемент(row, 0));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->MultiLine());
    EXPECT_EQ(box->PasswordChar(), QStringLiteral("*"));
    EXPECT_EQ(w.TextM[1].at(row), nullptr) << "no multi-line box is made for it";
    ASSERT_TRUE(box->Visible());
    box->SetFocus();
    QApplication::processEvents();
    auto* line = qobject_cast<QLineEdit*>(box->View());
    ASSERT_NE(line, nullptr) << "the field shows as a one-line box";
    QTest::keyClicks(line, QStringLiteral("secret"));
    EXPECT_EQ(box->Text(), QStringLiteral("secret"));
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    EXPECT_NE(line->displayText(), QStringLiteral("secret"));
    const QString dir = qEnvironmentVariable("ZELENTAR_SHOTS");
    if (!dir.isEmpty()) w.View()->grab().save(QDir(dir).filePath(QStringLiteral("subdoc_password.png")));
}

// The readable text of a value (what the opener's row shows) leaves out the value of a password field,
// at any depth of the fragment, and keeps the rest.
TEST_F(SubdocEditingMends, TheReadableTextOfAValueNeverShowsAPassword) {
    struct Case {
        const char* xml;
        const char* readable;
    } cases[] = {
        {"<Document><Number>12</Number><Password>секрет</Password><Date>2020-01-01</Date></Document>",
         "12, 2020-01-01"},
        {"<Document><Password>секрет</Password></Document>", "добавлены сведения"},
        {"<Document><Password><Inner>секрет</Inner></Password><Name>Акт</Name></Document>", "Акт"},
        // An element of the same name elsewhere is no password field.
        {"<Document><Name><Password>открыто</Password></Name></Document>", "открыто"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(subdoc::ReadableFragmentText(QString::fromUtf8(c.xml)), QString::fromUtf8(c.readable)) << c.xml;
    // Keys given by the caller may carry more of the path in front of the fragment's root.
    EXPECT_EQ(subdoc::ReadableFragmentText(QStringLiteral("<Document><Name>Акт</Name><Code>7</Code></Document>"),
                                           {QStringLiteral("Input_Data/Documents/Document/code")}),
              QStringLiteral("Акт"));
}

// The grid of an optional section that is not added takes no input: neither the user's click nor an
// entry into one of its cells shows an in-cell editor, so nothing typed lands in it (the save would
// write nothing of it). Once the section is added, the same entry edits the cell.
TEST_F(SubdocEditingMends, TheGridOfASectionNotAddedTakesNoInput) {
    // The request made optional.
    subdoc::SubdocCatalogue& c = subdoc::Catalogue();
    for (size_t s = 0; s < c.SectionKeys.size(); ++s)
        if (c.SectionKeys[s] == QStringLiteral("Requests_GZK_Realty")) c.SectionMandatory[s] = false;
    subdoc::frmMDMulti& w = Open(QStringLiteral("Requests_GZK_Realty"));
    auto* g = dynamic_cast<platform::FlexGrid*>(
        w.Элемент(w.НомерЗакладки(QStringLiteral("Requests_GZK_Realty/Current_Changes")), 0));
    ASSERT_NE(g, nullptr);
    ASSERT_FALSE(w.InstancesM.Present(1, 0));
    EXPECT_FALSE(g->Enabled());
    auto enterAndType = [&] {
        QTest::mouseClick(g->View(), Qt::LeftButton, {}, QPoint(80, 30));
        g->SetRow(1);
        g->SetCol(2);
        w.FG_EnterCell(w.ЭлементНомер(g));
        QApplication::processEvents();
        if (w.txtEdit.Visible() && w.txtEdit.View()) QTest::keyClicks(w.txtEdit.View(), QStringLiteral("typed"));
        QApplication::processEvents();
    };
    enterAndType();
    EXPECT_FALSE(w.txtEdit.Visible()) << "no in-cell editor over the grid of a section not added";
    EXPECT_EQ(g->TextMatrix(1, 2), QString());
    const QString dir = qEnvironmentVariable("ZELENTAR_SHOTS");
    if (!dir.isEmpty()) w.View()->grab().save(QDir(dir).filePath(QStringLiteral("subdoc_not_added.png")));

    QString key;
    bool quiet = true;
    w.ДобавитьРаздел(key, quiet);
    ASSERT_TRUE(w.InstancesM.Present(1, 0));
    EXPECT_TRUE(g->Enabled());
    enterAndType();
    EXPECT_TRUE(w.txtEdit.Visible());
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("typed"));
}

} // namespace
