// The auto-save of the main editor on the shown window: every so many minutes of the settings field
// "МПАвтоФайл" a modified document is written, without a question and without touching the focus, an open
// cell editor or its caret. A save that would ask is skipped, said in the status bar and tried again after
// the next interval; nothing is written while a question is up. A minute lasts a few hundred milliseconds
// here.
#include "editor/form1_user_edits_fixture.h"
#include "platform/filesystem.h"
#include "platform/prompter_qt.h"
#include "startup/program_names.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <functional>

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
        path_ = form->DocumentPathOfName(form->TextFile.Text());
        ASSERT_FALSE(path_.isEmpty());
        ASSERT_FALSE(QFile::exists(path_));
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

    ASSERT_TRUE(WaitFor([&] { return QFile::exists(path_); }, 10 * kMinute)) << Status().toStdString();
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
    EXPECT_TRUE(WaitFor([&] { return Text(path_).contains(second); }, 10 * kMinute));
    EXPECT_FALSE(Marked());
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
        Idle(4 * kMinute);
        EXPECT_FALSE(QFile::exists(path_));
        EXPECT_EQ(Flags().NoSave, c.modified);
        EXPECT_FALSE(Status().startsWith(QStringLiteral("Автоматическое сохранение"))) << Status().toStdString();
    }
    EXPECT_EQ(Asked(), 0u);
}

// Each save that would ask: nothing is written, no question comes, the status bar says why, the document
// stays marked; once the cause is gone the next interval saves.
TEST_F(AutoSave, ASaveThatWouldAskIsSkippedSaidAndTriedAgain) {
    struct Case {
        const char* name;
        std::function<void()> make;   // makes the cause
        std::function<QString()> why; // a part of the status line
        std::function<void()> mend;   // takes it away
        std::function<QString()> saved;
    };
    const QString other = Registers() + QStringLiteral("/Чужой.qdx");
    const QString missing = HomePath() + QStringLiteral("/нет такой папки");
    const QString plain = form->TextFile.Text();
    const Case cases[] = {
        {"no name", [&] { form->TextFile.SetText(QString()); },
         [] { return QStringLiteral("у документа нет имени файла"); }, [&] { form->TextFile.SetText(plain); },
         [&] { return path_; }},
        {"the name of another file",
         [&] {
             WriteBytes(other, "другой документ");
             form->TextFile.SetText(QStringLiteral("Чужой"));
         },
         [&] { return QStringLiteral("файл ") + other + QStringLiteral(" уже существует"); },
         [&] { form->TextFile.SetText(plain); }, [&] { return path_; }},
        {"a folder that is not there", [&] { form->TextFile.SetText(missing + QStringLiteral("/Документ")); },
         [&] { return QStringLiteral("Папка не существует: ") + missing; },
         [&] { ASSERT_TRUE(QDir().mkpath(missing)); }, [&] { return missing + QStringLiteral("/Документ.qdx"); }},
        {"a character Windows-1251 lacks", [&] { Edit(1, 2, QStringLiteral("漢字")); },
         [] { return QStringLiteral("кодировке Windows-1251"); }, [&] { Edit(1, 2, QStringLiteral("Кедр")); },
         [&] { return path_; }},
    };
    SetInterval(QStringLiteral("1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path_);
        form->TextFile.SetText(plain);
        Edit(2, 2, QString::fromUtf8(c.name));
        c.make();
        const QByteArray otherBefore = Bytes(other);
        ASSERT_TRUE(WaitFor([&] { return Status().contains(c.why()); }, 10 * kMinute)) << Status().toStdString();
        EXPECT_TRUE(Status().startsWith(QStringLiteral("Автоматическое сохранение не выполнено: ")));
        Idle(2 * kMinute);
        EXPECT_TRUE(Marked());
        EXPECT_FALSE(QFile::exists(path_));
        EXPECT_EQ(Bytes(other), otherBefore);
        EXPECT_EQ(Asked(), 0u);
        c.mend();
        const QString target = c.saved();
        EXPECT_TRUE(WaitFor([&] { return QFile::exists(target); }, 10 * kMinute)) << Status().toStdString();
        EXPECT_EQ(Status(), SavedStatus(target));
        EXPECT_TRUE(Text(target).contains(QString::fromUtf8(c.name)));
        EXPECT_FALSE(Marked());
    }
    EXPECT_EQ(Bytes(other), QByteArray("другой документ"));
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
        writtenWhileUp = QFile::exists(path_) || !Marked();
        if (box) box->buttons().first()->click();
    });
    platform::QtPrompter real;
    real.MsgBox(QStringLiteral("Вопрос, пока идет время"), platform::vbOKOnly, QStringLiteral("Зелентарь"));
    ASSERT_TRUE(boxSeen);
    EXPECT_FALSE(writtenWhileUp);
    EXPECT_TRUE(WaitFor([&] { return QFile::exists(path_); }, 10 * kMinute)) << Status().toStdString();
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
    ASSERT_FALSE(QFile::exists(path_));
    // Longer than the test waits: nothing yet.
    typeInterval(QStringLiteral("40"));
    Idle(3 * kMinute);
    ASSERT_FALSE(QFile::exists(path_));
    typeInterval(QStringLiteral("1"));
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(path_); }, 10 * kMinute)) << Status().toStdString();
    EXPECT_EQ(form->ActiveControl(), field) << "the focus stays in the field typed into";

    form->NewDocumentCommand();
    const QString next = form->DocumentPathOfName(form->TextFile.Text());
    ASSERT_NE(next, path_);
    EXPECT_EQ(form->СколькоМинут(), 1);
    Flags().NoSave = true;
    EXPECT_TRUE(WaitFor([&] { return QFile::exists(next); }, 10 * kMinute)) << Status().toStdString();
    EXPECT_EQ(Status(), SavedStatus(next));
    prompts->VerifyAllAnswered();
}

} // namespace
