// Opening and saving documents in the main window: the round trip, the open command's dialog, failed
// opens, Save As and the recent files.
#include "dialogs/dialog_windows.h"
#include "dialogs/frm_editor.h"
#include "document/command_line.h"
#include "document/document_file.h"
#include "document/form1_fields.h"
#include "document/instance_state.h"
#include "document/recent_files.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/recent_documents.h"
#include "platform/settings_store.h"
#include "startup/program_names.h"
#include "support/form1_fixture.h"
#include "support/permissions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Shared helpers for the open and save tests. The tests expect each one to begin on the fixture's
// new, unsaved document named "Реестр 1" (see the failed-open checks). The helpers read and write
// files directly, open a path through the window, take a text snapshot of the whole document and
// fill every field.
class OpenSaveTest : public testsupport::NewDocumentTest {
protected:
    // An ASSERT failing here ends only this helper, not the calling test. The test then goes on
    // and fails later on the file's contents.
    void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as an empty array, the same as an empty file. Byte
    // comparisons against it then fail instead of stopping the run.
    QByteArray ReadFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Открыть takes the path by non-const reference, so a copy is passed. Whatever the call does
    // to the string stays in the copy and never reaches the caller's argument.
    void Open(const QString& path) {
        QString p = path;
        form->Открыть(p, false);
    }
    // Every tab and every value of the document as text.
    QStringList Snapshot() {
        // One line per tab and one per field value, in tab order and then definition order. Two
        // snapshots compare line by line only when the tabs come in the same order.
        QStringList out;
        const auto& d = editor::Defs();
        // The reading object is declared before the fields built from it. By C++ destruction order
        // it is destroyed after them.
        const editor::WindowCore::ReadForOutput output(*form);
        const document::Form1Fields fields(*form, output.Reading());
        for (int t = 1; t <= form->TS1.Count(); ++t) {
            const platform::Tab* tab = form->TS1.Item(t);
            out << "tab " + tab->Caption();
            // The instance number comes from the caption, because added instances carry their
            // number there, as "Участки (2)". The section comes from the tab's Tag, which holds
            // the section key.
            const int instance = document::InstanceOfCaption(tab->Caption());
            const int s = editor::НомерРаздела(tab->Tag);
            // The present and print flags are written even for an absent instance. A tab that
            // exists but is not part of the document still shows in the comparison.
            out << QString("present %1 print %2")
                       .arg(document::Instances().Present(instance, s))
                       .arg(document::Instances().Printed(instance, s));
            if (!document::Instances().Present(instance, s)) continue; // not part of the document
            for (int row = 0; row < d.FieldCount(); ++row) {
                // Rows of other sections are skipped, and so are rows with no field for this
                // instance.
                if (d.sR[row] != tab->Tag || !fields.HasField(instance, row)) continue;
                // The value is the text, a bar, then the check value, then every grid cell row by
                // row, skipping row 0 and column 0. For example, a grid of 3 rows and 3 columns
                // adds four cells: (1,1), (1,2), (2,1) and (2,2).
                QString value = fields.Text(instance, row) + "|" + QString::number(fields.Check(instance, row));
                for (int r = 1; r < fields.GridRows(instance, row); ++r)
                    for (int c = 1; c < fields.GridCols(instance, row); ++c)
                        value += "|" + fields.Cell(instance, row, r, c);
                // The line is keyed by the field key, so a difference names the field that
                // changed.
                out << d.sI[row] + "=" + value;
            }
        }
        return out;
    }
    // Fills every field of every tab with a value of its own.
    void FillEverything() {
        const auto& d = editor::Defs();
        // This is the writing counterpart of the Form1Fields reader used in Snapshot. It fills the
        // same instances and rows that Snapshot reads.
        document::Form1FieldsToFill fields(*form);
        for (int t = 1; t <= form->TS1.Count(); ++t) {
            const platform::Tab* tab = form->TS1.Item(t);
            const int instance = document::InstanceOfCaption(tab->Caption());
            // Absent instances get no values, since Snapshot does not read them.
            if (!document::Instances().Present(instance, editor::НомерРаздела(tab->Tag))) continue;
            for (int row = 0; row < d.FieldCount(); ++row) {
                if (d.sR[row] != tab->Tag || !fields.HasField(instance, row)) continue;
                // Each value is unique to its instance and row, and it holds guillemets and double
                // quotes so that the file's quoting is exercised. For example, instance 3 row 12
                // gives «3-12» "в кавычках". Since 12 % 3 == 0, it also gets a second line.
                const QString v = QString("«%1-%2» \"в кавычках\"").arg(instance).arg(row);
                if (d.sE[row] == "Таблица") {
                    // Four rows are row 0 plus rows 1 to 3. Only rows 1 and 2 are filled, each
                    // cell with v plus r*10+c, so row 2 column 3 ends in "23".
                    fields.SetGridRows(instance, row, 4); // the last data row stays empty
                    for (int r = 1; r <= 2; ++r)
                        for (int c = 1; c < fields.GridCols(instance, row); ++c)
                            fields.SetCell(instance, row, r, c, v + QString::number(r * 10 + c), 0);
                } else if (d.sE[row].startsWith("Галочка")) {
                    // Odd rows are ticked and even rows are not, so both states go through the
                    // file.
                    fields.SetCheck(instance, row, row % 2);
                } else if (d.sE[row] != "Расчет" && d.sE[row] != "Надпись" && d.sE[row] != "Разделитель") {
                    // Every third text holds a CRLF. The check at the end of the round trip that
                    // the file has no "\r\n\r\n" then shows such values never become an empty
                    // line, which would end the reading.
                    fields.SetText(instance, row, row % 3 == 0 ? v + "\r\nвторая строка" : v);
                }
            }
        }
    }
};

TEST_F(OpenSaveTest, ADocumentSavedAndOpenedAgainIsAsItWas) {
    // Instances 1 and 3 of one section, 1 and 2 of another with print flags.
    const QString start = Registers() + "/Начало.qdx";
    // The starting file holds only section records. Opening it decides which instances and tabs
    // exist before anything is filled.
    WriteFile(start, platform::EncodeText("\"Раздел\",\"Физлицо\",\"3\",\"1\",\"0\",\"1\"\r\n"
                                          "\"Раздел\",\"Участки\",\"2\",\"1\",\"1\",\"0\",\"1\"\r\n",
                                          platform::TextEncoding::Ansi));
    Open(start);
    ASSERT_EQ(Status(), QString("Файл успешно открыт."));
    // Filling comes after the open, so that every instance the file made present gets values.
    FillEverything();
    // The one-folder setting would send the file into the folder field's text.
    form->Элемент(editor::НомерЗакладки("МПВсеФайлыОдинПуть"), 0)->SetValue(0);
    const QStringList before = Snapshot();
    // The name is given without folder or extension. The save puts it in the registers folder with
    // ".qdx" added, as the next lines check.
    form->TextFile.SetText("Сохраненный");
    form->SaveCommand(false, true);
    const QString saved = Registers() + "/Сохраненный.qdx";
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_FALSE(editor::Flags().NoSave);
    EXPECT_EQ(Status(), "Файл сохранен: " + saved);

    NewDocument();
    // The new document must differ from the snapshot. Otherwise the equality after opening would
    // prove nothing.
    ASSERT_NE(Snapshot(), before);
    Open(saved);
    EXPECT_EQ(Status(), QString("Файл успешно открыт."));
    const QStringList after = Snapshot();
    // The sizes are compared first. The loop runs only over the shorter list, and its ASSERT stops
    // at the first differing line, so exactly one mismatch is printed.
    EXPECT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < std::min(after.size(), before.size()); ++i)
        ASSERT_EQ(after[i].toStdString(), before[i].toStdString());
    // The name box shows the file name without its extension.
    EXPECT_EQ(form->TextFile.Text(), QString("Сохраненный"));
    EXPECT_FALSE(editor::Flags().NoSave);

    // Saving the opened document again gives the same bytes.
    const QByteArray first = ReadFile(saved);
    // A second save of what was just read must give identical bytes. The writing then depends only
    // on the document's values.
    form->SaveCommand(false, true);
    EXPECT_EQ(ReadFile(saved), first);
    // The file ends with a line break and holds no empty line, since an empty line would end a
    // later read.
    EXPECT_TRUE(first.endsWith("\r\n"));
    EXPECT_FALSE(first.contains("\r\n\r\n"));
}

TEST_F(OpenSaveTest, AFailedOpenLeavesTheOpenDocumentItsNameAndCaption) {
    form->TextFile.SetText("Мой");
    form->Элемент(editor::НомерЗакладки("XMLВложПапка"), 0)->SetText("набрано");
    editor::Flags().NoSave = true;
    // The caption is rebuilt after setting the name and the modified mark. The failed opens must
    // then leave this exact caption.
    form->ЗаголовокОкна();
    const QString caption = form->Caption();
    const QString binary = HomePath() + "/испорчен.qdx";
    // The NUL byte inside a quoted value is what makes the file count as binary.
    QByteArray bytes("\"x\",\"1\",\"XMLVlozh\",\"");
    bytes.append('\0');
    WriteFile(binary, bytes);
    const QString folder = HomePath() + "/папка.qdx";
    // A folder named with the ".qdx" extension passes the extension check, so only the folder
    // check can refuse it.
    QDir().mkpath(folder);
    struct Case {
        QString path;
        const char* message;
    };
    for (const Case& c : {Case{HomePath() + "/нет.qdx", "Файл не существует."},
                          Case{HomePath() + "/a.txt", "Расширение файла не соответствует"},
                          Case{binary, "двоичные данные"}, Case{folder, "является папкой, а не файлом."}}) {
        // The ".txt" file is created first so that the refusal is about the extension and not
        // about a missing file.
        if (c.path.endsWith(".txt")) WriteFile(c.path, "x");
        prompts->ExpectMsgBox(platform::vbOK, QString::fromUtf8(c.message));
        Open(c.path);
        EXPECT_EQ(Status(), QString("Файл не открыт."));
        EXPECT_EQ(form->TextFile.Text(), QString("Мой"));
        EXPECT_EQ(form->Caption(), caption);
        EXPECT_EQ(form->Элемент(editor::НомерЗакладки("XMLВложПапка"), 0)->Text(), QString("набрано"));
        EXPECT_TRUE(editor::Flags().NoSave);
        // Busy must be cleared on every early exit of a failed open, as well as on success.
        EXPECT_FALSE(editor::Flags().Busy);
    }
}

// The message of a file that cannot be opened says what is wrong in sentences of their own, each with its
// full stop, and a folder is called a folder.
TEST_F(OpenSaveTest, TheMessageOfAFileThatCannotBeOpenedSaysWhyInWholeSentences) {
    const QString folder = HomePath() + "/x.qdx";
    QDir().mkpath(folder);
    const QString locked = HomePath() + "/закрыт.qdx";
    WriteFile(locked, "\"x\",\"1\",\"XMLВложПапка\",\"a\"\r\n");
    const QString binary = HomePath() + "/двоичный.qdx";
    // The explicit length of 9 covers the opening quote fragment. The NUL is appended separately,
    // since a C string would stop at it.
    WriteFile(binary, QByteArray("\"x\",\"1\",\"", 9) + QByteArray(1, '\0'));
    testsupport::PermissionsApply permissions;
    // With only the owner's write permission, the owner can no longer read the file.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    QFile probe(locked);
    ASSERT_FALSE(probe.open(QIODevice::ReadOnly));
    // The expected wording is taken from Qt's own error text for the same file. The test then
    // holds whatever the platform says.
    QString denied = probe.errorString();
    ASSERT_FALSE(denied.isEmpty());
    // The trailing full stop is dropped because the message adds its own ". Файл не был открыт.".
    // "Permission denied." therefore does not end up followed by "..".
    if (denied.endsWith('.')) denied.chop(1);
    struct Case {
        QString path;
        QString message;
    };
    for (const Case& c : {
             // The path is quoted as given, so the form with a trailing slash keeps the slash in
             // the message.
             Case{folder, "\"" + folder + "\" является папкой, а не файлом. Файл не был открыт."},
             Case{folder + "/", "\"" + folder + "/\" является папкой, а не файлом. Файл не был открыт."},
             Case{locked, "Возникла ошибка при открытии файла: 75 " + denied + ". Файл не был открыт."},
             Case{binary, "Возникла ошибка при открытии файла: Файл не является документом: в нем есть двоичные "
                          "данные. Файл не был открыт."},
         }) {
        SCOPED_TRACE(c.path.toStdString());
        // No text is given here, so any prompt is answered. The exact wording is then checked
        // against the recorded box.
        prompts->ExpectMsgBox(platform::vbOK);
        Open(c.path);
        ASSERT_FALSE(prompts->Shown().empty());
        EXPECT_EQ(prompts->Shown().back().prompt, c.message);
        EXPECT_EQ(platform::MsgBoxIcon(prompts->Shown().back().style), platform::vbExclamation);
        EXPECT_EQ(Status(), QString("Файл не открыт."));
        // A refused open leaves the fixture's new document name untouched.
        EXPECT_EQ(form->TextFile.Text(), QString("Реестр 1"));
    }
}

TEST_F(OpenSaveTest, SkippedValuesAreReportedOnceInsteadOfPlainSuccess) {
    const QString path = Registers() + "/пропуски.qdx";
    // One unknown key and one known one. The known value is still read, and the unknown key is
    // named once in the message with a count of 1.
    WriteFile(path, platform::EncodeText("\"x\",\"1\",\"Неизвестный\",\"a\"\r\n\"x\",\"1\",\"XMLВложПапка\",\"b\"\r\n",
                                         platform::TextEncoding::Ansi));
    prompts->ExpectMsgBox(platform::vbOK, "пропущено 1 (Неизвестный)");
    Open(path);
    EXPECT_EQ(Status(), QString("Файл открыт с пропусками."));
    EXPECT_EQ(form->Элемент(editor::НомерЗакладки("XMLВложПапка"), 0)->Text(), QString("b"));
}

// An empty line ends the reading: the lines after it are counted and told, and a save over that file asks
// first, since it would drop them.
TEST_F(OpenSaveTest, LinesAfterAnEmptyLineAreToldAndASaveOverThemAsksFirst) {
    const QString path = Registers() + "/с пустой строкой.qdx";
    // The first empty line ends the reading. Three lines follow it, one of them empty, and the
    // message counts 2, so an empty line after the stop is not counted.
    const QByteArray bytes = platform::EncodeText("\"x\",\"1\",\"XMLВложПапка\",\"до\"\r\n"
                                                  "\r\n"
                                                  "\"x\",\"1\",\"ТЛОтметки\",\"после 1\"\r\n"
                                                  "\r\n"
                                                  "\"x\",\"1\",\"ТЛЦель\",\"после 2\"\r\n",
                                                  platform::TextEncoding::Ansi);
    WriteFile(path, bytes);
    prompts->ExpectMsgBox(platform::vbOK, "не прочитано строк: 2");
    Open(path);
    EXPECT_EQ(Status(), QString("Файл открыт с пропусками."));
    EXPECT_EQ(form->Элемент(editor::НомерЗакладки("XMLВложПапка"), 0)->Text(), QString("до"));
    // ТЛОтметки stays empty, which shows that nothing after the empty line was read.
    EXPECT_EQ(form->Элемент(editor::НомерЗакладки("ТЛОтметки"), 0)->Text(), QString());

    // No: nothing written.
    prompts->ExpectMsgBox(platform::vbNo, "Перезаписать файл?");
    form->SaveCommand(false, true);
    // Answering No leaves the file byte for byte as it was.
    EXPECT_EQ(ReadFile(path), bytes);
    EXPECT_EQ(Status(), QString("Файл не был сохранен."));
    // Another name is saved without a question; the file read in part still asks.
    prompts->ExpectSaveFile(Registers() + "/копия");
    // Save As to another name asks no question, since an unexpected question fails the test. It
    // also moves the name box to the copy, so the next line points it back at the partly read
    // file.
    EXPECT_TRUE(form->SaveAsCommand());
    form->TextFile.SetText("с пустой строкой");
    // The question comes again because the partial read belongs to that file's path, and writing
    // to the copy did not clear it.
    prompts->ExpectMsgBox(platform::vbYes, "Перезаписать файл?");
    form->SaveCommand(false, true);
    // Yes overwrites, and the dropped lines are gone from the file.
    EXPECT_NE(ReadFile(path), bytes);
    // Once written whole, the file is saved without a question.
    form->SaveCommand(false, true);
    EXPECT_EQ(Status(), "Файл сохранен: " + path);
}

// The title page is part of every document: a file whose record calls its instance 1 absent (a flag of 0,
// or none) opens as plainly read, its tab asks nothing, and a save keeps its values, the same bytes each
// time.
TEST_F(OpenSaveTest, TheTitlePageOfAFileIsPresentWhateverItsRecordSays) {
    const int title = editor::НомерРаздела("Титульный");
    // The first record gives instance 1 a flag of 0, and the second gives it no flag at all.
    for (const char* record : {"\"Раздел\",\"Титульный\",\"1\",\"0\"", "\"Раздел\",\"Титульный\",\"1\""}) {
        SCOPED_TRACE(record);
        // Each case starts from a new document and rewrites the same path, so nothing carries over
        // from the first case.
        NewDocument();
        const QString path = Registers() + "/титульный.qdx";
        WriteFile(path, platform::EncodeText(QString::fromUtf8(record) +
                                                 "\r\n\"Титульный\",\"1\",\"ТЛОтметки\",\"лесной\"\r\n",
                                             platform::TextEncoding::Ansi));
        Open(path);
        EXPECT_EQ(Status(), QString("Файл успешно открыт."));
        EXPECT_TRUE(document::Instances().Present(1, title));
        // Going to the tab asks nothing (an unexpected question fails the test).
        form->TS1.SetSelectedItem(form->TS1.Item(2));
        form->TS1.SetSelectedItem(form->TS1.Item(1));
        ASSERT_EQ(form->TS1.SelectedItem()->Tag, QString("Титульный"));
        EXPECT_EQ(form->Элемент(editor::НомерЗакладки("ТЛОтметки"), 0)->Text(), QString("лесной"));
        form->SaveCommand(false, true);
        const QByteArray saved = ReadFile(path);
        const QString text = platform::DecodeText(saved, platform::TextEncoding::Ansi);
        // Whatever the file said, the save writes the title page's instance 1 as present.
        EXPECT_TRUE(text.contains("\"Раздел\",\"Титульный\",\"1\",\"1\",")) << text.toStdString();
        EXPECT_TRUE(text.contains("\"Титульный\",\"1\",\"ТЛОтметки\",\"лесной\"\r\n")) << text.toStdString();

        NewDocument();
        Open(path);
        EXPECT_EQ(Status(), QString("Файл успешно открыт."));
        form->SaveCommand(false, true);
        // Opening the saved file and saving again gives the same bytes, so the rewritten record is
        // stable.
        EXPECT_EQ(ReadFile(path), saved);
    }
}

TEST_F(OpenSaveTest, TheOpenCommandAsksForAFileAndOpensIt) {
    const QString path = Registers() + "/Из диалога.qdx";
    WriteFile(path,
              platform::EncodeText("\"x\",\"1\",\"XMLВложПапка\",\"из файла\"\r\n", platform::TextEncoding::Ansi));
    // The command is run by its button key. The dialog's title and starting folder are checked
    // from the recorded question.
    prompts->ExpectOpenFile({path});
    form->RunButtonCommand("Open");
    const auto& dialog = prompts->Shown().back().file;
    EXPECT_EQ(dialog.title, QString("Открыть"));
    EXPECT_EQ(dialog.initialFolder, Registers());
    // The opened file's name appears without folder or extension.
    EXPECT_EQ(form->TextFile.Text(), QString("Из диалога"));
    EXPECT_EQ(form->Элемент(editor::НомерЗакладки("XMLВложПапка"), 0)->Text(), QString("из файла"));

    // Cancel changes nothing but the status.
    prompts->ExpectOpenFile({});
    form->OpenCommand();
    EXPECT_EQ(Status(), QString("Файл не был выбран."));
    EXPECT_EQ(form->TextFile.Text(), QString("Из диалога"));
}

// An XML file chosen in the Open dialog is shown in the viewer, whichever way the command is given; the document
// in the editor stays as it was. A file the viewer cannot show is told and opens no window.
TEST_F(OpenSaveTest, AnXmlFileChosenInTheOpenDialogIsShownInTheViewer) {
    const QString xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a>Лес</a>\r\n";
    // The upper-case extension checks that ".XML" is recognised without regard to case.
    const QString path = HomePath() + "/Подача.XML";
    WriteFile(path, xml.toUtf8());
    const QString name = form->TextFile.Text();
    platform::ToolbarButton* open = form->Toolbar1.Buttons()("Open");
    struct Way {
        const char* name;
        std::function<void()> run;
    };
    // Each way is run against the same file, and each must open one viewer and leave the
    // document's name alone.
    const Way ways[] = {
        {"the toolbar button", [&] { form->Toolbar1.ClickButton(open); }},
        {"the entry of its menu", [&] { form->Toolbar1.ClickButtonMenu(open->ButtonMenus()("Open")); }},
        {"Ctrl+O",
         [&] {
             // The key press goes to the name box after it receives focus, as it would when typed
             // there.
             form->TextFile.RaiseGotFocus();
             form->TextFile.RaiseKeyDown('O', platform::vbCtrlMask);
         }},
    };
    for (const Way& way : ways) {
        const int before = dialogs::OpenViewerCount();
        prompts->ExpectOpenFile({path});
        way.run();
        ASSERT_EQ(dialogs::OpenViewerCount(), before + 1) << way.name;
        dialogs::frmEditor* viewer = dialogs::NewestViewer();
        EXPECT_TRUE(viewer->Visible()) << way.name;
        // The viewer shows the UTF-8 bytes decoded exactly, with the declaration and line breaks
        // included.
        EXPECT_EQ(viewer->Text1.Text(), xml) << way.name;
        EXPECT_EQ(viewer->FilePath(), path) << way.name;
        EXPECT_EQ(Status(), QString("Редактор XML открыт.")) << way.name;
        EXPECT_EQ(form->TextFile.Text(), name) << way.name;
        // The viewer is closed so that each way opens a window of its own. The count is compared
        // against the value taken before each run.
        EXPECT_TRUE(viewer->Unload());
    }

    const QString bad = HomePath() + "/bad.xml";
    // The explicit length of 8 keeps the NUL and the closing tag that follows it.
    WriteFile(bad, QByteArray("<a>\0</a>", 8));
    const int before = dialogs::OpenViewerCount();
    prompts->ExpectOpenFile({bad});
    prompts->ExpectMsgBox(platform::vbOK, "не является текстовым");
    form->Toolbar1.ClickButton(open);
    // A file the viewer cannot show opens no window and leaves the document's name as it was.
    EXPECT_EQ(dialogs::OpenViewerCount(), before);
    EXPECT_EQ(Status(), QString("Файл не открыт."));
    EXPECT_EQ(form->TextFile.Text(), name);
}

TEST_F(OpenSaveTest, SaveAsWritesUnderTheChosenNameAndKeepsItInTheNameBox) {
    const QString other = HomePath() + "/другая папка";
    QDir().mkpath(other);
    // The chosen name has no extension. The save adds ".qdx" and keeps the full path in the name
    // box.
    prompts->ExpectSaveFile(other + "/Копия");
    EXPECT_TRUE(form->SaveAsCommand());
    EXPECT_TRUE(QFile::exists(other + "/Копия.qdx"));
    EXPECT_EQ(form->TextFile.Text(), other + "/Копия");
    // The dialog proposes the document's current name.
    EXPECT_EQ(prompts->Shown().back().file.fileName, QString("Реестр 1"));

    // A cancelled Save As keeps the old name and writes nothing.
    prompts->ExpectSaveFile("");
    // An empty answer to the save dialog counts as a cancel. SaveAsCommand returns false and
    // nothing is written.
    EXPECT_FALSE(form->SaveAsCommand());
    EXPECT_EQ(form->TextFile.Text(), other + "/Копия");
    EXPECT_EQ(Status(), QString("Файл не был сохранен."));
}

TEST_F(OpenSaveTest, ASaveThatCannotBeWrittenSaysSoAndKeepsTheDocumentModified) {
    form->TextFile.SetText(HomePath() + "/нет такой папки/док");
    editor::Flags().NoSave = true;
    prompts->ExpectMsgBox(platform::vbOK, "Папка не существует");
    // A save into a missing folder returns false and keeps the modified mark.
    EXPECT_FALSE(form->СохранитьДокумент(form->TextFile.Text(), false, true));
    EXPECT_TRUE(editor::Flags().NoSave);
    EXPECT_EQ(Status(), QString("Файл не был сохранен."));
}

// A save that must put "?" for characters Windows-1251 lacks says so and leaves the document marked as
// modified: the fields still show what the file lacks, so closing asks. A save that loses nothing clears
// the mark.
TEST_F(OpenSaveTest, ASaveThatReplacesCharactersLeavesTheDocumentModifiedSoThatClosingAsks) {
    const int row = editor::НомерЗакладки("ТЛОтметки");
    platform::Control* field = form->Элемент(row, 0);
    ASSERT_NE(field, nullptr);
    // "Ł" and "✓" have no Windows-1251 code, while "Тверь" does.
    field->SetText(QString::fromUtf8("Ł ✓ Тверь"));
    // The one-folder setting is switched off so the file lands at the registers path checked
    // below.
    form->Элемент(editor::НомерЗакладки("МПВсеФайлыОдинПуть"), 0)->SetValue(0);
    form->TextFile.SetText("Знаки");
    editor::Flags().NoSave = true;
    const QString path = Registers() + "/Знаки.qdx";

    prompts->ExpectMsgBox(platform::vbOK, "заменены знаком \"?\"");
    form->SaveCommand(false, true);
    prompts->VerifyAllAnswered();
    // Each character that cannot be written becomes one "?", so "Ł ✓ Тверь" is written as "? ?
    // Тверь". The field keeps the original text.
    EXPECT_TRUE(platform::DecodeText(ReadFile(path), platform::TextEncoding::Ansi).contains("\"? ? Тверь\""));
    EXPECT_TRUE(editor::Flags().NoSave);
    EXPECT_TRUE(form->Caption().startsWith("Знаки* - ")) << form->Caption().toStdString();
    EXPECT_EQ(field->Text(), QString::fromUtf8("Ł ✓ Тверь"));

    // Closing asks; Cancel keeps the window.
    int cancel = 0;
    prompts->ExpectMsgBox(platform::vbCancel, "Сохранить изменения?");
    form->Form_QueryUnload(cancel, 0);
    EXPECT_NE(cancel, 0);
    // Yes saves again and asks once whether to close without those characters; No keeps the window.
    cancel = 0;
    // Yes saves again and still loses the same characters. It then asks whether to close, and No
    // calls the close off.
    prompts->ExpectMsgBox(platform::vbYes, "Сохранить изменения?")
        .ExpectMsgBox(platform::vbNo, "Закрыть программу без этих символов?");
    form->Form_QueryUnload(cancel, 0);
    EXPECT_NE(cancel, 0);
    EXPECT_TRUE(editor::Flags().NoSave);
    prompts->VerifyAllAnswered();

    // Once the characters are replaced, the save clears the mark and closing asks nothing.
    field->SetText(QString::fromUtf8("Лодзь Тверь"));
    form->SaveCommand(false, true);
    EXPECT_FALSE(editor::Flags().NoSave);
    EXPECT_TRUE(form->Caption().startsWith("Знаки - ")) << form->Caption().toStdString();
    cancel = 0;
    form->Form_QueryUnload(cancel, 0);
    EXPECT_EQ(cancel, 0);
    prompts->VerifyAllAnswered();
}

// When the question to save runs a save that must write "?", one box tells it and asks whether to go on
// with what was asked (close, a new document, another file) without those characters: "Да" goes on, "Нет"
// keeps the document in the window, marked as modified, so that the characters can be changed.
TEST_F(OpenSaveTest, ASaveAtTheQuestionThatReplacesCharactersAsksOnceWhetherToGoOn) {
    // The base count lets the recent entries be found after the menu's own entries.
    form->OpenMenuBaseCount = form->OpenMenuCount(); // as the window's load counts them
    const QString other = Registers() + "/Другой.qdx";
    WriteFile(other, platform::EncodeText("\"x\",\"1\",\"XMLВложПапка\",\"другой\"\r\n", platform::TextEncoding::Ansi));
    // Opening "Другой" first puts it into the recent list and gives the Open cases a file to pick.
    Open(other); // now first in the recent files
    enum class Action { Close, New, Open, Recent };
    struct Case {
        Action action;
        int answer;
        bool written; // false: the document has no file yet, the question's save asks for a name
        const char* question;
    };
    const char* closing = "Закрыть программу без этих символов? \"Да\" - закрыть программу, \"Нет\" - вернуться";
    const char* creating = "Создать новый документ без этих символов? \"Да\" - создать новый документ, \"Нет\"";
    const char* opening = "Открыть другой файл без этих символов? \"Да\" - открыть другой файл, \"Нет\"";
    for (const Case& c :
         {Case{Action::Close, platform::vbYes, true, closing}, Case{Action::Close, platform::vbNo, true, closing},
          Case{Action::Close, platform::vbYes, false, closing}, Case{Action::New, platform::vbYes, true, creating},
          Case{Action::New, platform::vbNo, true, creating}, Case{Action::Open, platform::vbYes, true, opening},
          Case{Action::Open, platform::vbNo, false, opening}, Case{Action::Recent, platform::vbYes, true, opening},
          Case{Action::Recent, platform::vbNo, true, opening}}) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(int(c.action)).arg(c.answer).arg(c.written).toStdString());
        // The mark is cleared before NewDocument. Otherwise a case that kept its document would
        // make NewDocument ask to save.
        editor::Flags().NoSave = false; // the last case may have kept its document
        NewDocument();
        const QString path = Registers() + "/Знаки.qdx";
        // The file is removed so that the contents checked later come from this case's save alone.
        QFile::remove(path);
        form->Элемент(editor::НомерЗакладки("МПВсеФайлыОдинПуть"), 0)->SetValue(0);
        platform::Control* field = form->Элемент(editor::НомерЗакладки("ТЛОтметки"), 0);
        field->SetText(QString::fromUtf8("✓ Тверь"));
        form->TextFile.SetText("Знаки");
        editor::Flags().NoSave = true;
        // The caption is rebuilt so that it shows the modified mark from the start of the case.
        form->ЗаголовокОкна();
        if (c.written) {
            // A plain save only tells.
            prompts->ExpectMsgBox(platform::vbOK, "Некоторые символы документа нельзя записать в кодировке "
                                                  "Windows-1251: в файле они заменены знаком \"?\".");
            form->SaveCommand(false, true);
            // A plain save only tells, with an OK button alone, and it keeps the modified mark.
            EXPECT_EQ(platform::MsgBoxButtons(prompts->Shown().back().style), platform::vbOKOnly);
            ASSERT_TRUE(editor::Flags().NoSave);
        }
        // Only the boxes shown from here on are counted for the action.
        const size_t shownBefore = prompts->Shown().size();

        prompts->ExpectMsgBox(platform::vbYes, "Сохранить изменения?");
        // A document never written gets its name from the save dialog, answered with the same
        // path.
        if (!c.written) prompts->ExpectSaveFile(path);
        prompts->ExpectMsgBox(c.answer, QString::fromUtf8(c.question));
        const bool goOn = c.answer == platform::vbYes;
        // On going on, the Open command asks for a file, which is answered with "Другой".
        if (goOn && c.action == Action::Open) prompts->ExpectOpenFile({other});
        int cancel = 0;
        switch (c.action) {
        case Action::Close:
            form->Form_QueryUnload(cancel, 0);
            break;
        case Action::New:
            form->СоздатьФайл();
            break;
        case Action::Open:
            form->OpenCommand();
            break;
        case Action::Recent: {
            platform::ButtonMenus& menu = form->Toolbar1.Buttons().Item("Open")->ButtonMenus();
            // Entries start two past the base: one for the separator, then the recent files. The
            // scan stops at the last entry, and the ASSERT also catches a name that is not found.
            int entry = form->OpenMenuBaseCount + 2;
            while (entry < menu.Count() && menu.Item(entry)->Text() != "Другой") ++entry;
            ASSERT_EQ(menu.Item(entry)->Text(), QString("Другой"));
            form->Toolbar1_ButtonMenuClick(*menu.Item(entry));
            break;
        }
        }
        prompts->VerifyAllAnswered();

        // One box after the question to save: it tells of the replaced characters and asks, "Нет" first.
        const auto& shown = prompts->Shown();
        QStringList boxes;
        for (size_t i = shownBefore; i < shown.size(); ++i)
            if (shown[i].kind == testsupport::QuestionKind::MsgBox) boxes << shown[i].prompt;
        // Exactly two message boxes are expected: the question to save and the one box that tells
        // and asks. File dialogs are of another kind and are not counted.
        ASSERT_EQ(boxes.size(), 2) << boxes.join(" | ").toStdString();
        EXPECT_TRUE(boxes[1].startsWith("Некоторые символы документа нельзя записать в кодировке Windows-1251: "
                                        "документ сохранен, в файле они заменены знаком \"?\". "))
            << boxes[1].toStdString();
        const testsupport::ShownQuestion& box =
            *std::find_if(shown.rbegin(), shown.rend(), [](const testsupport::ShownQuestion& q) {
                return q.kind == testsupport::QuestionKind::MsgBox;
            });
        EXPECT_EQ(platform::MsgBoxButtons(box.style), platform::vbYesNo);
        EXPECT_EQ(platform::MsgBoxIcon(box.style), platform::vbExclamation);
        // The asking box is Yes/No with an exclamation icon, and its default button index is 1.
        EXPECT_EQ(platform::MsgBoxDefaultButton(box.style), 1);
        // The file is written with "?" whichever answer is given, since the save ran before the
        // question.
        EXPECT_TRUE(platform::DecodeText(ReadFile(path), platform::TextEncoding::Ansi).contains("\"? Тверь\""));

        if (goOn) {
            switch (c.action) {
            case Action::Close:
                EXPECT_EQ(cancel, 0);
                break;
            case Action::New:
                EXPECT_EQ(form->TextFile.Text(), QString("Реестр 1"));
                EXPECT_FALSE(editor::Flags().NoSave);
                break;
            case Action::Open:
            case Action::Recent:
                EXPECT_EQ(form->TextFile.Text(), QString("Другой"));
                EXPECT_EQ(form->Элемент(editor::НомерЗакладки("XMLВложПапка"), 0)->Text(), QString("другой"));
                EXPECT_FALSE(editor::Flags().NoSave);
                break;
            }
        } else {
            if (c.action == Action::Close) {
                EXPECT_NE(cancel, 0); // closing called off
            }
            // On "Нет" the document keeps its name, its text and its mark, and the caption keeps
            // its star.
            EXPECT_EQ(form->TextFile.Text(), QString("Знаки"));
            EXPECT_EQ(field->Text(), QString::fromUtf8("✓ Тверь"));
            EXPECT_TRUE(editor::Flags().NoSave);
            EXPECT_TRUE(form->Caption().startsWith("Знаки* - ")) << form->Caption().toStdString();
        }
    }
}

TEST(RecentList, UpdatesKeepTenEntriesWithoutDuplicates) {
    document::RecentList full;
    // A full list of ten entries, "0" to "9".
    for (int i = 0; i < 10; ++i) full[i] = QString::number(i);
    struct Case {
        QString entry;
        QString expected; // the list joined by ","
    };
    // An existing entry moves to the top and the rest keep their order. For example, "5" gives
    // 5,0,1,2,3,4,6,7,8,9. A new entry goes first and "9" falls off the end. An empty entry leaves
    // the list unchanged.
    for (const Case& c :
         {Case{"5", "5,0,1,2,3,4,6,7,8,9"}, Case{"9", "9,0,1,2,3,4,5,6,7,8"}, Case{"new", "new,0,1,2,3,4,5,6,7,8"},
          Case{"0", "0,1,2,3,4,5,6,7,8,9"}, Case{"", "0,1,2,3,4,5,6,7,8,9"}}) {
        const document::RecentList result = document::UpdatedRecentList(full, c.entry);
        EXPECT_EQ(QStringList(result.begin(), result.end()).join(","), c.expected) << c.entry.toStdString();
    }
    document::RecentList cased{"Док"};
    // Entries are compared with regard to case. "док" is added above "Док" rather than replacing
    // it.
    const auto both = document::UpdatedRecentList(cased, "док");
    EXPECT_EQ(both[0], QString("док"));
    EXPECT_EQ(both[1], QString("Док"));
}

TEST_F(OpenSaveTest, OpeningPutsTheDocumentAtTheTopOfTheRecentFilesAndTheDesktopList) {
    form->OpenMenuBaseCount = form->OpenMenuCount(); // as the window's load counts them
    const int base = form->OpenMenuBaseCount;
    for (const char* name : {"Первый", "Второй", "Первый"}) {
        const QString path = Registers() + "/" + QString::fromUtf8(name) + ".qdx";
        // The file is written only if it is missing, so the second open of "Первый" reads the same
        // file again.
        if (!QFile::exists(path))
            WriteFile(path, "\"\xC3\xF0\xE0\xED\xE2\xE5\xEB:\xC7\xE5\xEB\xE5\xED\xF2\xE0\xF0\xFC\"\r\n");
        Open(path);
    }
    const document::RecentList list = document::StoredRecentList();
    EXPECT_EQ(list[0], QString("Первый"));
    EXPECT_EQ(list[1], QString("Второй"));
    // Opening "Первый" twice keeps one entry for it, so only two entries are filled.
    EXPECT_EQ(list[2], QString());
    platform::ButtonMenus& menu = form->Toolbar1.Buttons().Item("Open")->ButtonMenus();
    // The menu gains a separator and two entries past the base count.
    ASSERT_EQ(menu.Count(), base + 3);
    EXPECT_EQ(menu.Item(base + 1)->Text(), QString("-"));
    EXPECT_EQ(menu.Item(base + 2)->Text(), QString("Первый"));

    // The desktop's list names the file, path and case as they are.
    const QString xbel = QString::fromUtf8(ReadFile(platform::RecentlyUsedPath()));
    EXPECT_TRUE(xbel.contains("<xbel")) << xbel.toStdString();
    EXPECT_TRUE(xbel.contains(QUrl::fromLocalFile(Registers() + "/Первый.qdx").toEncoded()));
    // "Первый" was opened twice, which matches the count of 2 in the desktop's list.
    EXPECT_TRUE(xbel.contains("count=\"2\""));

    // A recent entry whose file is gone is still listed; opening it says the file does not exist.
    QFile::remove(Registers() + "/Второй.qdx");
    prompts->ExpectMsgBox(platform::vbOK, "Файл не существует.");
    // The entry at base + 3 is "Второй", whose file was just removed. The failed open leaves
    // "Первый" in the window.
    form->Toolbar1_ButtonMenuClick(*menu.Item(base + 3));
    EXPECT_EQ(form->TextFile.Text(), QString("Первый"));
}

TEST_F(OpenSaveTest, TheDesktopListKeepsOtherProgramsEntriesAndADamagedListIsLeftAlone) {
    const QString path = platform::RecentlyUsedPath();
    QDir().mkpath(QFileInfo(path).path());
    WriteFile(path, "<?xml version=\"1.0\"?><xbel version=\"1.0\"><bookmark href=\"file:///other\"/></xbel>");
    // Adding to an existing list keeps the other program's bookmark and records the given type.
    EXPECT_TRUE(platform::AddToRecentlyUsed("/tmp/Дело.qdx", "application/x-test"));
    const QByteArray after = ReadFile(path);
    EXPECT_TRUE(after.contains("file:///other"));
    EXPECT_TRUE(after.contains("application/x-test"));
    WriteFile(path, "<xbel><broken");
    // A list that cannot be parsed makes the call return false and is left byte for byte as it
    // was.
    EXPECT_FALSE(platform::AddToRecentlyUsed("/tmp/Дело.qdx", "application/x-test"));
    EXPECT_EQ(ReadFile(path), QByteArray("<xbel><broken"));
}

} // namespace

namespace {

TEST(CommandLine, TheDocumentArgumentIsThePathNamedAfterTheOptions) {
    struct Case {
        QStringList arguments;
        QString expected;
    };
    // The first argument is the program. Options such as "-platform offscreen" are skipped
    // together with their value, a file URL becomes its decoded local path, and a relative name is
    // resolved against the current folder. With no further argument the result is empty.
    for (const Case& c : {Case{{"zelentar"}, ""}, Case{{"zelentar", "/a/Реестр 1.qdx"}, "/a/Реестр 1.qdx"},
                          Case{{"zelentar", "-platform", "offscreen", "/b/x.qdx"}, "/b/x.qdx"},
                          Case{{"zelentar", "file:///c/%D0%94.qdx"}, "/c/Д.qdx"},
                          Case{{"zelentar", "rel.qdx"}, QDir::current().absoluteFilePath("rel.qdx")}}) {
        EXPECT_EQ(document::DocumentArgument(c.arguments), c.expected) << c.arguments.join(' ').toStdString();
    }
}

} // namespace
