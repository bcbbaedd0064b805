/*
 * Tests the question dialogs of the platform in three layers: the pure functions that split a
 * MsgBox style number into captions, results, the Esc answer, the icon and the default button; the
 * scripted prompter, which answers MsgBox, InputBox, file, folder, colour and font questions from
 * a queue during tests and records each question shown; and the real Qt dialogs that
 * MakeMessageBox, MakeInputDialog, MakeFileDialog and MakeFolderDialog build, driven here by keys,
 * clicks, drags and drops. A ScopedPrompter stands in for the real dialogs while it lives, and its
 * queue is checked against each question as it comes, so a test sets all answers before the code
 * that asks. QtNameFilters turns the platform's "description|patterns|..." filter text into Qt's
 * name filters.
 */
#include "platform/app.h"
#include "platform/clipboard.h"
#include "platform/prompter.h"
#include "platform/prompter_qt.h"
#include "platform/units.h"
#include "support/scripted_prompter.h"
#include "support/user_mouse.h"

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QMessageBox>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <memory>
#include <utime.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace platform;
using testsupport::QuestionKind;
using testsupport::ScopedPrompter;

namespace {

// A style is a sum of a button set, an icon, a default button and the Esc flag; captions and
// results pair up by position, so the second caption's button gives the second result.
TEST(MsgBoxStyle, ButtonsOfEachStyle) {
    struct Case {
        int style;
        QStringList captions;
        std::vector<int> results;
        // No value means Esc gives no answer at all: the Yes/No box has no button that Esc may
        // stand for.
        std::optional<int> escape;
    };
    // vbEscapeOK turns Esc to OK only where the box has an OK button: with Yes/No/Cancel Esc still
    // gives vbCancel.
    const Case cases[] = {
        {vbOKOnly, {"ОК"}, {vbOK}, vbOK},
        {vbOKCancel + vbQuestion, {"ОК", "Отмена"}, {vbOK, vbCancel}, vbCancel},
        {vbYesNoCancel + vbExclamation, {"Да", "Нет", "Отмена"}, {vbYes, vbNo, vbCancel}, vbCancel},
        {vbYesNo + vbQuestion + vbDefaultButton2, {"Да", "Нет"}, {vbYes, vbNo}, std::nullopt},
        // A box whose OK stops what the question is about: Esc stops it too.
        {vbOKCancel + vbQuestion + vbEscapeOK, {"ОК", "Отмена"}, {vbOK, vbCancel}, vbOK},
        {vbYesNoCancel + vbEscapeOK, {"Да", "Нет", "Отмена"}, {vbYes, vbNo, vbCancel}, vbCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(MsgBoxButtonCaptions(c.style), c.captions);
        EXPECT_EQ(MsgBoxButtonResults(c.style), c.results);
        EXPECT_EQ(MsgBoxEscapeResult(c.style), c.escape);
    }
    EXPECT_EQ(MsgBoxIcon(vbYesNo + vbQuestion + vbDefaultButton2), vbQuestion);
    // The default button is an index from zero: vbDefaultButton2 gives 1 and vbDefaultButton3
    // gives 2.
    EXPECT_EQ(MsgBoxDefaultButton(vbYesNo + vbQuestion + vbDefaultButton2), 1);
    EXPECT_EQ(MsgBoxDefaultButton(vbYesNoCancel + vbDefaultButton3), 2);
}

TEST(ScriptedPrompter, AnswersInOrderAndRecordsWhatWasShown) {
    ScopedPrompter prompts;
    // The second argument of ExpectMsgBox is a text the prompt must contain; the Expect calls
    // chain, and each answer is used by the next question of its kind, in order.
    prompts->ExpectMsgBox(vbYes, "Сохранить").ExpectInputBox(QString("Реестр 2")).ExpectInputBox(std::nullopt);
    EXPECT_EQ(MsgBox("Сохранить изменения?", vbYesNoCancel + vbQuestion), vbYes);
    EXPECT_EQ(InputBox("Имя файла:", "Новый", "Реестр 1"), "Реестр 2");
    EXPECT_EQ(InputBox("Имя файла:"), ""); // cancel gives ""
    // The cancelled InputBox is recorded as well, so three questions are shown.
    ASSERT_EQ(prompts->Shown().size(), 3u);
    const auto& box = prompts->Shown()[0];
    EXPECT_EQ(box.kind, QuestionKind::MsgBox);
    EXPECT_EQ(box.style, vbYesNoCancel + vbQuestion);
    EXPECT_EQ(box.title, AppTitle()); // no title: the application title
    EXPECT_EQ(prompts->Shown()[1].title, "Новый");
    EXPECT_EQ(prompts->Shown()[1].defaultText, "Реестр 1");
    // Only the MsgBox prompts are listed here, not those of the input boxes.
    EXPECT_EQ(prompts->MsgBoxPrompts(), QStringList{"Сохранить изменения?"});
    // Zero pending means every queued answer was used before the scope ends.
    EXPECT_EQ(prompts->Pending(), 0u);
}

TEST(ScriptedPrompter, UnexpectedQuestionFailsTheTest) {
    // EXPECT_NONFATAL_FAILURE passes only if the block raises exactly one non-fatal failure whose
    // message contains the text given. An unexpected MsgBox still returns, here vbCancel, so the
    // code under test goes on.
    EXPECT_NONFATAL_FAILURE(
        {
            ScopedPrompter prompts;
            EXPECT_EQ(MsgBox("Неожиданно", vbYesNoCancel), vbCancel);
        },
        "unexpected MsgBox: \"Неожиданно\"");
    // A question of the wrong kind fails, yet the queued InputBox answer is not used up by it.
    EXPECT_NONFATAL_FAILURE(
        {
            ScopedPrompter prompts;
            prompts->ExpectInputBox(QString("x"));
            MsgBox("Не то", vbOKOnly);
            EXPECT_EQ(InputBox("Имя"), "x"); // the answer waits for its question
        },
        "next answer is for InputBox");
}

TEST(ScriptedPrompter, WrongPromptAndUnusedAnswersFailTheTest) {
    // The prompt "Ошибка" lacks the text "Готово" the answer was queued for.
    EXPECT_NONFATAL_FAILURE(
        {
            ScopedPrompter prompts;
            prompts->ExpectMsgBox(vbOK, "Готово");
            MsgBox("Ошибка");
        },
        "does not contain \"Готово\"");
    // An answer never used fails when the scope closes, so that check runs as the prompter goes.
    EXPECT_NONFATAL_FAILURE(
        {
            ScopedPrompter prompts;
            prompts->ExpectMsgBox(vbOK, "Готово");
        },
        "expected MsgBox was never shown");
    // vbYes is no button of an OK-only box, so the answer cannot be given.
    EXPECT_NONFATAL_FAILURE(
        {
            ScopedPrompter prompts;
            prompts->ExpectMsgBox(vbYes);
            MsgBox("Только ОК", vbOKOnly);
        },
        "is no button");
}

TEST(ScriptedPrompter, FallbackAnswersUnexpectedMessageBoxes) {
    ScopedPrompter prompts;
    // The fallback answers a MsgBox with no queued answer instead of failing, and the box is still
    // recorded.
    prompts->SetMsgBoxFallback(vbOK);
    EXPECT_EQ(MsgBox("Файл успешно сохранен."), vbOK);
    EXPECT_EQ(prompts->Shown().size(), 1u);
}

TEST(ScriptedPrompter, FileDialogsCarryTheRequestAndTheFilterIndex) {
    ScopedPrompter prompts;
    // An open answer is a file list and a filter index; an empty list stands for a cancelled
    // dialog.
    prompts->ExpectOpenFile({"/d/a.qdx", "/d/b.qdx"}, 2).ExpectOpenFile({}).ExpectSaveFile("/d/new.qdx");
    FileDialogRequest request;
    request.title = "Открыть";
    request.filter = "Документы (*.qdx)|*.qdx|Все файлы (*.*)|*.*";
    request.initialFolder = "/d";
    request.multiSelect = true;
    const FileDialogResult opened = ShowOpen(request);
    EXPECT_FALSE(opened.cancelled);
    EXPECT_EQ(opened.files, (QStringList{"/d/a.qdx", "/d/b.qdx"}));
    EXPECT_EQ(opened.filterIndex, 2);
    const FileDialogResult cancelled = ShowOpen(request);
    EXPECT_TRUE(cancelled.cancelled);
    // A cancelled dialog gives filter index 1, not the index asked for before.
    EXPECT_EQ(cancelled.filterIndex, 1);
    request.multiSelect = false;
    request.title.clear();
    // With the title cleared the dialog is recorded with the application title, as a MsgBox is.
    EXPECT_EQ(ShowSave(request).file(), "/d/new.qdx");
    ASSERT_EQ(prompts->Shown().size(), 3u);
    EXPECT_EQ(prompts->Shown()[0].file.initialFolder, "/d");
    EXPECT_EQ(prompts->Shown()[2].kind, QuestionKind::SaveFile);
    EXPECT_EQ(prompts->Shown()[2].title, AppTitle());
}

TEST(ScriptedPrompter, FolderColourAndFont) {
    ScopedPrompter prompts;
    FontChoice arial{"Arial", 12, true};
    prompts->ExpectFolder(QString("/home/u"))
        .ExpectFolder(std::nullopt)
        .ExpectColor(RGB(255, 0, 0))
        .ExpectColor(std::nullopt);
    prompts->ExpectFont(arial);
    EXPECT_EQ(BrowseForFolder("Папка", "/tmp"), QString("/home/u"));
    EXPECT_EQ(BrowseForFolder("Папка"), std::nullopt);
    // The colour comes back as a number: RGB(255, 0, 0) is 255, so red sits in the lowest byte.
    EXPECT_EQ(ShowColor(0), 255L);
    EXPECT_EQ(ShowColor(0), std::nullopt);
    // The queued font replaces the one passed in, name and bold alike.
    const auto font = ShowFont(FontChoice{"Times", 10});
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->name, "Arial");
    EXPECT_TRUE(font->bold);
    // The second argument of BrowseForFolder is recorded as the folder the dialog opens in.
    EXPECT_EQ(prompts->Shown()[0].initialFolder, "/tmp");
}

TEST(ScriptedPrompter, ScopesNestAndRestoreThePrevious) {
    ScopedPrompter outer;
    outer->ExpectMsgBox(vbOK, "внешний");
    {
        // The inner scope takes the questions while it lives, so "внутренний" uses its answer and
        // not the outer one.
        ScopedPrompter inner;
        inner->ExpectMsgBox(vbOK, "внутренний");
        MsgBox("внутренний");
    }
    MsgBox("внешний");
    // After the inner scope ends the outer prompter is back and has recorded only its own box.
    EXPECT_EQ(outer->Shown().size(), 1u);
}

TEST(FileFilter, PlatformFilterTextAsQtNameFilters) {
    struct Case {
        const char* filter;
        QStringList qt;
    };
    // Each "description|patterns" pair gives one filter; ";" between patterns becomes a space,
    // "*.*" becomes "*", and a description without patterns gets "(*)". Worked:
    // "Текст|*.txt;*.csv" gives "Текст (*.txt *.csv)"; an empty text gives no filter.
    const Case cases[] = {
        {"Документы (*.qdx)|*.qdx|Все файлы (*.*)|*.*", {"Документы (*.qdx)", "Все файлы (*)"}},
        {"Текст|*.txt;*.csv", {"Текст (*.txt *.csv)"}},
        {"Картинки (*.png;*.jpg)|*.png;*.jpg", {"Картинки (*.png *.jpg)"}},
        {"XML|*.xml|Схемы|*.xsd", {"XML (*.xml)", "Схемы (*.xsd)"}},
        {"Без шаблона", {"Без шаблона (*)"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(QtNameFilters(QString::fromUtf8(c.filter)), c.qt);
    }
}

// The filter texts the program's own dialogs pass, and the edge cases of their form: each type is listed once,
// with its patterns once, and a closing "|" adds no item.
TEST(FileFilter, EachTypeIsListedOnceAndATrailingBarAddsNoItem) {
    struct Case {
        const char* filter;
        QStringList qt;
    };
    // A list in the description that names the same patterns is replaced by them, lower-cased and
    // without spaces ("(*.PNG; *.Jpg)" gives "(*.png *.jpg)"); one that differs is kept and the
    // patterns follow it ("Рисунки (*.png) (*.png *.jpg)"). A bare trailing pattern is put in
    // brackets, empty pairs and a trailing ";" add nothing, and a pair with no description gives
    // the patterns alone.
    const Case cases[] = {
        {"Зелентарь (*.qdx)|*.qdx|Зелентарь XML-файл (*.XML)|*.xml|Все файлы (*.*)|*.*|",
         {"Зелентарь (*.qdx)", "Зелентарь XML-файл (*.xml)", "Все файлы (*)"}},
        {"Зелентарь (*.qdx)|*.qdx|", {"Зелентарь (*.qdx)"}},
        {"Шаблоны документов MS Word (*.dot)|*.dot|Шаблоны таблиц MS Excel (*.xlt)|*.xlt|"
         "Шаблоны документов Writer (*.ott)|*.ott|Все файлы (*.*)|*.*|",
         {"Шаблоны документов MS Word (*.dot)", "Шаблоны таблиц MS Excel (*.xlt)", "Шаблоны документов Writer (*.ott)",
          "Все файлы (*)"}},
        {"Ключи электронной подписи (*.pfx;*.p12;*.pem;*.key)|*.pfx;*.p12;*.pem;*.key|Все файлы (*.*)|*.*",
         {"Ключи электронной подписи (*.pfx *.p12 *.pem *.key)", "Все файлы (*)"}},
        {"Все файлы (*.*)|*.*|Файл базы данных *.mdb|*.mdb", {"Все файлы (*)", "Файл базы данных (*.mdb)"}},
        {"Графические файлы|*.tif;*.tiff;*.jpg;*.dwg;*.pdf;|Все файлы (*.*)|*.*",
         {"Графические файлы (*.tif *.tiff *.jpg *.dwg *.pdf)", "Все файлы (*)"}},
        {"Формат JPEG|*.jpg;*.jpeg|Точечный рисунок Windows (BMP)|*.bmp",
         {"Формат JPEG (*.jpg *.jpeg)", "Точечный рисунок Windows (BMP) (*.bmp)"}},
        {"XML-файлы (*.xml)|*.xml|Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*",
         {"XML-файлы (*.xml)", "Текстовые файлы (*.txt)", "Все файлы (*)"}},
        {"Рисунки (*.PNG; *.Jpg)|*.png;*.jpg", {"Рисунки (*.png *.jpg)"}},
        {"Рисунки (*.png)|*.png;*.jpg", {"Рисунки (*.png) (*.png *.jpg)"}},
        {"Текст|*.txt|||", {"Текст (*.txt)"}},
        {"|", {}},
        {"|*.log;*.txt", {"*.log *.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(QtNameFilters(QString::fromUtf8(c.filter)), c.qt);
    }
}

// The message box of the program, built but not run.
TEST(QtPrompter, MessageBoxHasRussianCaptionsIconAndDefault) {
    // The box is built but not shown, so its parts can be read straight off it.
    auto box = MakeMessageBox("Сохранить изменения?", vbYesNoCancel + vbQuestion + vbDefaultButton2, "Заголовок");
    EXPECT_EQ(box->windowTitle(), "Заголовок");
    EXPECT_EQ(box->text(), "Сохранить изменения?");
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    QStringList captions;
    for (QAbstractButton* b : box->buttons()) captions << b->text();
    // The captions are sorted because only which buttons exist is checked here, not their order.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"Да", "Нет", "Отмена"}));
    ASSERT_NE(box->defaultButton(), nullptr);
    // vbDefaultButton2 picks the second caption, "Нет".
    EXPECT_EQ(box->defaultButton()->text(), "Нет");

    // vbExclamation shows as the warning icon, vbInformation as the information icon, and a style
    // with no icon shows none.
    EXPECT_EQ(MakeMessageBox("x", vbOKOnly + vbExclamation, "t")->icon(), QMessageBox::Warning);
    EXPECT_EQ(MakeMessageBox("x", vbOKOnly + vbInformation, "t")->icon(), QMessageBox::Information);
    EXPECT_EQ(MakeMessageBox("x", vbOKOnly, "t")->icon(), QMessageBox::NoIcon);
}

TEST(QtPrompter, EscapeGivesOkWhereOkStopsWhatIsAsked) {
    // With vbEscapeOK, Esc closes the box and its result reads as the OK button.
    auto box = MakeMessageBox("\"ОК\" - не сохранять, \"Отмена\" - продолжить", vbOKCancel + vbEscapeOK, "t");
    box->show();
    QTest::keyClick(box.get(), Qt::Key_Escape);
    EXPECT_EQ(MessageBoxResult(*box), vbOK);
    EXPECT_FALSE(box->isVisible());
}

TEST(QtPrompter, EscapeGivesCancelButLeavesAYesNoBoxOpen) {
    auto box = MakeMessageBox("Удалить?", vbYesNoCancel, "t");
    box->show();
    QTest::keyClick(box.get(), Qt::Key_Escape);
    // Esc on a box with Cancel closes it with vbCancel.
    EXPECT_EQ(MessageBoxResult(*box), vbCancel);
    EXPECT_FALSE(box->isVisible());

    auto yesNo = MakeMessageBox("Удалить?", vbYesNo, "t");
    yesNo->show();
    // A Yes/No box has no Esc answer: Esc is ignored and close() is refused, so only a button ends
    // it.
    QTest::keyClick(yesNo.get(), Qt::Key_Escape);
    EXPECT_TRUE(yesNo->isVisible());
    EXPECT_FALSE(yesNo->close());
    EXPECT_TRUE(yesNo->isVisible());
    for (QAbstractButton* b : yesNo->buttons())
        if (b->text() == "Нет") b->click();
    EXPECT_EQ(MessageBoxResult(*yesNo), vbNo);
    EXPECT_FALSE(yesNo->isVisible());
}

// The input box of the input dialogs (the viewer's find, the schema browser's search, a line's width) is a one-line box
// as every other: a text put in at once, by the paste keys, the edit menu, the middle button or a drop, is joined into
// one line as a whole before it goes in (a line copied with its line break, two lines over the selection); a text of
// nothing but line breaks changes nothing, and a drop of it is refused. A drag of another program over it is answered
// only as a copy, whatever the user asks for.
TEST(QtPrompter, TheInputBoxTakesATextPutInAtOnceAsOneLine) {
    // The dialog must be the active window so that the key clicks and the focus reach its line
    // edit.
    auto dialog = MakeInputDialog("Введите слово или фразу:", "Поиск", {}, false);
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    auto* edit = dialog->findChild<QLineEdit*>();
    ASSERT_TRUE(edit && edit->hasFocus());
    struct Way {
        const char* name;
        bool overSelection; // it puts its text in place of the selection; else in front of the text
        std::function<bool(const QString& text)> put; // false: not here
    };
    // Each key way puts the text on the clipboard, then presses the paste keys in the edit; it
    // always runs, so it returns true.
    const auto keys = [edit](Qt::Key key, Qt::KeyboardModifier modifier) {
        return [edit, key, modifier](const QString& text) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(edit, key, modifier);
            return true;
        };
    };
    const Way ways[] = {
        {"Ctrl+V", true, keys(Qt::Key_V, Qt::ControlModifier)},
        {"Shift+Insert", true, keys(Qt::Key_Insert, Qt::ShiftModifier)},
        {"the edit menu", true,
         [edit](const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             EXPECT_TRUE(testsupport::ChooseFromEditMenu(edit, QPoint(5, 5), QKeySequence::Paste));
             return true;
         }},
        {"the middle button", false,
         [edit](const QString& text) {
             // Where the platform has no mouse selection the middle-button way is skipped, and the
             // loop goes on to the next case.
             if (!testsupport::HasMouseSelection()) return false;
             testsupport::SetMouseSelection(text);
             QTest::mouseClick(edit, Qt::MiddleButton, {}, QPoint(1, edit->height() / 2));
             return true;
         }},
        {"a drop", false,
         [edit](const QString& text) {
             // A drop is accepted only when the text joined into one line is not empty: a text of
             // line breaks alone is refused.
             EXPECT_EQ(testsupport::DropFromOutside(edit, QPoint(1, edit->height() / 2), text),
                       !OneLine(text).isEmpty());
             return true;
         }},
    };
    struct Case {
        QString holds;
        int selStart, selLength; // the selection a way that pastes over it replaces
        QString text;
        QString overSelection, inFront; // what the box then holds
    };
    // Worked: "Doc I1" fully selected and "Doc\r\nI2" put over it gives "Doc I2"; put in front, at
    // the box's left edge, it gives "Doc I2Doc I1". A lone "\r\n" leaves "xabcx" as it was, and a
    // trailing line break is dropped.
    const Case cases[] = {
        {"", 0, 0, "X Doc\r\n", "X Doc", "X Doc"},
        {"Doc I1", 0, 6, "Doc\r\nI2", "Doc I2", "Doc I2Doc I1"},
        {"xabcx", 1, 3, "\r\n", "xabcx", "xabcx"},
    };
    for (const Way& way : ways) {
        for (const Case& c : cases) {
            // The line breaks are shown as \r and \n so the trace stays on one line.
            SCOPED_TRACE(std::string(way.name) + ", " + c.holds.toStdString() + " with " +
                         QString(c.text).replace('\r', "\\r").replace('\n', "\\n").toStdString());
            edit->setText(c.holds);
            edit->setSelection(c.selStart, c.selLength);
            if (!way.put(c.text)) continue;
            // Lets any handling posted by the paste or drop finish before the dialog's value is
            // read.
            QApplication::processEvents();
            EXPECT_EQ(dialog->textValue().toStdString(),
                      (way.overSelection ? c.overSelection : c.inFront).toStdString());
        }
    }
    // Shift asks for a move; no modifier and Ctrl ask for a copy. Each answer must still be a
    // copy, so the text the other program holds is never taken away from it.
    for (const Qt::KeyboardModifier asked : {Qt::ShiftModifier, Qt::NoModifier, Qt::ControlModifier}) {
        SCOPED_TRACE(asked == Qt::ShiftModifier ? "a move" : "a copy");
        QMimeData data;
        data.setText("X Doc");
        const QPoint at = edit->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, asked);
        QApplication::sendEvent(edit, &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, asked);
        QApplication::sendEvent(edit, &move);
        EXPECT_TRUE(move.isAccepted());
        EXPECT_EQ(move.dropAction(), Qt::CopyAction);
        // The leave event ends each drag, so the next round starts from no drag.
        QDragLeaveEvent leave;
        QApplication::sendEvent(edit, &leave);
    }
}

// The file dialogs (open, save, folder) show sizes, types and dates in Russian whatever the machine's
// locale, in columns wide enough for their texts; the program's own locale is as it was once they close.
TEST(QtPrompter, FileDialogsShowSizesTypesAndDatesInRussianUncut) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("Документы"));
    const QDateTime when(QDate(2025, 12, 1), QTime(9, 5));
    // Worked: 300000 bytes is 292.97 KB at 1024 bytes a KB, shown with a decimal comma; 128 bytes
    // stays in bytes.
    const std::pair<const char*, qint64> files[] = {{"малый.bin", 128}, {"большой.bin", 300000}, {"схема.xml", 10}};
    for (const auto& [name, size] : files) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, '<'));
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    const utimbuf times{when.toSecsSinceEpoch(), when.toSecsSinceEpoch()};
    // The folder is given the same time as the files through utime, so its date column can be
    // checked too.
    ASSERT_EQ(utime(QFile::encodeName(dir.filePath("Документы")).constData(), &times), 0);
    // The default locale before any dialog, to check that the dialogs leave it as it was.
    const QLocale before;
    // The XML type text as the mime database gives it outside the dialogs; the type column must
    // show another text.
    const QString englishXml = QMimeDatabase().mimeTypeForName("application/xml").comment();
    FileDialogRequest request;
    request.title = "Открыть";
    request.filter = "Все файлы (*.*)|*.*";
    request.initialFolder = dir.path();
    struct Case {
        const char* what;
        std::function<std::unique_ptr<QFileDialog>()> make;
        bool files;
    };
    const Case cases[] = {{"open", [&] { return MakeFileDialog(request, false); }, true},
                          {"save", [&] { return MakeFileDialog(request, true); }, true},
                          {"folder", [&] { return MakeFolderDialog("Выберите папку:", dir.path()); }, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::unique_ptr<QFileDialog> dialog = c.make();
            dialog->show();
            // The detail view of Qt's own file dialog, whose columns are name, size, type and
            // date.
            auto* tree = dialog->findChild<QTreeView*>("treeView");
            ASSERT_NE(tree, nullptr);
            // The dialog shows its entries as the folder's reading comes in.
            QMap<QString, QStringList> shown;
            const QStringList names =
                c.files ? QStringList{"Документы", "малый.bin", "большой.bin", "схема.xml"} : QStringList{"Документы"};
            // Reads every row of the shown folder, keeping those whose type is filled in, and is
            // true once all the expected names are there.
            auto read = [&] {
                shown.clear();
                const QAbstractItemModel* model = tree->model();
                const QModelIndex root = tree->rootIndex();
                for (int r = 0; r < model->rowCount(root); ++r) {
                    QStringList row;
                    for (int col = 0; col < 4; ++col) row << model->index(r, col, root).data().toString();
                    if (!row[2].isEmpty()) shown[row[0]] = row;
                }
                for (const QString& n : names)
                    if (!shown.contains(n)) return false;
                return true;
            };
            // On failure the names seen so far are printed.
            ASSERT_TRUE(QTest::qWaitFor(read, 5000)) << QStringList(shown.keys()).join('|').toStdString();
            // A short wait and a second read take in rows that were still filling in.
            QTest::qWait(50);
            read();
            EXPECT_EQ(shown["Документы"], (QStringList{"Документы", "", "Папка", "01.12.2025 09:05"}));
            if (c.files) {
                EXPECT_EQ(shown["малый.bin"][1], "128 байт");
                EXPECT_EQ(shown["большой.bin"][1], "292,97 КБ");
                EXPECT_EQ(shown["большой.bin"][3], "01.12.2025 09:05");
                EXPECT_NE(shown["схема.xml"][2], englishXml);
            }
            // No text of the size, type and date columns, nor their captions, is cut once the folder is read.
            const QFontMetrics metrics(tree->font());
            // A cell counts as cut when its column is no wider than its text plus 8 pixels, or
            // than its caption. Worked: a text 60 pixels wide needs a column of more than 68.
            auto cut = [&] {
                QStringList out;
                for (const QStringList& row : shown)
                    for (int col = 1; col < 4; ++col) {
                        const QString caption = tree->model()->headerData(col, Qt::Horizontal).toString();
                        const int needed =
                            std::max(metrics.horizontalAdvance(row[col]) + 8, metrics.horizontalAdvance(caption));
                        if (tree->header()->sectionSize(col) <= needed) out << row[0] + ": " + row[col];
                    }
                return out;
            };
            (void)QTest::qWaitFor([&] { return read() && cut().isEmpty(); }, 3000);
            EXPECT_EQ(cut(), QStringList());
            // When ZELENTAR_SCREENSHOT is set, a picture of each dialog is saved under that name,
            // followed by the dialog's kind.
            const QByteArray file = qgetenv("ZELENTAR_SCREENSHOT");
            if (!file.isEmpty()) dialog->grab().save(QString::fromLocal8Bit(file) + "-" + c.what + ".png");
        }
        // The dialog is gone by now, and the program's locale must be the one it had before.
        EXPECT_EQ(QLocale(), before);
    }
}

} // namespace
