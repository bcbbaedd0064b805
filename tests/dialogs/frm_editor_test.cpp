#include "dialogs/frm_editor.h"

#include "dialogs/dialog_windows.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/settings_store.h"
#include "platform/text_printer.h"
#include "platform/xml.h"
#include "platform/xml_check.h"
#include "platform/xml_declaration.h"
#include "startup/paths.h"
#include "support/fresh_env.h"
#include "support/scripted_prompter.h"
#include "support/source_paths.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <random>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

using namespace dialogs;

namespace {

QByteArray Ansi(const QString& text) {
    return platform::EncodeText(text, platform::TextEncoding::Ansi);
}

constexpr int kCtrl = platform::vbCtrlMask;
constexpr int kF3 = platform::vbKeyF1 + 2;

class ViewerWindowTest : public testsupport::FreshEnvironment {
protected:
    testsupport::ScopedPrompter prompts;
    std::vector<startup::TextEditorRequest> shown;

    void SetUp() override {
        FreshEnvironment::SetUp();
        startup::SetTextEditorOpener([this](const startup::TextEditorRequest& r) { shown.push_back(r); });
    }
    void TearDown() override {
        startup::SetTextEditorOpener(nullptr);
        FreshEnvironment::TearDown();
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = HomePath() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    static QByteArray Fixture(const char* name) { return Read(testsupport::FixturePath("viewer/") + name); }
    // A viewer shown as the opener shows it, active, with the caret in its text box.
    std::unique_ptr<frmEditor> Show(const QString& text, bool protocol = true) {
        auto v = std::make_unique<frmEditor>();
        v->txt = text;
        v->sd = HomePath();
        v->sfl = "Протокол ошибок.txt";
        v->sLog = protocol;
        v->Show();
        QWidget* w = v->View();
        w->activateWindow();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        v->Text1.SetFocus();
        return v;
    }
    static void Key(frmEditor& v, int code, int shift) { v.Text1.RaiseKeyDown(code, shift); }
    // Puts the caret at a position of the text and types one character there on the keyboard.
    static void TypeAt(frmEditor& v, int position, QChar ch) {
        v.Text1.SetFocus();
        v.Text1.SetSelStart(position);
        QWidget* view = v.Text1.View();
        ASSERT_NE(view, nullptr);
        QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(view, &release);
    }
    static QString Status(frmEditor& v) { return v.SB1.Panels(1)->Text(); }
    static bool ButtonShown(frmEditor& v, const char* key) { return v.Toolbar1.Buttons()(key)->Visible(); }
};

TEST_F(ViewerWindowTest, AProtocolLoadsWithoutXmlButtonsAndNoMarker) {
    auto v = Show("Ошибка: 1. Текст.\r\nПредупреждение: 1. Текст.");
    EXPECT_EQ(v->Caption(), HomePath() + "/Протокол ошибок.txt");
    EXPECT_FALSE(ButtonShown(*v, "Macro"));
    EXPECT_FALSE(ButtonShown(*v, "keySign"));
    EXPECT_FALSE(ButtonShown(*v, "keyZip"));
    EXPECT_EQ(v->Text1.Text(), v->txt);
    EXPECT_FALSE(v->Modified());
    v->Unload();
}

TEST_F(ViewerWindowTest, CtrlFAsksF3FindsTheNextAndReportsAMiss) {
    auto v = Show("Первая строка\r\nЛЕС на второй\r\nи лес на третьей");
    prompts->ExpectInputBox(QString("Лес"), "Введите слово или фразу:");
    Key(*v, 'F', kCtrl);
    EXPECT_EQ(v->Text1.SelStart(), 15);
    EXPECT_EQ(v->Text1.SelLength(), 3);
    EXPECT_EQ(Status(*v), "Строка 2");
    EXPECT_EQ(v->LastSearch(), "лес");
    Key(*v, kF3, 0);
    EXPECT_EQ(v->Text1.SelStart(), 32);
    EXPECT_EQ(Status(*v), "Строка 3");
    Key(*v, kF3, platform::vbShiftMask); // Shift+F3 finds next too; wraps to the first
    EXPECT_EQ(v->Text1.SelStart(), 15);
    // A miss: message, and the next F3 asks again.
    v->Text1.SetSelLength(0);
    prompts->ExpectInputBox(QString("бор"));
    prompts->ExpectMsgBox(platform::vbOK, "Значение не найдено.");
    Key(*v, 'F', kCtrl);
    EXPECT_EQ(v->LastSearch(), "");
    prompts->ExpectInputBox(std::nullopt);
    Key(*v, kF3, 0);
    EXPECT_EQ(prompts->Shown().back().style & 0x70, 0) << "the last question was the input box";
    v->Unload();
}

TEST_F(ViewerWindowTest, MarkerUndoFontAndSelectAll) {
    auto v = Show("текст");
    v->Text1.SetSelStart(5);
    v->Text1.Paste("\r\n\r\n"); // trailing blank lines are no change
    EXPECT_FALSE(v->Caption().endsWith(" *"));
    v->Text1.Paste("x");
    EXPECT_TRUE(v->Caption().endsWith(" *"));
    v->Toolbar1.ClickButton(v->Toolbar1.Buttons()("Undo"));
    EXPECT_EQ(v->Text1.Text(), "текст\r\n\r\n");
    EXPECT_TRUE(v->Caption().endsWith(" *")) << "the marker stays until the caption is set again";
    EXPECT_EQ(v->Caption().count('*'), 1);

    for (int i = 0; i < 30; ++i) v->Toolbar1.ClickButton(v->Toolbar1.Buttons()("keyUp"));
    EXPECT_EQ(v->Text1.FontSize(), 40);
    for (int i = 0; i < 30; ++i) v->Toolbar1.ClickButton(v->Toolbar1.Buttons()("keyDown"));
    EXPECT_EQ(v->Text1.FontSize(), 4);

    Key(*v, 'A', kCtrl);
    EXPECT_EQ(v->Text1.SelLength(), v->Text1.Text().size());
    prompts->ExpectMsgBox(platform::vbNo, "Электронный документ не был сохранен. Сохранить?");
    v->Unload();
}

TEST_F(ViewerWindowTest, ClosingAModifiedTextAsksAndCancelKeepsIt) {
    auto v = Show("текст");
    v->Text1.Paste("новый ");
    prompts->ExpectMsgBox(platform::vbCancel, "Сохранить?");
    EXPECT_FALSE(v->Unload());
    EXPECT_TRUE(v->IsLoaded());
    EXPECT_EQ(prompts->Shown().back().style, platform::vbYesNoCancel | platform::vbExclamation);
    // Yes saves into the shown file, then closes.
    prompts->ExpectMsgBox(platform::vbYes, "Сохранить?");
    EXPECT_TRUE(v->Unload());
    EXPECT_EQ(platform::FileSystem().ReadAll(HomePath() + "/Протокол ошибок.txt"), "новый текст");
}

// Да at the question, then no file chosen: the window stays, and the status says why, not that a save failed.
TEST_F(ViewerWindowTest, ClosingANewTextWhoseSaveChoosesNoFileKeepsItAndSaysNoFileWasChosen) {
    auto v = Show("");
    v->Toolbar1.ClickButton(v->Toolbar1.Buttons()("New"));
    v->Text1.Paste("<a/>");
    prompts->ExpectMsgBox(platform::vbYes, "Сохранить?");
    prompts->ExpectSaveFile("");
    EXPECT_FALSE(v->Unload());
    EXPECT_TRUE(v->IsLoaded());
    EXPECT_EQ(Status(*v), "Файл не был выбран.");
    prompts->ExpectMsgBox(platform::vbNo, "Сохранить?");
    v->Unload();
}

TEST_F(ViewerWindowTest, SaveKeepsTheEncodingAndLineBreaksTheFileWasReadIn) {
    const QString ansi = Write("ansi.txt", platform::EncodeText("Протокол\r\nстрока", platform::TextEncoding::Ansi));
    const QString utf8 = Write("utf8.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a>Лес</a>\n");
    for (const QString& path : {ansi, utf8}) {
        auto v = Show({});
        ASSERT_TRUE(v->ОткрытьФайл(path));
        EXPECT_EQ(Status(*v), "Файл успешно открыт.");
        v->Text1.SetSelStart(0);
        v->Text1.Paste("Ё");
        Key(*v, 'S', kCtrl);
        EXPECT_FALSE(v->Modified());
        v->Unload();
    }
    EXPECT_EQ(Read(ansi), platform::EncodeText("ЁПротокол\r\nстрока", platform::TextEncoding::Ansi));
    EXPECT_EQ(Read(utf8), QString("Ё<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a>Лес</a>\n").toUtf8());
}

// A file whose lines end some in CR LF, some in LF or CR alone keeps each line's break through a typed character,
// an Enter and a save; the line Enter makes takes the break of the line it was pressed in.
TEST_F(ViewerWindowTest, EachLineKeepsItsOwnBreakThroughAnEditAndASave) {
    const QString path = Write("mixed.txt", QString("<a>\r\n<b>Лес</b>\n<c/>\r<d/>\r\n").toUtf8());
    auto v = Show({});
    ASSERT_TRUE(v->ОткрытьФайл(path));
    const QString shown = "<a>\r\n<b>Лес</b>\r\n<c/>\r\n<d/>\r\n";
    ASSERT_EQ(v->Text1.Text(), shown);
    TypeAt(*v, static_cast<int>(shown.indexOf("Лес")), QChar(u'ж'));
    Key(*v, 'S', kCtrl);
    EXPECT_EQ(Status(*v), "Файл успешно сохранен.");
    EXPECT_EQ(Read(path), QString("<a>\r\n<b>жЛес</b>\n<c/>\r<d/>\r\n").toUtf8());
    v->Text1.SetSelStart(static_cast<int>(v->Text1.Text().indexOf("</b>")) + 4);
    QTest::keyClick(v->Text1.View(), Qt::Key_Return);
    Key(*v, 'S', kCtrl);
    EXPECT_EQ(Read(path), QString("<a>\r\n<b>жЛес</b>\n\n<c/>\r<d/>\r\n").toUtf8());
    v->Unload();
}

// A file whose byte-order mark stands before Windows-1251 bytes is told on opening and written back as it was,
// in Windows-1251 after its mark: the save changes no encoding and asks nothing.
TEST_F(ViewerWindowTest, AMarkBeforeWindows1251BytesIsKeptAndItsSaveAsksNothing) {
    const QByteArray bom("\xEF\xBB\xBF");
    for (const QString& text :
         {QString("Протокол\r\nстрока"), QString("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<a>Лес</a>")}) {
        const QString path = Write("marked.txt", bom + Ansi(text));
        auto v = Show({});
        prompts->ExpectMsgBox(platform::vbOK, "метка порядка байтов");
        ASSERT_TRUE(v->ОткрытьФайл(path));
        EXPECT_EQ(v->Text1.Text(), text);
        TypeAt(*v, static_cast<int>(text.size()), QChar(u'Ё'));
        Key(*v, 'S', kCtrl);
        EXPECT_EQ(Status(*v), "Файл успешно сохранен.");
        EXPECT_EQ(Read(path), bom + Ansi(text + "Ё"));
        v->Unload();
    }
}

// A plain text read in Windows-1251 whose Windows-1251 bytes would, after an edit, read as UTF-8 (another text)
// is written in UTF-8 only after a question, as any other change of encoding.
TEST_F(ViewerWindowTest, ATextWhoseWindows1251BytesWouldReadAsUtf8IsWrittenInUtf8OnlyAfterAsking) {
    const QString text = "plain text § 5";
    const QString path = Write("plain.txt", Ansi(text));
    auto v = Show({});
    ASSERT_TRUE(v->ОткрытьФайл(path));
    EXPECT_FALSE(v->sEncode);
    const int at = static_cast<int>(text.indexOf("§"));
    TypeAt(*v, at, QChar(u'Ж'));
    prompts->ExpectMsgBox(platform::vbNo, "читались бы как текст в кодировке UTF-8");
    Key(*v, 'S', kCtrl);
    EXPECT_EQ(Status(*v), "Файл не сохранен.");
    EXPECT_EQ(Read(path), Ansi(text));
    EXPECT_EQ(prompts->Shown().back().style & 0x70, platform::vbExclamation);
    prompts->ExpectMsgBox(platform::vbYes, "Сохранить файл в кодировке UTF-8?");
    Key(*v, 'S', kCtrl);
    EXPECT_EQ(Read(path), QString(text).insert(at, u'Ж').toUtf8());
    EXPECT_TRUE(v->sEncode);
    // Written so, the file reads as UTF-8: the next save asks nothing.
    TypeAt(*v, 0, QChar(u'Ж'));
    Key(*v, 'S', kCtrl);
    EXPECT_EQ(Read(path), ("Ж" + QString(text).insert(at, u'Ж')).toUtf8());
    v->Unload();
}

TEST_F(ViewerWindowTest, ACharacterWindows1251LacksIsNotSavedAsAQuestionMark) {
    const QString ansi = Write("ansi.txt", platform::EncodeText("Протокол", platform::TextEncoding::Ansi));
    auto v = Show({});
    ASSERT_TRUE(v->ОткрытьФайл(ansi));
    v->Text1.Paste("€→");
    prompts->ExpectMsgBox(platform::vbNo, "Windows-1251");
    EXPECT_FALSE(v->СохранитьФайл(v->FilePath()));
    EXPECT_EQ(Read(ansi), platform::EncodeText("Протокол", platform::TextEncoding::Ansi));
    prompts->ExpectMsgBox(platform::vbYes, "Windows-1251");
    EXPECT_TRUE(v->СохранитьФайл(v->FilePath()));
    EXPECT_EQ(Read(ansi), QString("€→Протокол").toUtf8());
    EXPECT_TRUE(v->sEncode);
    v->Unload();
}

TEST_F(ViewerWindowTest, AFileSavedUnchangedKeepsItsByteOrderMark) {
    // Saved unchanged, each file is byte-identical; the ASCII one with its mark still reads as UTF-8, so
    // Cyrillic typed into it later is written in UTF-8 with the mark.
    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray files[] = {bom + "plain ascii\r\nline", bom + QString("Лес\nстрока\n").toUtf8(),
                                bom + "<?xml version=\"1.0\"?>\r\n<a/>\r\n"};
    for (const QByteArray& bytes : files) {
        const QString path = Write("marked.txt", bytes);
        auto v = Show({});
        ASSERT_TRUE(v->ОткрытьФайл(path));
        EXPECT_TRUE(v->sEncode);
        Key(*v, 'S', kCtrl);
        EXPECT_EQ(Read(path), bytes);
        v->Unload();
    }
    const QString path = Write("ascii.txt", bom + "ascii");
    auto v = Show({});
    ASSERT_TRUE(v->ОткрытьФайл(path));
    Key(*v, 'S', kCtrl);
    ASSERT_TRUE(v->ОткрытьФайл(path));
    EXPECT_TRUE(v->sEncode);
    v->Text1.SetSelStart(5);
    v->Text1.Paste("Ё");
    Key(*v, 'S', kCtrl);
    EXPECT_EQ(Read(path), bom + QString("asciiЁ").toUtf8());
    v->Unload();
}

TEST_F(ViewerWindowTest, AWindows1251FileTakesACharacterItLacksOnceTheDeclarationNamesUtf8) {
    const QByteArray declared = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
    const QByteArray before = declared + platform::EncodeText("<a>Лес</a>\r\n", platform::TextEncoding::Ansi);
    const QString path = Write("doc.xml", before);
    auto v = Show({});
    ASSERT_TRUE(v->ОткрытьФайл(path));
    EXPECT_FALSE(v->sEncode);
    v->Text1.SetSelStart(static_cast<int>(v->Text1.Text().indexOf("Лес")));
    v->Text1.Paste("→");
    // The declaration is the user's: the save refuses instead of writing "?" or changing it.
    prompts->ExpectMsgBox(platform::vbOK, "укажите в объявлении кодировку UTF-8");
    Key(*v, 'S', kCtrl);
    EXPECT_EQ(Read(path), before);
    v->Text1.SetText(v->Text1.Text().replace("windows-1251", "UTF-8"));
    Key(*v, 'S', kCtrl);
    const QByteArray saved = Read(path);
    EXPECT_EQ(saved,
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + QString("<a>→Лес</a>\r\n").toUtf8());
    platform::XmlDocument doc;
    EXPECT_TRUE(doc.LoadXml(QString::fromUtf8(saved)));
    // Read again, the file is UTF-8 and well-formed.
    ASSERT_TRUE(v->ОткрытьФайл(path));
    EXPECT_TRUE(v->sEncode);
    EXPECT_TRUE(ButtonShown(*v, "Macro"));
    EXPECT_EQ(v->Text1.Text(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>→Лес</a>\r\n");
    v->Unload();
}

// The declaration the user writes decides the bytes of the save: the file is never written so that it
// contradicts its own declaration, and an encoding that cannot be written refuses the save.
TEST_F(ViewerWindowTest, SaveWritesTheEncodingTheDeclarationNames) {
    const QByteArray bom("\xEF\xBB\xBF");
    const QString body = "\r\n<Список>\r\n  <First>Иван Ильич</First>\r\n</Список>\r\n";
    const auto declared = [&](const QString& encoding) {
        return QString("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>" + body;
    };
    const QString plain = QString("<?xml version=\"1.0\"?>") + body;
    struct Case {
        const char* name;
        QByteArray file; // as it stands on disk before
        QString text;    // what the user leaves in the viewer
        bool ansi;       // the bytes written are Windows-1251 (else UTF-8)
    } cases[] = {
        {"UTF-8 file declared windows-1251", declared("UTF-8").toUtf8(), declared("windows-1251"), true},
        {"capital letters", declared("UTF-8").toUtf8(), declared("WINDOWS-1251"), true},
        {"cp1251", declared("utf-8").toUtf8(), declared("cp1251"), true},
        {"with a byte-order mark", bom + declared("UTF-8").toUtf8(), declared("windows-1251"), true},
        {"windows-1251 file declared utf8", Ansi(declared("windows-1251")), declared("utf8"), false},
        {"no encoding named: the XML default", Ansi(declared("windows-1251")), plain, false},
        {"no declaration, an XML document", "<a>ascii</a>", "<a>Иван</a>", false},
    };
    for (const Case& c : cases) {
        const QString path = Write("doc.xml", c.file);
        auto v = Show({});
        ASSERT_TRUE(v->ОткрытьФайл(path)) << c.name;
        v->Text1.SetText(c.text);
        Key(*v, 'S', kCtrl);
        EXPECT_EQ(Status(*v), "Файл успешно сохранен.") << c.name;
        const QByteArray saved = Read(path);
        EXPECT_EQ(saved, c.ansi ? Ansi(c.text) : c.text.toUtf8()) << c.name;
        EXPECT_TRUE(platform::IsWellFormedXml(saved)) << c.name << ": the parser reads the file";
        EXPECT_EQ(v->sEncode, !c.ansi) << c.name;
        EXPECT_FALSE(v->Modified()) << c.name;
        v->Unload();
    }
}

// The save and the reader tell the declared encoding by one rule: whatever the declaration looks like, a
// text saved and opened again comes back as it was, Cyrillic included, and the bytes are in the encoding
// the declaration names.
TEST_F(ViewerWindowTest, ATextSavedAndOpenedAgainComesBackAsItWasWhateverItsDeclarationLooksLike) {
    const QString body = "\r\n<Список>\r\n  <First>Иван Ильич</First>\r\n</Список>\r\n";
    const QString protocolBody = "\r\nОшибка: 1. Не заполнено поле \"Лес\"\r\n";
    struct Case {
        const char* name;
        QString head;  // what stands before the body
        bool protocol; // a protocol, no XML document, in a file read in Windows-1251
        bool ansi;     // the bytes written are Windows-1251 (else UTF-8)
    } cases[] = {
        {"windows-1251", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>", false, true},
        {"UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", false, false},
        {"no encoding named", "<?xml version=\"1.0\"?>", false, false},
        {"single quotes, capitals and blanks around the equals sign",
         "<?xml version='1.0' encoding = 'WINDOWS-1251' ?>", false, true},
        {"line breaks and tabs between the parts", "<?xml\r\n\tversion=\"1.0\"\r\n\tencoding=\"cp1251\"?>", false,
         true},
        {"a declaration longer than 512 bytes",
         "<?xml version=\"1.0\"" + QString(600, ' ') + "encoding=\"windows-1251\"?>", false, true},
        {"no blank before encoding", "<?xml version=\"1.0\"encoding=\"windows-1251\"?>", false, true},
        {"no blank before encoding, in a protocol", "<?xml version=\"1.0\"encoding=\"windows-1251\"?>", true, true},
        {"no version", "<?xml encoding=\"windows-1251\"?>", false, true},
        {"an encoding written with a capital E names none", "<?xml version=\"1.0\" Encoding=\"windows-1251\"?>", false,
         false},
        {"a style sheet instruction is no declaration",
         "<?xml-stylesheet type=\"text/xsl\" href=\"a.xsl\" encoding=\"windows-1251\"?>", false, false},
        {"a style sheet instruction in a protocol", "<?xml-stylesheet type=\"text/xsl\" href=\"a.xsl\"?>", true, true},
        {"a style sheet instruction after a UTF-8 declaration",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><?xml-stylesheet encoding=\"windows-1251\"?>", true, false},
        {"an encoding named in a later instruction", "<?xml version=\"1.0\"?><?pi encoding=\"windows-1251\"?>", false,
         false},
    };
    for (const Case& c : cases) {
        const QString text = c.head + (c.protocol ? protocolBody : body);
        const QString path = Write("doc.xml", c.protocol ? Ansi("Протокол") : QByteArray("<a/>"));
        auto v = Show({});
        ASSERT_TRUE(v->ОткрытьФайл(path)) << c.name;
        v->Text1.SetText(text);
        Key(*v, 'S', kCtrl);
        EXPECT_EQ(Status(*v), "Файл успешно сохранен.") << c.name;
        EXPECT_EQ(Read(path), c.ansi ? Ansi(text) : text.toUtf8()) << c.name;
        ASSERT_TRUE(v->ОткрытьФайл(path)) << c.name;
        EXPECT_EQ(v->Text1.Text(), text) << c.name;
        EXPECT_EQ(v->sEncode, !c.ansi) << c.name;
        EXPECT_FALSE(v->Modified()) << c.name;
        if (!c.protocol) {
            // The check tells by the same rule whether the text can be written: a character Windows-1251 lacks
            // is found exactly where the save refuses it.
            const QString arrow = QString(text).replace("Ильич", "→ Ильич");
            v->Text1.SetText(arrow);
            shown.clear();
            const bool clean = !c.ansi && platform::CheckXmlText(arrow).Valid();
            if (clean) prompts->ExpectMsgBox(platform::vbOK, "является правильным XML");
            v->Toolbar1.ClickButton(v->Toolbar1.Buttons()("Macro"));
            EXPECT_EQ(shown.empty(), clean) << c.name;
            const bool toldByTheCheck = !shown.empty() && shown[0].txt.contains("Файл нельзя сохранить");
            EXPECT_EQ(toldByTheCheck, c.ansi) << c.name;
            if (c.ansi) prompts->ExpectMsgBox(platform::vbOK, "Файл не сохранен");
            EXPECT_EQ(v->СохранитьФайл(path), !c.ansi) << c.name;
            if (c.ansi) prompts->ExpectMsgBox(platform::vbNo, "Сохранить?");
        }
        v->Unload();
    }
}

TEST_F(ViewerWindowTest, ASaveTheDeclarationForbidsWritesNothing) {
    const QByteArray before = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>\r\nЛес\r\n</a>\r\n";
    struct Case {
        const char* name;
        QString text;
        QStringList words; // the message names them
    } cases[] = {
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"koi9\"?>\r\n<a>Лес</a>", {"koi9", "не поддерживается"}},
        {"a character windows-1251 lacks",
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<a>\r\nЛес €\r\nпуть → север\r\n</a>",
         {"\"→\"", "U+2192", "строке 4", "windows-1251"}},
    };
    for (const Case& c : cases) {
        const QString path = Write("doc.xml", before);
        auto v = Show({});
        ASSERT_TRUE(v->ОткрытьФайл(path)) << c.name;
        v->Text1.SetText(c.text);
        prompts->ExpectMsgBox(platform::vbOK, "Файл не сохранен");
        EXPECT_FALSE(v->СохранитьФайл(v->FilePath())) << c.name;
        ASSERT_FALSE(prompts->Shown().empty());
        const testsupport::ShownQuestion& message = prompts->Shown().back();
        for (const QString& word : c.words)
            EXPECT_TRUE(message.prompt.contains(word)) << c.name << ": " << word.toStdString();
        EXPECT_EQ(message.style & 0x70, platform::vbExclamation) << c.name;
        EXPECT_EQ(Status(*v), "Файл не сохранен.") << c.name;
        EXPECT_EQ(Read(path), before) << c.name;
        EXPECT_EQ(v->Text1.Text(), c.text) << c.name;
        EXPECT_TRUE(v->Modified()) << c.name;
        prompts->ExpectMsgBox(platform::vbNo, "Сохранить?");
        v->Unload();
    }
}

TEST_F(ViewerWindowTest, TheCheckReadsTheTextAsTheDeclarationNamesIt) {
    // A UTF-8 file whose declaration the user changed: the check sees the same text the save writes.
    const QString path =
        Write("doc.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>\r\n<First>Иван</First>\r\n</a>\r\n");
    auto v = Show({});
    ASSERT_TRUE(v->ОткрытьФайл(path));
    v->Text1.SetText(v->Text1.Text().replace("UTF-8", "windows-1251"));
    prompts->ExpectMsgBox(platform::vbOK, "является правильным XML");
    v->Toolbar1.ClickButton(v->Toolbar1.Buttons()("Macro"));
    EXPECT_TRUE(shown.empty()) << shown.front().txt.toStdString();
    // A text the declared encoding cannot hold, cut off: each line of the protocol tells in Russian what
    // is wrong and where.
    v->Text1.SetText("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<a>\r\n<First>Иван → Ильич\r\n");
    v->Toolbar1.ClickButton(v->Toolbar1.Buttons()("Macro"));
    ASSERT_EQ(shown.size(), 1u);
    const QStringList lines = shown[0].txt.split("\r\n", Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(lines.size(), 2) << shown[0].txt.toStdString();
    EXPECT_EQ(lines[0], "Ошибка: 1. Строка 3: Файл нельзя сохранить: символа \"→\" (U+2192) в строке 3 нет в кодировке "
                        "windows-1251, указанной в объявлении XML. Замените символ или укажите в объявлении "
                        "кодировку UTF-8.");
    EXPECT_TRUE(lines[1].startsWith("Ошибка: 2. Строка 4, элемент \"First\": Документ обрывается: у элемента "
                                    "\"First\", открытого в строке 3, нет закрывающего тега (Premature end"))
        << lines[1].toStdString();
    EXPECT_EQ(platform::FileSystem().ReadAll(XmlFolderPath() + "/Протокол проверки.txt", platform::TextEncoding::Utf8),
              shown[0].txt);
    prompts->ExpectMsgBox(platform::vbNo, "Сохранить?");
    v->Unload();
}

QByteArray Utf8(const QString& text) {
    return text.toUtf8();
}

// No-break spaces, in the text and in the declaration, come back from an edit and a save as they were, in
// either encoding.
TEST_F(ViewerWindowTest, NoBreakSpacesOutliveAnEditAndASave) {
    const QString body = "\r\n<a>Лес\u00A0№\u00A05</a>\r\n";
    struct Case {
        const char* name;
        QString declaration;
        QByteArray (*encode)(const QString&);
    } cases[] = {
        {"UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"\u00A0?>", Utf8},
        {"windows-1251", "<?xml version=\"1.0\" encoding=\"windows-1251\"\u00A0?>", Ansi},
    };
    for (const Case& c : cases) {
        const QString text = c.declaration + body;
        const QString path = Write("nbsp.xml", c.encode(text));
        auto v = Show({});
        ASSERT_TRUE(v->ОткрытьФайл(path)) << c.name;
        EXPECT_EQ(v->Text1.Text(), text) << c.name;
        const int at = static_cast<int>(text.indexOf("Лес")) + 3;
        TypeAt(*v, at, QChar(u'а'));
        EXPECT_EQ(v->Text1.Text(), QString(text).insert(at, u'а')) << c.name;
        Key(*v, 'S', kCtrl);
        EXPECT_EQ(Status(*v), "Файл успешно сохранен.") << c.name;
        EXPECT_EQ(Read(path), c.encode(QString(text).insert(at, u'а'))) << c.name;
        v->Unload();
    }
}

// Files of other programs often are Windows-1251 whose declaration names no encoding, or names it with a
// no-break space after it: their bytes are no UTF-8, so they are read in Windows-1251 and written back in it.
TEST_F(ViewerWindowTest, AWindows1251FileWhoseDeclarationNamesNoEncodingIsReadAndWrittenInIt) {
    const QString body = "<Список>\r\n  <First>Иван Ильич</First>\r\n</Список>\r\n";
    struct Case {
        const char* name;
        QString declaration;
        bool lfOnly;
    } cases[] = {
        {"no encoding", "<?xml version=\"1.0\"?>\r\n", false},
        {"no encoding, LF", "<?xml version=\"1.0\"?>\r\n", true},
        {"windows-1251 with a no-break space", "<?xml version=\"1.0\" encoding=\"windows-1251\u00A0\"?>\r\n", false},
    };
    for (const Case& c : cases) {
        QString text = c.declaration + body;
        const auto fileBytes = [&](const QString& t) { return Ansi(c.lfOnly ? QString(t).replace("\r\n", "\n") : t); };
        const QString path = Write("other.xml", fileBytes(text));
        auto v = Show({});
        ASSERT_TRUE(v->ОткрытьФайл(path)) << c.name;
        EXPECT_EQ(v->Text1.Text(), text) << c.name;
        EXPECT_FALSE(v->sEncode) << c.name;
        EXPECT_EQ(Status(*v), "Файл успешно открыт.") << c.name;
        const int at = static_cast<int>(text.indexOf("Ильич"));
        TypeAt(*v, at, QChar(u'Ё'));
        Key(*v, 'S', kCtrl);
        EXPECT_EQ(Status(*v), "Файл успешно сохранен.") << c.name;
        EXPECT_EQ(Read(path), fileBytes(text.insert(at, u'Ё'))) << c.name;
        // A character Windows-1251 lacks is refused, not written as something else.
        TypeAt(*v, at, QChar(u'→'));
        prompts->ExpectMsgBox(platform::vbOK, "Файл не сохранен");
        Key(*v, 'S', kCtrl);
        EXPECT_EQ(Read(path), fileBytes(text)) << c.name;
        prompts->ExpectMsgBox(platform::vbNo, "Сохранить?");
        v->Unload();
    }
}

// A file whose declaration names UTF-8 while its bytes are not UTF-8 is shown with every byte (in
// Windows-1251), the opening tells so, and the save asks before it writes the file in UTF-8.
TEST_F(ViewerWindowTest, AFileWhoseBytesAreNotTheUtf8ItsDeclarationNamesIsToldAndSavedOnlyAfterAsking) {
    const QString text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>Лес</a>\r\n";
    const QString path = Write("wrong.xml", Ansi(text));
    auto v = Show({});
    prompts->ExpectMsgBox(platform::vbOK, "Windows-1251");
    ASSERT_TRUE(v->ОткрытьФайл(path));
    EXPECT_EQ(v->Text1.Text(), text);
    ASSERT_FALSE(prompts->Shown().empty()) << "the opening tells";
    EXPECT_EQ(prompts->Shown().back().style & 0x70, platform::vbExclamation);
    TypeAt(*v, static_cast<int>(text.indexOf("Лес")), QChar(u'Ё'));
    const QString edited = v->Text1.Text();
    prompts->ExpectMsgBox(platform::vbNo, "UTF-8");
    Key(*v, 'S', kCtrl);
    EXPECT_EQ(Status(*v), "Файл не сохранен.");
    EXPECT_EQ(Read(path), Ansi(text));
    prompts->ExpectMsgBox(platform::vbYes, "UTF-8");
    Key(*v, 'S', kCtrl);
    EXPECT_EQ(Read(path), edited.toUtf8());
    // Saved so, the file is what its declaration says: the next save asks nothing.
    TypeAt(*v, 0, QChar(u' '));
    Key(*v, 'S', kCtrl);
    EXPECT_EQ(Read(path), (" " + edited).toUtf8());
    v->Unload();
}

// Files as they come: no-break spaces, bytes that are no UTF-8, declarations written wrong, both encodings,
// CR LF, LF, CR and the three mixed, plain ASCII with one letter beyond it. Opened, one character typed and
// saved, a file differs from what it was in that character's bytes alone; or the save refuses (or asks, and is
// told no), says so and leaves the file as it was.
class FileMaker {
public:
    explicit FileMaker(unsigned seed) : rng_(seed) {}

    struct File {
        std::vector<QString> pieces; // the text, in pieces between which a character may be typed; a line
                                     // break is a piece of its own, as the file holds it
        bool ansi = false;           // the bytes are Windows-1251 (else UTF-8)
        bool bom = false;
        bool ascii = false; // ASCII but for one character
        bool mixedBreaks = false;
        int declared = 0; // the declaration names UTF-8 (1), Windows-1251 (2), or nothing readable (0)
        QString name;
    };
    File Make() {
        File f;
        f.ansi = Chance(2);
        f.bom = !f.ansi && Chance(6);
        f.ascii = Chance(3);
        const int breaks = Number(0, 3); // CR LF, LF, mixed, CR LF
        f.mixedBreaks = breaks == 2;
        const auto br = [&] {
            if (breaks == 1) return QString("\n");
            if (breaks == 2) return Pick({"\r\n", "\n", "\r"});
            return QString("\r\n");
        };
        if (!Chance(4)) {
            QString d = "<?xml version=\"1.0\"";
            const int kind = Number(0, 6);
            const QString space = Pick({" ", " ", "\u00A0", "  "});
            if (kind == 1) {
                const QString after = Pick({"", "\u00A0"}); // a no-break space spoils the name: none is named
                d += space + "encoding=\"" + Pick({"utf-8", "UTF-8", "utf8"}) + after + "\"";
                if (after.isEmpty() && space.at(0) != QChar(0xA0)) f.declared = 1;
            }
            if (kind == 2) {
                d += space + "encoding=\"" + Pick({"windows-1251", "Windows-1251", "cp1251"}) + "\"";
                if (space.at(0) != QChar(0xA0)) f.declared = 2;
            }
            if (kind == 3) d += space + "encoding='windows-1251\u00A0'";
            if (kind == 4) d += space + "Encoding=\"windows-1251\"";
            d += Pick({"?>", " ?>", "\u00A0?>"});
            f.pieces.push_back(d);
            f.pieces.push_back(br());
            f.name += "decl" + QString::number(kind) + " ";
        }
        const int lines = Number(1, 6);
        std::vector<size_t> words;
        for (int i = 0; i < lines; ++i) {
            const int count = Number(1, 6);
            for (int w = 0; w < count; ++w) {
                words.push_back(f.pieces.size());
                f.pieces.push_back(f.ascii ? Pick({"<a>", "</a>", "x", " ", "5", "\"", "&amp;", "text"})
                                           : Pick({"<a>", "</a>", "Лес", "ёлка", "№ 5", "\u00A0", "Иван\u00A0Ильич",
                                                   "x", " ", "«текст»", "Рё", "€", "\"", "&amp;"}));
            }
            f.pieces.push_back(br());
        }
        if (f.ascii)
            f.pieces[words[size_t(Number(0, int(words.size()) - 1))]] = Pick({"§", "\u00A0", "ё", "№", "«", "€"});
        if (Chance(2)) f.pieces.pop_back(); // no line break at the end
        f.name += QString(f.ansi ? "windows-1251" : "UTF-8") +
                  (breaks == 1   ? " LF"
                   : breaks == 2 ? " mixed breaks"
                                 : " CR LF") +
                  (f.bom ? " BOM" : "") + (f.ascii ? " ASCII" : "");
        return f;
    }
    // Where a character is typed: before a piece with a character beyond ASCII half the time (where the
    // encoding counts), else anywhere.
    size_t Cut(const File& f) {
        std::vector<size_t> beyond;
        for (size_t i = 0; i < f.pieces.size(); ++i)
            if (HasNonAscii(f.pieces[i])) beyond.push_back(i);
        if (!beyond.empty() && Chance(2)) return beyond[size_t(Number(0, int(beyond.size()) - 1))];
        return static_cast<size_t>(Number(0, int(f.pieces.size())));
    }
    int Number(int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng_); }
    bool Chance(int oneIn) { return Number(1, oneIn) == 1; }
    QString Pick(std::initializer_list<const char*> choices) {
        return QString::fromUtf8(*(choices.begin() + Number(0, int(choices.size()) - 1)));
    }

private:
    std::mt19937 rng_;
};

QByteArray FileBytes(const std::vector<QString>& pieces, size_t from, size_t to, bool ansi) {
    QByteArray bytes;
    for (size_t i = from; i < to; ++i) bytes += ansi ? Ansi(pieces[i]) : pieces[i].toUtf8();
    return bytes;
}

TEST_F(ViewerWindowTest, AFileOpenedTypedIntoAndSavedChangesOnlyByTheTypedCharacter) {
    FileMaker maker(1251);
    prompts->SetMsgBoxFallback(platform::vbNo);
    int saved = 0, refused = 0, mixedSaved = 0, readBackAsUtf8 = 0;
    auto v = Show({});
    for (int round = 0; round < 300; ++round) {
        const FileMaker::File f = maker.Make();
        const QByteArray before =
            (f.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + FileBytes(f.pieces, 0, f.pieces.size(), f.ansi);
        const QString path = Write("file" + QString::number(round) + ".xml", before);
        const size_t cut = maker.Cut(f);
        const QChar typed =
            (f.ascii && maker.Chance(2) ? maker.Pick({"Ж"}) : maker.Pick({"ж", "q", "\u00A0", "Ё", "→", "Ж"}))[0];
        const std::string what = "round " + std::to_string(round) + " (" + f.name.toStdString() + "), typed U+" +
                                 QString::number(typed.unicode(), 16).toStdString();

        const size_t asked = prompts->Shown().size();
        ASSERT_TRUE(v->ОткрытьФайл(path)) << what;
        // Where the cut stands in the text as the viewer reads the file (bytes read in another encoding than
        // they were written in are other characters, but each byte is one).
        const QByteArray head = FileBytes(f.pieces, 0, cut, f.ansi);
        const int at =
            static_cast<int>(NormaliseBreaks(v->sEncode ? QString::fromUtf8(head)
                                                        : platform::DecodeText(head, platform::TextEncoding::Ansi))
                                 .size());
        TypeAt(*v, at, typed);
        // A plain text read in Windows-1251 that in Windows-1251 would now read as UTF-8.
        const QString edited = v->Text1.Text();
        const bool wouldReadAsUtf8 = v->sLog && !v->sEncode && !platform::ReadXmlDeclaration(edited).present &&
                                     platform::IsAnsiRepresentable(edited) && ReadsAsUtf8(Ansi(edited));
        Key(*v, 'S', kCtrl);
        const QByteArray after = Read(path);
        if (Status(*v) != "Файл успешно сохранен.") {
            ++refused;
            if (wouldReadAsUtf8) ++readBackAsUtf8;
            EXPECT_EQ(Status(*v), "Файл не сохранен.") << what;
            EXPECT_GT(prompts->Shown().size(), asked) << what << ": a refusal says why";
            EXPECT_EQ(after, before) << what;
        } else {
            ++saved;
            if (f.mixedBreaks) ++mixedSaved;
            const bool utf8 = v->sEncode;
            QByteArray expected = (f.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) +
                                  FileBytes(f.pieces, 0, cut, f.ansi) +
                                  (utf8 ? QString(typed).toUtf8() : Ansi(QString(typed))) +
                                  FileBytes(f.pieces, cut, f.pieces.size(), f.ansi);
            qsizetype differs = 0;
            while (differs < std::min(after.size(), expected.size()) && after[differs] == expected[differs]) ++differs;
            EXPECT_EQ(after, expected) << what << ": from byte " << differs << " on, written "
                                       << after.mid(differs, 12).toHex(' ').toStdString() << " for "
                                       << expected.mid(differs, 12).toHex(' ').toStdString();
            // The encoding the declaration names, else the one the bytes are in.
            EXPECT_EQ(utf8, f.declared ? f.declared == 1 : !f.ansi) << what;
            EXPECT_FALSE(f.declared == 1 && f.ansi) << what << ": Windows-1251 bytes written as UTF-8 without asking";
        }
        // The next file replaces the modified text without a question.
        if (v->Modified()) v->Заголовок();
    }
    EXPECT_GT(saved, 60);
    EXPECT_GT(refused, 10);
    // The files tried the cases that matter.
    EXPECT_GT(mixedSaved, 10);
    EXPECT_GT(readBackAsUtf8, 0);
}

TEST_F(ViewerWindowTest, OpeningABadFileLeavesTheShownTextAlone) {
    auto v = Show("прежний текст");
    prompts->ExpectMsgBox(platform::vbOK, "не является текстовым");
    EXPECT_FALSE(v->ОткрытьФайл(Write("a.zip", QByteArray("PK\x03\x04\0\0", 6))));
    EXPECT_EQ(v->Text1.Text(), "прежний текст");
    EXPECT_EQ(v->Caption(), HomePath() + "/Протокол ошибок.txt");
    v->Unload();
}

TEST_F(ViewerWindowTest, XmlFilesShowTheCheckAndItReportsErrorsWithLines) {
    platform::FileSystem fs;
    ASSERT_TRUE(fs.CreateFolder(XmlFolderPath()));
    ASSERT_TRUE(fs.CopyFile(testsupport::FixturePath("viewer/NaturalObjectsToGKN.xsd"), XmlFolderPath() + "/"));
    auto v = Show({});
    ASSERT_TRUE(v->ОткрытьФайл(Write("invalid.xml", Fixture("invalid.xml"))));
    EXPECT_TRUE(ButtonShown(*v, "Macro"));
    EXPECT_FALSE(v->sLog);
    v->Toolbar1.ClickButton(v->Toolbar1.Buttons()("Macro"));
    ASSERT_EQ(shown.size(), 1u);
    const QString protocol = shown[0].txt;
    EXPECT_TRUE(shown[0].sLog);
    EXPECT_TRUE(protocol.contains("NaturalObjectsToGKN.xsd"));
    EXPECT_TRUE(protocol.contains("Ошибка: 1. Строка 2, элемент \"NaturalObjectsToGKN\", атрибут \"Version\": Нет "
                                  "обязательного атрибута \"Version\" (Element"));
    EXPECT_TRUE(protocol.contains("Ошибка: 2. Строка 4, элемент \"Area\": Значение \"двенадцать\" недопустимо"));
    EXPECT_TRUE(protocol.contains("Ошибка: 3. Строка 5, элемент \"Extra\": Элемент в этом месте не допускается; "
                                  "ожидается: Area ("));
    EXPECT_EQ(Status(*v), "Найдены ошибки: 3.");
    EXPECT_TRUE(fs.FileExists(XmlFolderPath() + "/Протокол проверки.txt"));

    ASSERT_TRUE(v->ОткрытьФайл(Write("valid.xml", Fixture("valid.xml"))));
    prompts->ExpectMsgBox(platform::vbOK, "соответствует схеме NaturalObjectsToGKN.xsd");
    v->Toolbar1.ClickButton(v->Toolbar1.Buttons()("Macro"));
    EXPECT_EQ(shown.size(), 1u);
    // A plain text hides the check again.
    ASSERT_TRUE(v->ОткрытьФайл(Write("p.txt", "Ошибка: 1.")));
    EXPECT_FALSE(ButtonShown(*v, "Macro"));
    EXPECT_TRUE(v->sLog);
    v->Unload();
}

// Each line of the check's protocol says what is wrong where the parser stopped: the arguments of a length
// facet stand in other places for an attribute than for an element, and a tag, a name or an attribute
// written wrong is told as such, never as a missing name or as an element of no name.
TEST_F(ViewerWindowTest, TheCheckTellsAMalformedTagANameWithABadCharacterAndTheLengthOfAValue) {
    platform::FileSystem fs;
    ASSERT_TRUE(fs.CreateFolder(XmlFolderPath()));
    fs.WriteAll(XmlFolderPath() + "/facets.xsd", R"(<?xml version="1.0" encoding="utf-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
 <xs:simpleType name="Four"><xs:restriction base="xs:string"><xs:length value="4"/></xs:restriction></xs:simpleType>
 <xs:element name="NaturalObjectsToGKN"><xs:complexType><xs:sequence>
  <xs:element name="Code" type="Four"/>
  <xs:element name="Short"><xs:simpleType><xs:restriction base="xs:string"><xs:minLength value="3"/></xs:restriction></xs:simpleType></xs:element>
 </xs:sequence>
  <xs:attribute name="Code" type="Four"/>
  <xs:attribute name="Short"><xs:simpleType><xs:restriction base="xs:string"><xs:minLength value="3"/></xs:restriction></xs:simpleType></xs:attribute>
  <xs:attribute name="Long"><xs:simpleType><xs:restriction base="xs:string"><xs:maxLength value="2"/></xs:restriction></xs:simpleType></xs:attribute>
 </xs:complexType></xs:element>
</xs:schema>
)",
                platform::TextEncoding::Utf8);
    struct Case {
        const char* name;
        QString text;
        QStringList lines; // the first lines of the protocol, each followed by the parser's words in brackets
    } cases[] = {
        {"length facets of attributes and elements",
         "<NaturalObjectsToGKN Code=\"ABCDE\" Short=\"Л\" "
         "Long=\"Лесок\">\r\n<Code>ABCDE</Code>\r\n<Short>Ле</Short>\r\n"
         "</NaturalObjectsToGKN>",
         {"Ошибка: 1. Строка 1, элемент \"NaturalObjectsToGKN\", атрибут \"Code\": Длина значения 5, а должна быть 4",
          "Ошибка: 2. Строка 1, элемент \"NaturalObjectsToGKN\", атрибут \"Short\": Значение короче допустимого: его "
          "длина 1, наименьшая допустимая 3",
          "Ошибка: 3. Строка 1, элемент \"NaturalObjectsToGKN\", атрибут \"Long\": Значение длиннее допустимого: его "
          "длина 5, наибольшая допустимая 2",
          "Ошибка: 4. Строка 2, элемент \"Code\": Длина значения 5, а должна быть 4",
          "Ошибка: 5. Строка 3, элемент \"Short\": Значение короче допустимого: его длина 2, наименьшая допустимая 3"}},
        {"an end tag with more than its name",
         "<a></a b>",
         {"Ошибка: 1. Строка 1, элемент \"a\": Закрывающий тег не закрыт знаком \">\""}},
        {"an end tag cut off before the next line",
         "<a>\r\n<b>Лес</b\r\n</a>",
         {"Ошибка: 1. Строка 3, элемент \"b\": Закрывающий тег не закрыт знаком \">\""}},
        {"a character no name may hold in an element's name",
         "<Sur✓name>Иванов</Sur✓name>",
         {"Ошибка: 1. Строка 1: Имя элемента \"Sur✓name\" содержит недопустимый в имени знак \"✓\""}},
        {"a character no name may hold in an attribute's name",
         "<a>\r\n<b x✓=\"1\"/></a>",
         {"Ошибка: 1. Строка 2: Имя атрибута \"x✓\" содержит недопустимый в имени знак \"✓\""}},
        {"a slash not followed by the tag's end",
         "<a/ >",
         {"Ошибка: 1. Строка 1: Атрибут или конец тега записан с ошибкой: за знаком \"/\" должен сразу следовать "
          "знак \">\""}},
        {"an attribute that starts with a character no name may start with",
         "<a x=\"1\" ✓y=\"2\"/>",
         {"Ошибка: 1. Строка 1: Атрибут записан с ошибкой: имя атрибута не может начинаться со знака \"✓\""}},
        {"an ampersand without a name",
         "<a>Лес &; поле</a>",
         {"Ошибка: 1. Строка 1, элемент \"a\": После знака \"&\" нет имени сущности (знак \"&\" в тексте "
          "записывается как &amp;)"}},
    };
    for (const Case& c : cases) {
        auto v = Show(c.text, false);
        shown.clear();
        v->Toolbar1.ClickButton(v->Toolbar1.Buttons()("Macro"));
        ASSERT_EQ(shown.size(), 1u) << c.name;
        const QStringList lines = shown[0].txt.split("\r\n", Qt::SkipEmptyParts).mid(2);
        ASSERT_GE(lines.size(), c.lines.size()) << c.name << ": " << shown[0].txt.toStdString();
        for (qsizetype i = 0; i < c.lines.size(); ++i)
            EXPECT_TRUE(lines[i].startsWith(c.lines[i] + " (")) << c.name << ": " << lines[i].toStdString();
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains("\"\"")) << c.name << ": a name left empty in " << line.toStdString();
        v->Unload();
    }
}

TEST_F(ViewerWindowTest, NewOpenSaveAsAndPrint) {
    auto v = Show("старый");
    v->Toolbar1.ClickButton(v->Toolbar1.Buttons()("New"));
    EXPECT_EQ(v->Text1.Text(), "");
    EXPECT_EQ(v->Caption(), "Новый документ");
    v->Text1.Paste("<a/>");
    // Saving a new text asks for its name.
    const QString target = HomePath() + "/new.xml";
    prompts->ExpectSaveFile(target);
    Key(*v, 'S', kCtrl);
    EXPECT_EQ(Read(target), "<a/>");
    EXPECT_EQ(v->Caption(), target);
    prompts->ExpectSaveFile("");
    v->Toolbar1.ClickButtonMenu(v->Toolbar1.Buttons()("Save")->ButtonMenus()("mSaveAs"));
    EXPECT_EQ(Status(*v), "Файл не был выбран.");
    prompts->ExpectOpenFile({Write("other.txt", "другой")});
    Key(*v, 'O', kCtrl);
    EXPECT_EQ(v->Text1.Text(), "другой");
    QString printed;
    platform::SetTextPrinter([&](const QString& text, const QFont&, const QString&) {
        printed = text;
        return true;
    });
    v->Toolbar1.ClickButton(v->Toolbar1.Buttons()("Print"));
    platform::SetTextPrinter(nullptr);
    EXPECT_EQ(printed, "другой");
    v->Unload();
}

TEST_F(ViewerWindowTest, OpenXmlFileAndTheXmlEditorCommand) {
    const int before = OpenViewerCount();
    prompts->ExpectMsgBox(platform::vbOK, "не является текстовым");
    OpenXmlFile(Write("bad.xml", QByteArray("\0\0\0", 3)));
    EXPECT_EQ(OpenViewerCount(), before);
    OpenXmlFile(Write("good.xml", Fixture("valid.xml")));
    EXPECT_EQ(OpenViewerCount(), before + 1);

    // No last document: the second question; Cancel opens nothing, No an empty viewer.
    QString status;
    prompts->ExpectMsgBox(platform::vbCancel, "\"Да\" - выбрать файл открываемого документа");
    OpenXmlEditor([&](const QString& s) { status = s; });
    EXPECT_EQ(OpenViewerCount(), before + 1);
    EXPECT_EQ(prompts->Shown().back().style,
              platform::vbYesNoCancel | platform::vbQuestion | platform::vbDefaultButton2);
    prompts->ExpectMsgBox(platform::vbNo, "\"Нет\" - открыть пустое окно редактора");
    OpenXmlEditor([&](const QString& s) { status = s; });
    EXPECT_EQ(OpenViewerCount(), before + 2);
    EXPECT_EQ(status, "Редактор XML открыт.");
    // With a last document, Yes opens it.
    platform::SaveSetting(platform::ProgramName(), "User", "LastFileXML", HomePath() + "/good.xml");
    prompts->ExpectMsgBox(platform::vbYes, "открыть последний сформированный электронный документ");
    OpenXmlEditor();
    EXPECT_EQ(OpenViewerCount(), before + 3);
}

} // namespace
