// The user's save replaces no file unasked: a name box that names another existing document asks as
// "Сохранить как" does; a file that another window or program has written since this window read or wrote
// it asks before its bytes are replaced; the remembered lists keep what other windows added to them.
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/filesystem.h"
#include "startup/program_names.h"
#include "support/form1_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class SaveGuard : public testsupport::NewDocumentTest {
protected:
    void SetUp() override {
        NewDocumentTest::SetUp();
        // The one-folder setting would send the file into the folder field's text.
        Field("МПВсеФайлыОдинПуть")->SetValue(0);
    }
    QString Document(const QString& name) const { return Registers() + "/" + name + ".qdx"; }
    QString ListFile(const char* base) const {
        return HomePath() + "/" + QString::fromLatin1(base) + startup::Names().ProjectCode.toLower() + ".txt";
    }
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray ReadFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString ReadText(const QString& path) {
        return platform::DecodeText(ReadFile(path), platform::TextEncoding::Ansi);
    }
    static QByteArray Ansi(const QString& text) { return platform::EncodeText(text, platform::TextEncoding::Ansi); }
    // A document file holding one value of "Особые отметки".
    static QByteArray DocumentBytes(const QString& remark) {
        return Ansi("\"Титульный\",\"1\",\"ТЛОтметки\",\"" + remark + "\"\r\n");
    }
    void Open(const QString& path) {
        QString p = path;
        form->Открыть(p, false);
        ASSERT_EQ(Status(), QString("Файл успешно открыт."));
    }
    // A change the user makes: "Особые отметки" and the document marked.
    void Edit(const QString& remark) {
        Field("ТЛОтметки")->SetText(remark);
        editor::Flags().NoSave = true;
        form->ЗаголовокОкна();
    }
    static QString Replace(const QString& path) { return path + " уже существует.\r\nЗаменить его?"; }
    static QString Changed(const QString& path) {
        return "Файл \"" + path +
               "\" изменен после того, как был открыт или сохранен в этой программе (возможно, в другом окне). "
               "Заменить его?";
    }
    // The last question shown; an empty one when none was.
    testsupport::ShownQuestion LastAsked() const {
        return prompts->Shown().empty() ? testsupport::ShownQuestion{} : prompts->Shown().back();
    }
    static constexpr int kAsking = platform::vbYesNo | platform::vbExclamation | platform::vbDefaultButton2;
};

// Steps of a user: two documents in "Реестры ЗЛТ", "Бета" open, "Реестр 1" typed into the name box, Ctrl+S.
TEST_F(SaveGuard, ANameBoxNamingAnotherExistingDocumentAsksBeforeReplacingIt) {
    const QString first = Document("Реестр 1");
    const QString beta = Document("Бета");
    const QByteArray firstBytes = DocumentBytes("первый");
    WriteFile(first, firstBytes);
    WriteFile(beta, DocumentBytes("бета"));
    Open(beta);
    Edit("бета, исправлено");
    form->TextFile.SetText("Реестр 1");

    // No: nothing is written, the document stays modified and keeps its file.
    prompts->ExpectMsgBox(platform::vbNo, Replace(first));
    form->SaveCommand(false, true);
    prompts->VerifyAllAnswered();
    EXPECT_EQ(LastAsked().prompt, Replace(first));
    EXPECT_EQ(LastAsked().style, kAsking);
    EXPECT_EQ(ReadFile(first), firstBytes);
    EXPECT_EQ(ReadFile(beta), DocumentBytes("бета"));
    EXPECT_EQ(Status(), QString("Файл не был сохранен."));
    EXPECT_TRUE(editor::Flags().NoSave);
    EXPECT_EQ(form->DocumentFile, beta);

    // Yes: the document is written over "Реестр 1", which is its file from now on.
    prompts->ExpectMsgBox(platform::vbYes, Replace(first));
    form->SaveCommand(false, true);
    prompts->VerifyAllAnswered();
    EXPECT_TRUE(ReadText(first).contains("\"ТЛОтметки\",\"бета, исправлено\"")) << ReadText(first).toStdString();
    EXPECT_EQ(ReadFile(beta), DocumentBytes("бета"));
    EXPECT_EQ(Status(), "Файл сохранен: " + first);
    EXPECT_FALSE(editor::Flags().NoSave);
    EXPECT_EQ(form->DocumentFile, first);

    // Its own file is saved into without a question (an unexpected one fails the test).
    Edit("еще раз");
    form->SaveCommand(false, true);
    EXPECT_TRUE(ReadText(first).contains("\"ТЛОтметки\",\"еще раз\""));
    EXPECT_EQ(Status(), "Файл сохранен: " + first);
}

// The question to save before a document is dropped saves through the same routine: it asks too.
TEST_F(SaveGuard, TheSaveAtTheQuestionToSaveAsksTooAndNoKeepsTheWindow) {
    const QString other = Document("Другой");
    WriteFile(other, DocumentBytes("другой"));
    Edit("новый документ");
    form->TextFile.SetText("Другой");
    int cancel = 0;
    prompts->ExpectMsgBox(platform::vbYes, "Сохранить изменения?").ExpectMsgBox(platform::vbNo, Replace(other));
    form->Form_QueryUnload(cancel, 0);
    prompts->VerifyAllAnswered();
    EXPECT_NE(cancel, 0);
    EXPECT_EQ(ReadFile(other), DocumentBytes("другой"));
    EXPECT_TRUE(editor::Flags().NoSave);
}

// "Сохранить как" asks in its own dialog before it returns an existing file: the save asks no second time.
// A name the save then changes (the extension added) is a file the dialog did not agree to replace.
TEST_F(SaveGuard, SaveAsIntoAnExistingFileAsksOnlyInItsDialog) {
    const QString chosen = Document("Выбранный");
    WriteFile(chosen, DocumentBytes("выбранный"));
    Edit("сохранен как");
    prompts->ExpectSaveFile(chosen);
    EXPECT_TRUE(form->SaveAsCommand());
    prompts->VerifyAllAnswered();
    EXPECT_TRUE(ReadText(chosen).contains("\"ТЛОтметки\",\"сохранен как\""));
    EXPECT_EQ(form->DocumentFile, chosen);

    const QString typed = Registers() + "/Набранный.txt";
    const QString saved = typed + ".qdx";
    WriteFile(saved, DocumentBytes("набранный"));
    prompts->ExpectSaveFile(typed).ExpectMsgBox(platform::vbNo, Replace(saved));
    EXPECT_FALSE(form->SaveAsCommand());
    prompts->VerifyAllAnswered();
    EXPECT_EQ(ReadFile(saved), DocumentBytes("набранный"));
    EXPECT_EQ(form->DocumentFile, chosen);
    EXPECT_EQ(form->TextFile.Text(), QString("Выбранный"));
}

// Another window (or program) writes the document's file between this window's reading or saving and its
// save: the save asks; No keeps the other's bytes, Yes writes this document, and the save after it asks
// nothing. Bytes written again unchanged are no change.
TEST_F(SaveGuard, AFileChangedOnDiskSinceItWasReadOrSavedAsksBeforeItIsReplaced) {
    struct Case {
        const char* name;
        bool savedFirst;        // the window has saved the file itself before the other writer came
        const char* otherWrote; // the other's value of "Особые отметки"; null: the same bytes again
    };
    const Case cases[] = {
        {"another window saved a longer text after the open", false, "общий, изменено в первом окне"},
        {"another window saved as many bytes after the open", false, "ОБЩИЙ"},
        {"another window saved after this window's save", true, "изменено после сохранения"},
        {"the same bytes written again after the open", false, nullptr},
        {"the same bytes written again after this window's save", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument();
        Field("МПВсеФайлыОдинПуть")->SetValue(0);
        const QString path = Document("Общий");
        WriteFile(path, DocumentBytes("общий"));
        Open(path);
        if (c.savedFirst) {
            Edit("общий");
            form->SaveCommand(false, true);
            ASSERT_EQ(Status(), "Файл сохранен: " + path);
        }
        const QByteArray seen = ReadFile(path);
        const QByteArray other = c.otherWrote ? DocumentBytes(QString::fromUtf8(c.otherWrote)) : seen;
        WriteFile(path, other);
        // A later time, as a second writer leaves it.
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(QFileInfo(path).lastModified().addSecs(5), QFileDevice::FileModificationTime));
        }
        Edit("изменено во втором окне");

        if (!c.otherWrote) {
            form->SaveCommand(false, true);
            EXPECT_EQ(Status(), "Файл сохранен: " + path);
            EXPECT_TRUE(ReadText(path).contains("\"ТЛОтметки\",\"изменено во втором окне\""));
            prompts->VerifyAllAnswered();
            continue;
        }
        prompts->ExpectMsgBox(platform::vbNo, Changed(path));
        form->SaveCommand(false, true);
        prompts->VerifyAllAnswered();
        EXPECT_EQ(LastAsked().prompt, Changed(path));
        EXPECT_EQ(LastAsked().style, kAsking);
        EXPECT_EQ(ReadFile(path), other);
        EXPECT_EQ(Status(), QString("Файл не был сохранен."));
        EXPECT_TRUE(editor::Flags().NoSave);
        // Asked again at the next save, while the file is still the other's.
        prompts->ExpectMsgBox(platform::vbYes, Changed(path));
        form->SaveCommand(false, true);
        prompts->VerifyAllAnswered();
        EXPECT_TRUE(ReadText(path).contains("\"ТЛОтметки\",\"изменено во втором окне\""));
        EXPECT_EQ(Status(), "Файл сохранен: " + path);
        EXPECT_FALSE(editor::Flags().NoSave);
        // What this window wrote is what it remembers: the next save asks nothing.
        Edit("и еще раз");
        form->SaveCommand(false, true);
        EXPECT_TRUE(ReadText(path).contains("\"ТЛОтметки\",\"и еще раз\""));
        prompts->VerifyAllAnswered();
    }
}

// Two windows each remember a value of a free combo: the second window's save keeps the value the first
// one wrote into the list file after the second had read it, and adds its own after it. The table-list
// file keeps its records the same way. Nothing is written twice.
TEST_F(SaveGuard, TheRememberedListsKeepWhatAnotherWindowAddedAndAddTheirOwn) {
    const QString list = ListFile("list");
    const QString tableList = ListFile("listt");
    const QString header = "\"Гранвел:Зелентарь\",\"\",\"1.0.0\"\r\n";
    const QString theirs = "\"Настройки\",\"МПXMLПрефикс\",\"Из первого окна\"";
    const QString theirCell = "\"Участки\",\"ЗУПриродОб\",\"ЗУЦел\",\"Сад, из первого окна\"";
    const QString ours = "\"Настройки\",\"МПXMLПрефикс\",\"Из второго окна\"";
    // The first window saves after this one was built.
    WriteFile(list, Ansi(header + theirs + "\r\n"));
    WriteFile(tableList, Ansi(header + theirCell + "\r\n"));
    Field("МПXMLПрефикс")->SetText("Из второго окна");
    form->TextFile.SetText("Второе окно");
    form->SaveCommand(false, true);
    ASSERT_EQ(Status(), "Файл сохранен: " + Document("Второе окно"));

    QString text = ReadText(list);
    EXPECT_EQ(text.count(theirs), 1) << text.toStdString();
    EXPECT_EQ(text.count(ours), 1) << text.toStdString();
    EXPECT_LT(text.indexOf(theirs), text.indexOf(ours));
    EXPECT_EQ(ReadText(tableList).count(theirCell), 1) << ReadText(tableList).toStdString();

    // The first window adds one more; this window saves again: every value once.
    const QString more = "\"Настройки\",\"МПXMLПрефикс\",\"Еще из первого\"";
    WriteFile(list, Ansi(header + theirs + "\r\n" + more + "\r\n"));
    form->SaveCommand(false, true);
    text = ReadText(list);
    for (const QString& record : {theirs, more, ours}) EXPECT_EQ(text.count(record), 1) << text.toStdString();
    EXPECT_EQ(ReadText(tableList).count(theirCell), 1);
    EXPECT_TRUE(text.startsWith("\"Гранвел:Зелентарь\"")) << text.toStdString();
    EXPECT_FALSE(text.contains("\r\n\r\n"));
}

} // namespace
