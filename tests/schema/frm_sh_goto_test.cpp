// The jump from a schema node to the main editor's field or table column with the node's path.
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/lookups.h"
#include "controls/grid/flexgrid.h"
#include "schema/frm_sh.h"
#include "platform/app.h"
#include "startup/program_names.h"
#include "support/form1_fixture.h"
#include "support/source_paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

namespace {

class SchemaGotoTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        NewDocument();
        form->SetCaption(QString());
        auto& d = editor::Defs();
        // A plain field and a table of a section that a new document has, and a field of one it lacks.
        for (int r = 0; r < d.FieldCount(); ++r) {
            const int section = editor::НомерРаздела(d.sR[r]);
            const bool present = document::Instances().Present(1, section);
            if (present && fieldRow < 0 && d.sE[r] == "Текст" && form->Элемент(r, 0)) fieldRow = r;
            if (present && tableRow < 0 && d.sE[r] == "Таблица" && form->Элемент(r, 0)) tableRow = r;
            if (!present && absentRow < 0 && !d.sR[r].isEmpty() && d.sE[r] == "Текст") absentRow = r;
        }
        ASSERT_GE(fieldRow, 0);
        ASSERT_GE(tableRow, 0);
        ASSERT_GE(absentRow, 0);
        for (size_t c = 0; c < d.sRt.size() && columnRow < 0; ++c) {
            if (d.sRt[c] == d.sI[tableRow]) columnRow = static_cast<int>(c);
        }
        ASSERT_GE(columnRow, 0);
        browser = std::make_unique<schema::FrmSH>(form.get());
        browser->TreeView1.Add({}, platform::tvwLast, "root", "NaturalObjectsToGKN");
    }
    void TearDown() override {
        browser.reset();
        EditorTest::TearDown();
    }

    // Adds the nodes of a path below the root (marks and comments as the tree has them) and selects
    // the last one.
    void SelectPath(const QStringList& names) {
        QString parent = "root";
        for (const QString& name : names) {
            const QString key = parent + "/" + name;
            if (!browser->TreeView1.Item(key))
                browser->TreeView1.Add(parent, platform::tvwChild, key, "O " + name + " / комментарий");
            parent = key;
        }
        browser->TreeView1.SetSelectedItem(browser->TreeView1.Item(parent));
    }
    QString SelectedTabTag() const { return form->TS1.SelectedItem() ? form->TS1.SelectedItem()->Tag : QString(); }

    int fieldRow = -1, tableRow = -1, absentRow = -1, columnRow = -1;
    std::unique_ptr<schema::FrmSH> browser;
};

TEST_F(SchemaGotoTest, ANodeFindsTheFieldByAnyOfItsPathsLetterCaseCountingAndTheFieldWinsOverAColumn) {
    auto& d = editor::Defs();
    d.sXML[fieldRow] = "NaturalObjectsToGKN/First/Path NaturalObjectsToGKN/Second/Path";
    d.sXMLT[columnRow] = "NaturalObjectsToGKN/Second/Path";
    platform::Tab* other = nullptr;
    for (int i = 1; i <= form->TS1.Count() && !other; ++i) {
        if (form->TS1.Item(i)->Tag != d.sR[fieldRow]) other = form->TS1.Item(i);
    }
    ASSERT_NE(other, nullptr);
    form->TS1.SetSelectedItem(other);

    SelectPath({"second", "path"});
    browser->GoToEditorField();
    EXPECT_EQ(form->TS1.SelectedItem(), other); // another case finds nothing, and says nothing

    SelectPath({"Second", "Path"});
    browser->GoToEditorField();
    EXPECT_EQ(SelectedTabTag(), d.sR[fieldRow]);
    EXPECT_TRUE(form->Элемент(fieldRow, 0)->Visible());
}

TEST_F(SchemaGotoTest, AColumnPathSelectsTheWholeColumnOfItsGrid) {
    auto& d = editor::Defs();
    d.sXMLT[columnRow] = "NaturalObjectsToGKN/Table/Row/@Cell";
    browser->TreeView1.Add("root", platform::tvwChild, "t", "O Table");
    browser->TreeView1.Add("t", platform::tvwChild, "r", "O M Row");
    browser->TreeView1.Add("r", platform::tvwChild, "c", "AO Cell / ячейка");
    browser->TreeView1.SetSelectedItem(browser->TreeView1.Item("c"));
    // F12 in the tree runs the jump.
    browser->TreeView1.RaiseKeyDown(platform::vbKeyF1 + 11, 0);

    auto* grid = dynamic_cast<platform::FlexGrid*>(form->Элемент(tableRow, 0));
    ASSERT_NE(grid, nullptr);
    int column = -1;
    for (int c = 1; c < grid->Cols(); ++c) {
        if (grid->TextMatrix(0, c) == d.sCt[columnRow]) column = c;
    }
    ASSERT_GE(column, 1);
    EXPECT_EQ(SelectedTabTag(), d.sZt[columnRow]);
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(grid->Col(), column);
    EXPECT_EQ(grid->RowSel(), grid->Rows() - 1);
    EXPECT_EQ(grid->ColSel(), column);
}

TEST_F(SchemaGotoTest, ASectionWithoutAPresentInstanceIsNamedByItsKey) {
    auto& d = editor::Defs();
    d.sXML[absentRow] = "NaturalObjectsToGKN/Absent";
    d.sXMLT[columnRow] = "NaturalObjectsToGKN/Table/Cell";
    d.sR[absentRow] = " " + d.sR[absentRow]; // blanks are trimmed in the message only
    document::Instances().SetPresent(1, editor::НомерРаздела(d.sZt[columnRow]), false);
    // A required caption is named without its mark "!".
    d.sC[absentRow] = " ! Поле ";
    d.sCt[columnRow] = "!Графа ";
    d.sC[tableRow] = " ! Таблица";
    const QString fieldSection = d.sR[absentRow].trimmed();
    const QString columnSection = d.sZt[columnRow].trimmed();

    prompts->ExpectMsgBox(platform::vbOK);
    prompts->ExpectMsgBox(platform::vbOK);
    SelectPath({"Absent"});
    browser->GoToEditorField();
    SelectPath({"Table", "Cell"});
    browser->GoToEditorField();
    ASSERT_EQ(prompts->Shown().size(), 2u);
    EXPECT_EQ(prompts->Shown()[0].prompt,
              "Невозможно перейти к элементу \"Поле\", так как раздел \"" + fieldSection + "\" не добавлен.");
    EXPECT_EQ(prompts->Shown()[1].prompt,
              "Невозможно перейти к элементу \"Графа\" таблицы \"Таблица\", так как раздел \"" + columnSection +
                  "\" не добавлен.");
    EXPECT_EQ(prompts->Shown()[0].style, platform::vbExclamation);
}

// On a desktop the jump leaves the browser: the main window becomes the active window and the keyboard focus
// stands in the field, or in the grid of the column, so that what the user types next goes there.
class SchemaGotoFocus : public SchemaGotoTest {
protected:
    // The main window shown, and in front of it a browser of a schema with a field and a table cell.
    void ShowBothWindows() {
        form->Show();
        const QString folder = platform::AppFolder() + "/xml" + startup::Names().ProjectCode;
        QDir().mkpath(folder);
        QFile main(folder + "/STD_NaturalObjects.xsd");
        ASSERT_TRUE(main.open(QIODevice::WriteOnly));
        main.write("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='NaturalObjectsToGKN'>"
                   "<xs:complexType><xs:sequence><xs:element name='Field' type='xs:string'/><xs:element name='Table'>"
                   "<xs:complexType><xs:sequence><xs:element name='Cell' type='xs:string'/></xs:sequence>"
                   "</xs:complexType></xs:element></xs:sequence></xs:complexType></xs:element></xs:schema>");
        main.close();
        browser = std::make_unique<schema::FrmSH>(form.get());
        browser->Show(false);
        ASSERT_TRUE(browser->IsLoaded());
    }
    void ActivateBrowser() {
        QWidget* window = browser->View();
        ASSERT_NE(window, nullptr);
        window->raise();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // Selects the browser's node of the path.
    void SelectNode(const QString& path) {
        for (int i = 1; i <= browser->TreeView1.Count(); ++i) {
            if (schema::NodePath(browser->TreeView1.Item(i)) == path) {
                browser->TreeView1.SetSelectedItem(browser->TreeView1.Item(i));
                return;
            }
        }
        FAIL() << "no node " << path.toStdString();
    }
};

TEST_F(SchemaGotoFocus, TheJumpActivatesTheMainWindowWithTheFocusInTheFieldOrTheColumnsGrid) {
    ASSERT_NO_FATAL_FAILURE(ShowBothWindows());
    // The paths are set once the main window is shown: its load builds the definitions anew.
    auto& d = editor::Defs();
    d.sXML[fieldRow] = "NaturalObjectsToGKN/Field";
    d.sXMLT[columnRow] = "NaturalObjectsToGKN/Table/Cell";
    const struct {
        const char* path;
        int row;
    } cases[] = {{"NaturalObjectsToGKN/Field", fieldRow}, {"NaturalObjectsToGKN/Table/Cell", tableRow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_NO_FATAL_FAILURE(ActivateBrowser());
        ASSERT_NO_FATAL_FAILURE(SelectNode(c.path));
        // F12 in the tree runs the jump.
        browser->TreeView1.RaiseKeyDown(platform::vbKeyF1 + 11, 0);
        platform::Control* target = form->Элемент(c.row, 0);
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->View()));
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), form->View());
        EXPECT_EQ(QApplication::focusWidget(), target->View());
        EXPECT_EQ(form->ActiveControl(), target);
    }
    browser->Unload();
    form->Hide();
}

} // namespace

namespace {

class SchemaOpenTest : public testsupport::EditorTest {};

TEST_F(SchemaOpenTest, TheOpenMenuEntryShowsOneBrowserAndTheStatusEndsReady) {
    MakeWindow();
    const QString folder = platform::AppFolder() + "/xml" + startup::Names().ProjectCode;
    QDir().mkpath(folder);
    prompts->ExpectMsgBox(platform::vbOK, "Файл XSD-схемы не найден: " + folder + "/STD_NaturalObjects.xsd");
    form->RunMenuCommand("keyXCD");
    EXPECT_EQ(schema::OpenSchemaBrowser(), nullptr);
    EXPECT_EQ(form->SB1.Panels(1)->Text(), "Готово.");

    QFile::copy(testsupport::FixturePath("schema/basic/STD_Types.xsd"), folder + "/STD_Types.xsd");
    QFile main(folder + "/STD_NaturalObjects.xsd");
    ASSERT_TRUE(main.open(QIODevice::WriteOnly));
    main.write("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:include schemaLocation='STD_Types.xsd'/>"
               "<xs:element name='NaturalObjectsToGKN' type='dRegion'/></xs:schema>");
    main.close();
    form->RunMenuCommand("keyXCD");
    schema::FrmSH* browser = schema::OpenSchemaBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->TreeView1.Count(), 1); // the root gets no type lines nor values of its own
    form->RunMenuCommand("keyXCD");
    EXPECT_EQ(schema::OpenSchemaBrowser(), browser);
    schema::CloseSchemaBrowser();
    EXPECT_EQ(schema::OpenSchemaBrowser(), nullptr);
}

// A main schema file that gives no root element: the message is said, and no window of the browser stays open,
// neither to the program nor on the screen.
TEST_F(SchemaOpenTest, AMainFileWithoutTheRootElementIsSaidAndNoBrowserWindowOpens) {
    MakeWindow();
    const QString folder = platform::AppFolder() + "/xml" + startup::Names().ProjectCode;
    QDir().mkpath(folder);
    const QString noRoot = QStringLiteral("Не найден корневой элемент схемы: STD_NaturalObjects");
    const struct {
        const char* what;
        QByteArray bytes;
        bool skippedToo; // the damaged file is named among the files that could not be read first
    } cases[] = {
        {"another element only",
         "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='Other' type='xs:string'/>"
         "</xs:schema>",
         false},
        {"a schema without elements", "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'/>", false},
        {"a file cut short", "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='Natural", true},
        {"an empty file", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile main(folder + "/STD_NaturalObjects.xsd");
        ASSERT_TRUE(main.open(QIODevice::WriteOnly | QIODevice::Truncate));
        main.write(c.bytes);
        main.close();
        testsupport::ScopedPrompter local;
        if (c.skippedToo) local->ExpectMsgBox(platform::vbOK, "STD_NaturalObjects.xsd");
        local->ExpectMsgBox(platform::vbOK, noRoot);
        form->RunMenuCommand("keyXCD");
        QApplication::processEvents();
        EXPECT_EQ(schema::OpenSchemaBrowser(), nullptr);
        ASSERT_FALSE(local->MsgBoxPrompts().isEmpty());
        EXPECT_EQ(local->MsgBoxPrompts().last(), noRoot);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible() && w->windowTitle().startsWith(QStringLiteral("Просмотр схемы")))
                << w->windowTitle().toStdString();
        EXPECT_EQ(form->SB1.Panels(1)->Text(), "Готово.");
        schema::CloseSchemaBrowser();
    }
}

} // namespace
