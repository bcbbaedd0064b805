// The field or cell the user is typing in, as the outputs read it: every output (the saves, the auto-save,
// the XML, the archives, the signing of attached files) reads its value as leaving it would make it, and
// changes nothing under the caret; leaving it later cleans it on screen and marks nothing when the file
// holds that value already. A cell left for a field outside its table is committed and cleaned.
#include "editor/form1_user_edits_fixture.h"
#include "sign/sign_command.h"
#include "xml/export.h"
#include "xml/zip_archive.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using editor::Flags;

const QString kTyped = QStringLiteral("abc  12 ");
const QString kLeft = QStringLiteral("abc 12");

class FieldInUse : public testsupport::UserEditsTest {
protected:
    void SetUp() override {
        UserEditsTest::SetUp();
        NewDocument();
        form->bezvopr = -1;
        ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
        folder_ = HomePath() + QStringLiteral("/out");
        ASSERT_TRUE(QDir().mkpath(folder_));
        form->TextFile.SetText(DocumentPath());
    }
    QString DocumentPath() const { return folder_ + QStringLiteral("/doc.qdx"); }
    static QString FileText(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QByteArray bytes = file.readAll();
        return path.endsWith(QStringLiteral(".qdx")) ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
    }
    // The user clicks into a field ("Особые отметки" unless another is named), types, and puts the caret where
    // given (-1: it stays at the end).
    platform::TextBox* TypeRemarks(const QString& typed, int caret = -1, const char* key = "ТЛОтметки") {
        auto* box = dynamic_cast<platform::TextBox*>(Field(key));
        if (!box || !box->View()) return nullptr;
        QTest::mouseClick(box->View(), Qt::LeftButton);
        QApplication::processEvents();
        Type(typed);
        for (int k = static_cast<int>(typed.size()); caret >= 0 && k > caret; --k) Key(Qt::Key_Left);
        return box;
    }
    // A click into another field of the tab.
    void LeaveForAnotherField() {
        platform::Control* other = Field("XMLВложПапка");
        ASSERT_TRUE(other && other->View());
        QTest::mouseClick(other->View(), Qt::LeftButton);
        QApplication::processEvents();
    }
    // A click into the first cell of "Описание изменения" in "Список изменений"; its column, -1 when the grid
    // is not shown or has no such column.
    int EnterDescriptionCell(platform::FlexGrid& grid) {
        if (!grid.View() || !grid.View()->isVisible()) return -1;
        int col = -1;
        for (int c = 1; c < grid.Cols(); ++c)
            if (grid.TextMatrix(0, c).contains(QStringLiteral("Описание изменения"))) col = c;
        if (col > 0) ClickCell(grid, 1, col);
        return col;
    }
    QString folder_;
};

// "abc  1|2 " (the caret between 1 and 2), Ctrl+S, "Z": the file holds the value as leaving makes it, the
// field what the user typed with the Z where the caret was; leaving and saving again writes "abc 1Z2".
TEST_F(FieldInUse, CtrlSWritesTheFieldAsLeftAndLeavesTheCaretWhereItWas) {
    platform::TextBox* box = TypeRemarks(kTyped, 6);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->SelStart(), 6);
    Key(Qt::Key_S, Qt::ControlModifier);
    const QString first = FileText(DocumentPath());
    EXPECT_TRUE(first.contains(QStringLiteral("\"abc 12\""))) << first.toStdString();
    EXPECT_FALSE(first.contains(kTyped));
    EXPECT_EQ(box->Text(), kTyped);
    EXPECT_EQ(box->SelStart(), 6);
    EXPECT_EQ(Focused(), box->View());
    EXPECT_FALSE(Marked());

    Type(QStringLiteral("Z"));
    EXPECT_EQ(box->Text(), QStringLiteral("abc  1Z2 "));
    LeaveForAnotherField();
    EXPECT_EQ(box->Text(), QStringLiteral("abc 1Z2"));
    form->SaveCommand(false, true);
    EXPECT_TRUE(FileText(DocumentPath()).contains(QStringLiteral("\"abc 1Z2\"")));
}

// After a save that wrote the field as left, leaving it gives the value written: nothing to save, no
// question on closing. A key typed after the save is a change, and leaving keeps the mark.
TEST_F(FieldInUse, LeavingAfterTheSaveMarksTheDocumentOnlyWhenItsValueDiffers) {
    platform::TextBox* box = TypeRemarks(kTyped);
    ASSERT_NE(box, nullptr);
    form->SaveCommand(false, true);
    ASSERT_FALSE(Marked());
    LeaveForAnotherField();
    EXPECT_EQ(box->Text(), kLeft);
    EXPECT_FALSE(Marked());

    QTest::mouseClick(box->View(), Qt::LeftButton);
    QApplication::processEvents();
    Key(Qt::Key_End);
    Type(QStringLiteral("  x "));
    form->SaveCommand(false, true);
    Type(QStringLiteral("y"));
    LeaveForAnotherField();
    EXPECT_EQ(box->Text(), QStringLiteral("abc 12 x y"));
    EXPECT_TRUE(Marked());
}

// A document opened after such a save is not the one written: leaving the field marks it modified when
// leaving changes the value it was opened with.
TEST_F(FieldInUse, AfterAnotherDocumentIsOpenedLeavingTheFieldIsAChangeAgain) {
    platform::TextBox* box = TypeRemarks(kTyped);
    ASSERT_NE(box, nullptr);
    form->SaveCommand(false, true);
    QFile written(DocumentPath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QByteArray bytes = written.readAll();
    ASSERT_TRUE(bytes.contains("\"abc 12\""));
    bytes.replace("\"abc 12\"", "\"abc  12 \"");
    const QString other = folder_ + QStringLiteral("/other.qdx");
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QString path = other;
    form->Открыть(path, false);
    QApplication::processEvents();
    box = dynamic_cast<platform::TextBox*>(Field("ТЛОтметки"));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->Text(), kTyped);
    ASSERT_FALSE(Marked());
    QTest::mouseClick(box->View(), Qt::LeftButton);
    QApplication::processEvents();
    LeaveForAnotherField();
    EXPECT_EQ(box->Text(), kLeft);
    EXPECT_TRUE(Marked());
}

// The auto-save while the user types: the file gets the value as left, the field keeps what was typed, and
// leaving it afterwards leaves the document unmarked.
TEST_F(FieldInUse, TheAutoSaveWritesTheFieldAsLeftAndLeavesItAsTyped) {
    form->SaveCommand(false, true);
    platform::TextBox* box = TypeRemarks(QStringLiteral("  abc   12  "));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(Marked());
    ASSERT_TRUE(form->АвтоСохранить());
    EXPECT_TRUE(FileText(DocumentPath()).contains(QStringLiteral("\"abc 12\"")));
    EXPECT_EQ(box->Text(), QStringLiteral("  abc   12  "));
    EXPECT_EQ(box->SelStart(), 12);
    EXPECT_FALSE(Marked());
    LeaveForAnotherField();
    EXPECT_EQ(box->Text(), kLeft);
    EXPECT_FALSE(Marked());
}

// "  abc   12  " typed into a cell of "Список изменений", then a click on "Особые отметки": the cell is
// left as a move to another cell leaves it, and the file and the XML hold "abc 12".
TEST_F(FieldInUse, ACellLeftForAFieldIsCommittedCleanedAndItsEditorHidden) {
    platform::FlexGrid& grid = GridOf("ТЛИзмененияТ");
    const int col = EnterDescriptionCell(grid);
    ASSERT_GT(col, 0);
    ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
    Type(QStringLiteral("  abc   12  "));
    platform::Control* remarks = Field("ТЛОтметки");
    QTest::mouseClick(remarks->View(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(form->ActiveControl(), remarks);
    EXPECT_FALSE(form->txtEdit.Visible());
    EXPECT_EQ(grid.TextMatrix(1, col), kLeft);
    EXPECT_EQ(Focused(), remarks->View());

    form->SaveCommand(false, true);
    const QString saved = FileText(DocumentPath());
    EXPECT_TRUE(saved.contains(QStringLiteral("abc 12"))) << saved.toStdString();
    EXPECT_FALSE(saved.contains(QStringLiteral("abc   12")));
    const xml::ExportResult r = xml::ExportDocument(*form, true);
    const QString exported = r.Written ? FileText(r.FilePath) : QString();
    EXPECT_TRUE(exported.contains(QStringLiteral(">abc 12<"))) << exported.toStdString();
}

// A cell the user is still typing in is read by a save as left, while its editor stays open with the typed
// text and the caret.
TEST_F(FieldInUse, ASaveReadsTheCellInUseAsLeftAndKeepsItsEditorOpen) {
    platform::FlexGrid& grid = GridOf("ТЛИзмененияТ");
    const int col = EnterDescriptionCell(grid);
    ASSERT_GT(col, 0);
    ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
    Type(kTyped);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(FileText(DocumentPath()).contains(QStringLiteral("\"abc 12\"")));
    EXPECT_TRUE(form->txtEdit.Visible());
    EXPECT_EQ(form->ActiveControl(), &form->txtEdit);
    EXPECT_EQ(form->txtEdit.Text(), kTyped);
    EXPECT_EQ(grid.TextMatrix(1, col), kTyped);
    EXPECT_FALSE(Marked());
    Type(QStringLiteral("x"));
    EXPECT_EQ(grid.TextMatrix(1, col), QStringLiteral("abc  12 x"));
}

// A table with a cell of dashes and blanks as it came (pasted, read), then typing in another cell of it: leaving
// the cell would normalise the whole table, so a save (the user's or the auto-save) writes the table so, while the
// screen keeps the pasted and typed texts; leaving afterwards shows what the file holds and marks nothing.
TEST_F(FieldInUse, ASaveWritesTheTableOfTheCellInUseAsLeavingTheCellMakesIt) {
    const std::vector<std::pair<const char*, std::function<void()>>> saves = {
        {"Ctrl+S", [this] { Key(Qt::Key_S, Qt::ControlModifier); }},
        {"auto-save", [this] { EXPECT_TRUE(form->АвтоСохранить()); }},
    };
    int n = 0;
    for (const auto& [name, save] : saves) {
        SCOPED_TRACE(name);
        NewDocument();
        form->bezvopr = -1;
        ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
        const QString path = folder_ + QStringLiteral("/pasted") + QString::number(++n) + QStringLiteral(".qdx");
        form->TextFile.SetText(path);
        form->SaveCommand(false, true);
        platform::FlexGrid& grid = GridOf("ТЛИзмененияТ");
        const int col = EnterDescriptionCell(grid);
        ASSERT_GT(col, 0);
        // The table holds a cell of dashes and blanks as it came into it, not yet normalised.
        std::vector<QStringList> rows(2, QStringList(col, QString()));
        rows[0][col - 1] = QStringLiteral("x");
        rows[1][col - 1] = QStringLiteral(" - -");
        FillGrid(grid, rows);
        ASSERT_EQ(ColumnOf(grid, col), (QStringList{QStringLiteral("x"), QStringLiteral(" - -")}));
        ClickCell(grid, 1, col);
        ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
        Type(kTyped);
        save();
        const QString saved = FileText(path);
        EXPECT_TRUE(saved.contains(kLeft)) << saved.toStdString();
        EXPECT_FALSE(saved.contains(QStringLiteral(" - -"))) << saved.toStdString();
        EXPECT_EQ(ColumnOf(grid, col), (QStringList{kTyped, QStringLiteral(" - -")}));
        EXPECT_TRUE(form->txtEdit.Visible());
        EXPECT_FALSE(Marked());
        LeaveForAnotherField();
        EXPECT_EQ(ColumnOf(grid, col), (QStringList{kLeft, QStringLiteral("-")}));
        EXPECT_FALSE(Marked());
    }
}

// Every output that reads the document reads the field in use as left and gives it back as typed, with its
// caret: what it read is seen in the file it writes, or in the field while its first question is up.
TEST_F(FieldInUse, EveryOutputReadsTheFieldAsLeftAndGivesItBackAsTyped) {
    platform::TextBox* box = nullptr;
    QStringList seenAtMessages;
    prompts->SetMsgBoxFallback(platform::vbCancel);
    prompts->SetQuestionWatcher([&](const QString&) {
        if (box) seenAtMessages << box->Text();
    });
    const QString asPath = folder_ + QStringLiteral("/as.qdx");
    // The archives take a file attached to the document into the folder that "XMLВложПапка" names.
    const QString attached = folder_ + QStringLiteral("/plan.pdf");
    const QString xmlPath = folder_ + QStringLiteral("/shown.xml");
    for (const QString& path : {attached, xmlPath}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>");
    }
    FillGrid(GridOf("XMLДопФайлы"), {{attached}});
    const auto atMessage = [&] { return seenAtMessages.isEmpty() ? QString() : seenAtMessages.first(); };
    struct Output {
        const char* name;
        const char* field;
        std::function<QString()> run;
    };
    const std::vector<Output> outputs = {
        {"save", "ТЛОтметки",
         [&] {
             form->SaveCommand(false, true);
             return FileText(DocumentPath());
         }},
        {"save as", "ТЛОтметки",
         [&] {
             prompts->ExpectSaveFile(asPath);
             form->SaveAsCommand();
             return FileText(asPath);
         }},
        {"auto-save", "ТЛОтметки",
         [&] {
             form->АвтоСохранить();
             return FileText(asPath);
         }},
        {"export", "ТЛОтметки",
         [&] {
             const xml::ExportResult r = xml::ExportDocument(*form, true);
             return r.Written ? FileText(r.FilePath) : QString();
         }},
        {"signing of attached files", "ТЛОтметки",
         [&] {
             prompts->ExpectOpenFile({});
             sign::SignCommand(*form, sign::SignAttachedFiles);
             return atMessage();
         }},
        {"archive", "XMLВложПапка",
         [&] {
             const xml::ZipResult r = xml::MakeZipArchive(*form);
             return xml::ZipEntryNames(r.ArchivePath).join(QLatin1Char(','));
         }},
        {"archive of the viewer", "XMLВложПапка",
         [&] {
             const xml::ZipResult r = xml::PackArchive(*form, xmlPath, false);
             return xml::ZipEntryNames(r.ArchivePath).join(QLatin1Char(','));
         }},
    };
    for (const Output& output : outputs) {
        SCOPED_TRACE(output.name);
        seenAtMessages.clear();
        box = TypeRemarks(kTyped, 6, output.field);
        ASSERT_NE(box, nullptr);
        const QString read = output.run();
        EXPECT_TRUE(read.contains(kLeft)) << read.toStdString();
        EXPECT_FALSE(read.contains(kTyped)) << read.toStdString();
        EXPECT_EQ(box->Text(), kTyped);
        EXPECT_EQ(box->SelStart(), 6);
        EXPECT_EQ(Focused(), box->View());
        box->SetText(QString());
        box = nullptr;
    }
}

} // namespace
