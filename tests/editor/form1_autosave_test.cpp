// The auto-save of the main editor on the shown window: every so many minutes of the settings field
// "МПАвтоФайл" a modified document is written into the file the user last opened or saved it as, and
// nothing else is written: no remembered list, no size file, no setting, no recent file, no new file. It
// asks nothing and touches neither the focus, an open cell editor nor its caret. A save it cannot make
// quietly is skipped, said in the status bar and tried again after the next interval; nothing is written
// while a question is up. A minute lasts a few hundred milliseconds here.
#include "editor/form1_user_edits_fixture.h"
#include "platform/filesystem.h"
#include "platform/prompter_qt.h"
#include "startup/program_names.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <map>

using namespace editor;

namespace {

constexpr int kMinute = 300;

class AutoSave : public testsupport::UserEditsTest {
protected:
    void SetUp() override {
        UserEditsTest::SetUp();
        Form1::SetAutoSaveMinute(kMinute);
        ASSERT_TRUE(QDir().mkpath(Registers()));
        NewDocument();
        prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Добавить раздел сейчас?"));
        ASSERT_TRUE(ShowOnTab(QStringLiteral("Участки")));
        Fill({{"a1", "b1", "c1"}, {"a2", "b2", "c2"}});
        // The one-folder setting would send the file into the folder field's text.
        form->Элемент(IdOf("МПВсеФайлыОдинПуть"), 0)->SetValue(0);
        path_ = form->DocumentPathOfName(form->TextFile.Text());
        ASSERT_FALSE(path_.isEmpty());
        ASSERT_FALSE(QFile::exists(path_));
        // The user's own save: the document has its file.
        form->SaveCommand(false, true);
        ASSERT_TRUE(QFile::exists(path_));
        ASSERT_FALSE(Marked());
        asked_ = prompts->Shown().size();
    }
    void TearDown() override {
        Form1::SetAutoSaveMinute(0);
        UserEditsTest::TearDown();
    }
    QString Registers() const { return HomePath() + QLatin1Char('/') + startup::Names().RegistersFolder; }
    QString Status() const { return form->SB1.Panels(1)->Text(); }
    platform::Control* IntervalField() { return form->Элемент(IdOf("МПАвтоФайл"), 0); }
    void SetInterval(const QString& minutes) {
        platform::Control* field = IntervalField();
        ASSERT_NE(field, nullptr);
        field->SetText(minutes);
    }
    // Lets the program run until the condition holds, at most the given time.
    static bool WaitFor(const std::function<bool()>& done, int milliseconds) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > milliseconds) return false;
            QTest::qWait(10);
        }
        return true;
    }
    static void Idle(int milliseconds) { QTest::qWait(milliseconds); }
    static QByteArray Bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString Text(const QString& path) { return platform::DecodeText(Bytes(path), platform::TextEncoding::Ansi); }
    static void WriteBytes(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A change of the document as a user's edit leaves it: a cell's text and the document marked.
    void Edit(int row, int col, const QString& text) {
        auto& f = Flags();
        f.Busy = true;
        Grid().SetTextMatrix(row, col, text);
        f.Busy = false;
        f.NoSave = true;
        form->ЗаголовокОкна();
    }
    QString SavedStatus(const QString& path) const { return QStringLiteral("Файл автоматически сохранен: ") + path; }
    bool Skipped() const { return Status().startsWith(QStringLiteral("Автоматическое сохранение не выполнено: ")); }

    // Every file of the program folder, the settings store and the data folder, with its bytes.
    using Files = std::map<QString, QByteArray>;
    Files AllFiles() const {
        Files out;
        for (const QString& root : {HomePath(), ConfigPath(), DataPath()}) {
            QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                out[file] = Bytes(file);
            }
        }
        return out;
    }
    // The files made, changed or removed between two looks.
    static QStringList Changed(const Files& before, const Files& after) {
        QStringList out;
        for (const auto& [file, bytes] : after) {
            const auto it = before.find(file);
            if (it == before.end() || it->second != bytes) out << file;
        }
        for (const auto& [file, bytes] : before)
            if (!after.count(file)) out << file;
        out.sort();
        return out;
    }

    // The questions shown since the set-up.
    size_t Asked() const { return prompts->Shown().size() - asked_; }

    QString path_;
    size_t asked_ = 0;
};

TEST_F(AutoSave, AnEditIsSavedAndTheOpenCellEditorKeepsItsTextCaretAndFocus) {
    SetInterval(QStringLiteral("1"));
    Saved();
    // A cell typed into and left for the next one: its text is committed; the next cell's editor is open
    // with a text typed and the caret moved back one place.
    ClickCell(Grid(), 1, 2);
    ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
    Type(QStringLiteral("zq7"));
    ClickCell(Grid(), 2, 3);
    ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
    const QString committed = Grid().TextMatrix(1, 2);
    ASSERT_TRUE(committed.contains(QStringLiteral("zq7")));
    Type(QStringLiteral("wv5"));
    Key(Qt::Key_Left);
    auto* editor = qobject_cast<QLineEdit*>(form->txtEdit.View());
    ASSERT_NE(editor, nullptr);
    const QString typing = editor->text();
    const int caret = editor->cursorPosition();
    ASSERT_TRUE(typing.contains(QStringLiteral("wv5")));
    // The cell under the editor holds the text as it is typed.
    const QString typed = Grid().TextMatrix(2, 3);
    ASSERT_EQ(typed, typing);
    ASSERT_TRUE(Marked());

    ASSERT_TRUE(WaitFor([&] { return !Marked(); }, 10 * kMinute)) << Status().toStdString();
    const QString file = Text(path_);
    EXPECT_TRUE(file.contains(committed));
    EXPECT_TRUE(file.contains(typed));
    EXPECT_EQ(Status(), SavedStatus(path_));
    EXPECT_FALSE(Marked());
    // The editor stays open over its cell, with its text, its caret and the focus.
    EXPECT_EQ(form->ActiveControl(), &form->txtEdit);
    EXPECT_TRUE(form->txtEdit.Visible());
    EXPECT_EQ(Focused(), editor);
    EXPECT_EQ(editor->text(), typing);
    EXPECT_EQ(editor->cursorPosition(), caret);
    EXPECT_FALSE(editor->hasSelectedText());
    EXPECT_EQ(Grid().TextMatrix(2, 3), typed);
    EXPECT_EQ(Grid().Row(), 2);
    EXPECT_EQ(Grid().Col(), 3);
    EXPECT_EQ(form->TextFile.Text(), form->DocumentNameOf(path_));

    // Typing goes on where it stood; the cell committed is saved at the next interval.
    Type(QStringLiteral("k"));
    const QString second = typing.left(caret) + QLatin1Char('k') + typing.mid(caret);
    EXPECT_EQ(editor->text(), second);
    Key(Qt::Key_Return);
    ASSERT_EQ(Grid().TextMatrix(2, 3), second);
    ASSERT_TRUE(Marked());
    EXPECT_TRUE(WaitFor([&] { return !Marked(); }, 10 * kMinute)) << Status().toStdString();
    EXPECT_TRUE(Text(path_).contains(second));
    prompts->VerifyAllAnswered();
}

TEST_F(AutoSave, NothingIsWrittenForAnUnchangedDocumentOrWithoutAnInterval) {
    struct Case {
        const char* name;
        const char* minutes;
        bool modified;
    };
    const Case cases[] = {
        {"unchanged", "1", false},
        {"empty field", "", true},
        {"zero", "0", true},
        {"no number", "скоро", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetInterval(QString::fromUtf8(c.minutes));
        Flags().NoSave = c.modified;
        const Files before = AllFiles();
        Idle(4 * kMinute);
        EXPECT_EQ(Changed(before, AllFiles()), QStringList());
        EXPECT_EQ(Flags().NoSave, c.modified);
        EXPECT_FALSE(Status().startsWith(QStringLiteral("Автоматическое сохранение"))) << Status().toStdString();
    }
    EXPECT_EQ(Asked(), 0u);
}

// Each save the auto-save cannot make quietly: no file is made or changed, no question comes, the status
// bar says why, the document stays marked; once the cause is gone the next interval saves the document's
// file.
TEST_F(AutoSave, ASaveThatCannotBeMadeQuietlyIsSkippedSaidAndTriedAgain) {
    struct Case {
        const char* name;
        std::function<void()> make;   // makes the cause
        std::function<QString()> why; // a part of the status line
        std::function<void()> mend;   // takes it away
    };
    const QString other = Registers() + QStringLiteral("/Чужой.qdx");
    const QString plain = form->TextFile.Text();
    const QString otherName = QStringLiteral("в поле \"Файл:\" указано другое имя");
    QByteArray seen; // the file as this window wrote it
    const Case cases[] = {
        {"no name", [&] { form->TextFile.SetText(QString()); }, [&] { return otherName; },
         [&] { form->TextFile.SetText(plain); }},
        {"a name no file has yet", [&] { form->TextFile.SetText(QStringLiteral("Новое имя")); },
         [&] { return otherName; }, [&] { form->TextFile.SetText(plain); }},
        {"the name of another file",
         [&] {
             WriteBytes(other, "другой документ");
             form->TextFile.SetText(QStringLiteral("Чужой"));
         },
         [&] { return otherName; }, [&] { form->TextFile.SetText(plain); }},
        {"a folder that is not there",
         [&] { form->TextFile.SetText(HomePath() + QStringLiteral("/нет такой папки/Документ")); },
         [&] { return otherName; }, [&] { form->TextFile.SetText(plain); }},
        // Put back as it was: other bytes would be another writer's, which the auto-save leaves alone too.
        {"the file removed",
         [&] {
             seen = Bytes(path_);
             QFile::remove(path_);
         },
         [&] { return QStringLiteral("файл ") + path_ + QStringLiteral(" не найден"); },
         [&] { WriteBytes(path_, seen); }},
        // The user's save puts "?" for them and leaves the document marked; the auto-save does not write the
        // "?" again and again.
        {"a character Windows-1251 lacks, saved by the user",
         [&] {
             Edit(1, 2, QStringLiteral("漢字"));
             prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("заменены знаком"));
             form->SaveCommand(false, true);
             prompts->VerifyAllAnswered();
             ASSERT_TRUE(Marked());
         },
         [] { return QStringLiteral("кодировке Windows-1251"); }, [&] { Edit(1, 2, QStringLiteral("Кедр")); }},
        // Another window or program has written the file since this window saved it: its bytes stay until
        // the user's own save has asked, or until the file holds again what this window wrote.
        {"the file written by another window",
         [&] {
             seen = Bytes(path_);
             WriteBytes(path_, "из другого окна");
         },
         [&] {
             return QStringLiteral("файл ") + path_ +
                    QStringLiteral(" изменен после того, как был открыт или сохранен в этой программе (возможно, в "
                                   "другом окне).");
         },
         [&] { WriteBytes(path_, seen); }},
    };
    SetInterval(QStringLiteral("1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->TextFile.SetText(plain);
        Edit(2, 2, QString::fromUtf8(c.name));
        c.make();
        const Files before = AllFiles();
        const size_t asked = prompts->Shown().size();
        ASSERT_TRUE(WaitFor([&] { return Status().contains(c.why()); }, 10 * kMinute)) << Status().toStdString();
        EXPECT_TRUE(Skipped()) << Status().toStdString();
        Idle(2 * kMinute);
        EXPECT_TRUE(Skipped()) << Status().toStdString();
        EXPECT_TRUE(Marked());
        EXPECT_EQ(Changed(before, AllFiles()), QStringList());
        EXPECT_EQ(prompts->Shown().size(), asked);
        c.mend();
        EXPECT_TRUE(WaitFor([&] { return !Marked(); }, 10 * kMinute)) << Status().toStdString();
        EXPECT_EQ(Status(), SavedStatus(path_));
        EXPECT_TRUE(Text(path_).contains(QString::fromUtf8(c.name)));
    }
    EXPECT_EQ(Bytes(other), QByteArray("другой документ"));
    EXPECT_FALSE(QFile::exists(Registers() + QStringLiteral("/Новое имя.qdx")));
}

// A free combo typed into when the interval comes: the document file gets the text as it stands, while the
// remembered lists, the size file, the settings and the recent files stay as the user's own save left
// them. The user's own save then remembers the value.
TEST_F(AutoSave, TheDocumentAloneIsWrittenWhileAComboIsTypedInto) {
    platform::Control* field = form->Элемент(IdOf("ЗУНомер"), 0);
    ASSERT_TRUE(field && field->View() && field->View()->isVisible());
    auto* combo = qobject_cast<QComboBox*>(field->View());
    QWidget* input = combo && combo->lineEdit() ? static_cast<QWidget*>(combo->lineEdit()) : field->View();
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(5, input->height() / 2));
    QApplication::processEvents();
    Type(QStringLiteral("69:10:00"));
    ASSERT_EQ(field->Text(), QStringLiteral("69:10:00"));
    ASSERT_TRUE(Marked());
    QWidget* typing = Focused();
    ASSERT_TRUE(typing == combo || typing == input);
    const Files before = AllFiles();

    SetInterval(QStringLiteral("1"));
    ASSERT_TRUE(WaitFor([&] { return !Marked(); }, 10 * kMinute)) << Status().toStdString();
    EXPECT_EQ(Status(), SavedStatus(path_));
    EXPECT_TRUE(Text(path_).contains(QStringLiteral("\"ЗУНомер\",\"69:10:00\"")));
    EXPECT_EQ(Changed(before, AllFiles()), QStringList{path_});
    EXPECT_EQ(Focused(), typing);
    EXPECT_EQ(field->Text(), QStringLiteral("69:10:00"));
    EXPECT_EQ(Asked(), 0u);

    const QString lists =
        HomePath() + QStringLiteral("/list") + startup::Names().ProjectCode.toLower() + QStringLiteral(".txt");
    EXPECT_FALSE(Text(lists).contains(QStringLiteral("69:10:00")));
    form->SaveCommand(false, true);
    EXPECT_TRUE(Text(lists).contains(QStringLiteral("\"Участки\",\"ЗУНомер\",\"69:10:00\"")));
}

// A name typed into the box "Файл:" when the interval comes: nothing is saved under it or anywhere else,
// the status bar says why; once the user has saved under the new name the auto-save writes that file.
TEST_F(AutoSave, ANameBeingTypedMakesNoFile) {
    Edit(1, 2, QStringLiteral("Кедр"));
    QWidget* box = form->TextFile.View();
    ASSERT_TRUE(box && box->isVisible());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QApplication::processEvents();
    Key(Qt::Key_A, Qt::ControlModifier);
    Type(QStringLiteral("zzname"));
    ASSERT_EQ(form->TextFile.Text(), QStringLiteral("zzname"));
    const Files before = AllFiles();

    SetInterval(QStringLiteral("1"));
    ASSERT_TRUE(WaitFor([&] { return Skipped(); }, 10 * kMinute)) << Status().toStdString();
    EXPECT_TRUE(Status().contains(path_)) << Status().toStdString();
    Idle(3 * kMinute);
    EXPECT_EQ(Changed(before, AllFiles()), QStringList());
    EXPECT_FALSE(QFile::exists(Registers() + QStringLiteral("/zzname.qdx")));
    EXPECT_TRUE(Marked());
    EXPECT_EQ(form->TextFile.Text(), QStringLiteral("zzname"));
    EXPECT_EQ(Focused(), box);
    EXPECT_EQ(Asked(), 0u);

    // The user's own save under the finished name; from then on the auto-save writes that file alone.
    Type(QStringLiteral("2"));
    const QString named = Registers() + QStringLiteral("/zzname2.qdx");
    form->SaveCommand(false, true);
    ASSERT_TRUE(QFile::exists(named));
    const QByteArray old = Bytes(path_);
    Edit(1, 2, QStringLiteral("Сосна"));
    ASSERT_TRUE(WaitFor([&] { return !Marked(); }, 10 * kMinute)) << Status().toStdString();
    EXPECT_EQ(Status(), SavedStatus(named));
    EXPECT_TRUE(Text(named).contains(QStringLiteral("Сосна")));
    EXPECT_EQ(Bytes(path_), old);
}

// A document whose reading stopped at an empty line: the auto-save would drop the lines not read, so it
// leaves the file alone until the user's own save has answered the question.
TEST_F(AutoSave, AFileReadInPartIsNotWrittenOver) {
    const QString path = Registers() + QStringLiteral("/с пустой строкой.qdx");
    const QByteArray bytes = platform::EncodeText("\"x\",\"1\",\"XMLВложПапка\",\"до\"\r\n"
                                                  "\r\n"
                                                  "\"x\",\"1\",\"ТЛОтметки\",\"после\"\r\n",
                                                  platform::TextEncoding::Ansi);
    WriteBytes(path, bytes);
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("не прочитано строк: 1"));
    QString p = path;
    form->Открыть(p, false);
    prompts->VerifyAllAnswered();
    SetInterval(QStringLiteral("1"));
    Flags().NoSave = true;
    ASSERT_TRUE(WaitFor([&] { return Status().contains(QStringLiteral("был открыт не полностью")); }, 10 * kMinute))
        << Status().toStdString();
    Idle(2 * kMinute);
    EXPECT_EQ(Bytes(path), bytes);
    EXPECT_TRUE(Flags().NoSave);
    EXPECT_EQ(Asked(), 1u);
    // The user's save answers the question; after it the auto-save writes the file.
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Перезаписать файл?"));
    form->SaveCommand(false, true);
    prompts->VerifyAllAnswered();
    const QByteArray whole = Bytes(path);
    Flags().NoSave = true;
    ASSERT_TRUE(WaitFor([&] { return !Flags().NoSave; }, 10 * kMinute)) << Status().toStdString();
    EXPECT_EQ(Status(), SavedStatus(path));
    EXPECT_EQ(Bytes(path), whole);
}

// While a question box is up nothing is written; the save comes once it is answered.
TEST_F(AutoSave, NothingIsWrittenWhileAQuestionIsUp) {
    SetInterval(QStringLiteral("1"));
    Edit(1, 2, QStringLiteral("Кедр"));
    bool writtenWhileUp = true;
    bool boxSeen = false;
    QTimer::singleShot(4 * kMinute, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        boxSeen = box != nullptr;
        writtenWhileUp = Text(path_).contains(QStringLiteral("Кедр")) || !Marked();
        if (box) box->buttons().first()->click();
    });
    platform::QtPrompter real;
    real.MsgBox(QStringLiteral("Вопрос, пока идет время"), platform::vbOKOnly, QStringLiteral("Зелентарь"));
    ASSERT_TRUE(boxSeen);
    EXPECT_FALSE(writtenWhileUp);
    EXPECT_TRUE(WaitFor([&] { return !Marked(); }, 10 * kMinute)) << Status().toStdString();
    EXPECT_TRUE(Text(path_).contains(QStringLiteral("Кедр")));
    EXPECT_EQ(Status(), SavedStatus(path_));
}

// The interval a user types into its field takes effect at once, and a new document keeps it.
TEST_F(AutoSave, ATypedIntervalTakesEffectAndANewDocumentKeepsIt) {
    ClickTab(QStringLiteral("Настройки"));
    platform::Control* field = IntervalField();
    ASSERT_TRUE(field && field->View() && field->View()->isVisible());
    // The field's text replaced by keys; the keys mark the document.
    const auto typeInterval = [&](const QString& minutes) {
        QTest::mouseClick(field->View(), Qt::LeftButton, {}, QPoint(5, field->View()->height() / 2));
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_Delete);
        Type(minutes);
        ASSERT_EQ(field->Text(), minutes);
    };
    typeInterval(QStringLiteral("0"));
    Edit(1, 2, QStringLiteral("Кедр"));
    Idle(3 * kMinute);
    ASSERT_FALSE(Text(path_).contains(QStringLiteral("Кедр")));
    // Longer than the test waits: nothing yet.
    typeInterval(QStringLiteral("40"));
    Idle(3 * kMinute);
    ASSERT_FALSE(Text(path_).contains(QStringLiteral("Кедр")));
    typeInterval(QStringLiteral("1"));
    ASSERT_TRUE(WaitFor([&] { return Text(path_).contains(QStringLiteral("Кедр")); }, 10 * kMinute))
        << Status().toStdString();
    EXPECT_EQ(form->ActiveControl(), field) << "the focus stays in the field typed into";

    // A new document has no file until the user saves it: the auto-save makes none and says so.
    form->NewDocumentCommand();
    const QString next = form->DocumentPathOfName(form->TextFile.Text());
    ASSERT_NE(next, path_);
    EXPECT_EQ(form->СколькоМинут(), 1);
    Flags().NoSave = true;
    ASSERT_TRUE(WaitFor([&] { return Skipped(); }, 10 * kMinute)) << Status().toStdString();
    EXPECT_TRUE(Status().contains(QStringLiteral("документ еще не сохранен в файл"))) << Status().toStdString();
    Idle(2 * kMinute);
    EXPECT_FALSE(QFile::exists(next));
    EXPECT_TRUE(Flags().NoSave);
    // Once the user has saved it, the interval saves it again.
    form->SaveCommand(false, true);
    ASSERT_TRUE(QFile::exists(next));
    Flags().NoSave = true;
    EXPECT_TRUE(WaitFor([&] { return !Flags().NoSave; }, 10 * kMinute)) << Status().toStdString();
    EXPECT_EQ(Status(), SavedStatus(next));
    prompts->VerifyAllAnswered();
}

} // namespace
