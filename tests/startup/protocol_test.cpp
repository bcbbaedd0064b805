/*
 * Tests the protocol writer through WriteProtocol, whose first argument either starts a job's file
 * and writes its header or adds one numbered entry. The xml, print, save and signature flags pick
 * the job and so the file, which is written in Windows-1251 with CR LF after each line. The
 * program-wide state returned by Protocol() holds the counters that number the entries, the
 * MessageSection and the read-back Text, so the fixture resets it before every test. A
 * ProtocolBatch held in scope groups entries and is expected to leave the same file, text and
 * counters as single entries would. CheckCadastralNumber checks a number, writes its messages
 * through the same protocol and returns the value to store.
 */
#include "startup/cadastral.h"
#include "startup/protocol.h"
#include "support/fresh_env.h"

#include "platform/app.h"
#include "platform/filesystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>
#include <vector>

using namespace startup;

namespace {

class ProtocolTest : public testsupport::FreshEnvironment {
protected:
    void SetUp() override {
        FreshEnvironment::SetUp();
        // Protocol() yields an assignable reference, so a fresh ProtocolState here keeps counters
        // and read-back text from one test out of the next.
        Protocol() = ProtocolState();
    }
    // The version is joined as major.minor.revision; it replaces {VERSION} in the fixture file and
    // ends the second header line.
    static QString Version() {
        return QStringLiteral("%1.%2.%3")
            .arg(platform::VersionMajor())
            .arg(platform::VersionMinor())
            .arg(platform::VersionRevision());
    }
    static QByteArray Bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The lines of a protocol file, which must be Windows-1251 with CR LF after every line.
    static QStringList Lines(const QString& path) {
        const QByteArray bytes = Bytes(path);
        EXPECT_TRUE(bytes.endsWith("\r\n")) << path.toStdString();
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << "every line ends in CR LF";
        QString text = platform::DecodeText(bytes, platform::TextEncoding::Ansi);
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }
    // Starts the save job's protocol for the document "Реестр 1".
    static bool StartSave() {
        // A first argument of true starts the job and writes the header. Save alone among the job
        // flags picks the Save job, whose header is three lines with the title in quotes in the
        // first.
        return WriteProtocol(true, {}, 0, 0, false, false, QStringLiteral("Реестр 1"), false, true, false);
    }
    // Entries pass false as the first argument and the same job flags as StartSave, so they land
    // in the same file; kind and severity choose the wording and the label.
    static bool SaveEntry(const QString& text, int kind, int severity) {
        return WriteProtocol(false, text, kind, severity, false, false, {}, false, true, false);
    }
};

TEST_F(ProtocolTest, ASaveJobWithTwoErrorsAndOneWarningGivesTheExpectedFile) {
    StartSave();
    SaveEntry(QStringLiteral("Номер"), 0, 0);
    SaveEntry(QStringLiteral("Координаты"), 1, 0);
    SaveEntry(QStringLiteral("Проверьте дату"), 2, -1);

    // The fixture is UTF-8 with LF line ends while the protocol is Windows-1251 with CR LF, so the
    // two are compared line by line after decoding, not byte by byte.
    QFile fixture(QStringLiteral(ZELENTAR_FIXTURES "/protocols/save_two_errors_one_warning.txt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QString expectedText = QString::fromUtf8(fixture.readAll());
    expectedText.replace(QStringLiteral("{VERSION}"), Version());
    QStringList expected = expectedText.split(u'\n');
    if (expected.last().isEmpty()) expected.removeLast();

    const QString path = HomePath() + QStringLiteral("/Протокол ошибок.txt");
    EXPECT_EQ(ProtocolFilePath(ProtocolJob::Save), path);
    const QStringList lines = Lines(path);
    ASSERT_EQ(lines.size(), expected.size()) << lines.join(u'|').toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;

    // The two entries with severity 0 count as errors and the one with severity -1 as a warning,
    // whatever their kind.
    EXPECT_EQ(Protocol().ErrorCount, 2);
    EXPECT_EQ(Protocol().WarningCount, 1);
    EXPECT_EQ(Protocol().OtherCount, 0);
    EXPECT_EQ(Protocol().Text(), platform::DecodeText(Bytes(path), platform::TextEncoding::Ansi));
}

struct HeaderCase {
    bool xml, print, save, signature;
    ProtocolJob job;
    QString file;   // under the program folder
    QString first;  // the first line
    bool quoted;    // the second line names the title in quotes (else the product as fixed text)
    bool emptyLine; // an empty line follows
};

// Signature is chosen even with every other flag set, Print with xml, print and save, XmlExport
// with xml and save, Save with save alone, and Zip with no flag. Only the Save, Zip and Signature
// headers quote and add an empty line.
TEST_F(ProtocolTest, EachJobHasItsFileAndHeader) {
    const std::vector<HeaderCase> cases = {
        {false, false, true, false, ProtocolJob::Save, QStringLiteral("Протокол ошибок.txt"),
         QStringLiteral("Ошибки и предупреждения при сохранении сведений \"Д\""), true, true},
        {false, false, false, false, ProtocolJob::Zip, QStringLiteral("Архив/Протокол формирования ZIP.txt"),
         QStringLiteral("Протокол формирования ZIP-архива \"Д\""), true, true},
        {true, true, true, true, ProtocolJob::Signature, QStringLiteral("Архив/Протокол электронной подписи.txt"),
         QStringLiteral("Протокол электронной подписи "), true, true},
        {true, false, true, false, ProtocolJob::XmlExport, QStringLiteral("xmlQDX/Протокол ошибок.txt"),
         QStringLiteral("Ошибки и предупреждения при XML-выгрузке изменений кадастра:"), false, false},
        {true, true, true, false, ProtocolJob::Print, QStringLiteral("xmlQDX/Протокол ошибок.txt"),
         QStringLiteral("Ошибки и предупреждения при печати изменений кадастра:"), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProtocolJobOf(c.xml, c.print, c.save, c.signature), c.job);
        const QString path = HomePath() + u'/' + c.file;
        EXPECT_EQ(ProtocolFilePath(c.job), path);
        // Every job starts with the title "Д", yet the signature header's first line ends in a
        // space and holds no title.
        EXPECT_TRUE(WriteProtocol(true, {}, 0, 0, false, c.xml, QStringLiteral("Д"), c.print, c.save, c.signature));
        const QStringList lines = Lines(path);
        ASSERT_EQ(lines.size(), c.emptyLine ? 3 : 2) << c.file.toStdString();
        EXPECT_EQ(lines[0], c.first);
        const QString second = c.quoted ? QStringLiteral("(сформировано программой \"Гранвел: Зелентарь\", версия ")
                                        : QStringLiteral("(сформировано программой Гранвел: Зелентарь, версия ");
        EXPECT_EQ(lines[1], second + Version() + u')');
        if (c.emptyLine) {
            EXPECT_EQ(lines[2], QString());
        }
    }
}

struct EntryCase {
    int kind;
    int severity;
    QString text;
    QString line;
};

// Severity 0 labels an entry "Ошибка" and every other severity here "Предупреждение". Kind 0 names
// a required field left empty, kinds 1 and 5 a table filled wrongly, and kind 2 gives the text as
// it is, each entry ending with a period.
TEST_F(ProtocolTest, EntriesAreNumberedWithoutRepeatsWithinTheirLabel) {
    const std::vector<EntryCase> cases = {
        {0, 0, QStringLiteral("Номер"), QStringLiteral("Ошибка: 1. Не заполнено обязательное поле Номер.")},
        {2, 1, QStringLiteral("А"), QStringLiteral("Предупреждение: 1. А.")},
        // Another severity is labelled a warning and numbered after the warnings before it.
        {2, 2, QStringLiteral("Б"), QStringLiteral("Предупреждение: 2. Б.")},
        {1, -1, QStringLiteral("Точки"), QStringLiteral("Предупреждение: 3. Некорректно заполнена таблица Точки.")},
        {5, 0, QStringLiteral("Линии"), QStringLiteral("Ошибка: 2. Некорректно заполнена таблица Линии.")},
        {2, 7, QStringLiteral("В"), QStringLiteral("Предупреждение: 4. В.")},
    };
    StartSave();
    for (const auto& c : cases) EXPECT_TRUE(SaveEntry(c.text, c.kind, c.severity));
    const QStringList lines = Lines(ProtocolFilePath(ProtocolJob::Save)).mid(3);
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(lines[static_cast<qsizetype>(i)], cases[i].line);
    EXPECT_EQ(Protocol().ErrorCount, 2);
    // The four warnings are split between two counters, and a warning's number runs over both, so
    // "Б" is number 2 after "А" whichever counter each one raised.
    EXPECT_EQ(Protocol().WarningCount, 2);
    EXPECT_EQ(Protocol().OtherCount, 2);
}

// Signature entries carry no label and no closing period, and are numbered 1, 2, 3 across
// severities 5, 0 and 1. The entry with CR LF inside is split into lines, its empty line is
// dropped, and only its first line is numbered.
TEST_F(ProtocolTest, SignatureEntriesAreNumberedByAllTheirCounters) {
    ASSERT_TRUE(WriteProtocol(true, {}, 0, 0, false, false, {}, false, false, true));
    auto entry = [](const QString& text, int severity) {
        return WriteProtocol(false, text, 2, severity, false, false, {}, false, false, true);
    };
    entry(QStringLiteral("Подпись проверена"), 5);
    entry(QStringLiteral("Сертификат\r\n\r\nистек"), 0);
    entry(QStringLiteral("Ключ"), 1);
    const QStringList lines = Lines(ProtocolFilePath(ProtocolJob::Signature)).mid(3);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("1. Подпись проверена"), QStringLiteral("2. Сертификат"),
                                  QStringLiteral("истек"), QStringLiteral("3. Ключ")}));
}

// A second start rewrites the file with only its header and sets the counters back to 0. The next
// error is number 1 again, and the file holds 3 + 1 lines.
TEST_F(ProtocolTest, ASecondStartReplacesTheFileAndRestartsTheNumbering) {
    StartSave();
    SaveEntry(QStringLiteral("Номер"), 0, 0);
    SaveEntry(QStringLiteral("Дата"), 0, 0);
    StartSave();
    EXPECT_EQ(Protocol().ErrorCount, 0);
    SaveEntry(QStringLiteral("Адрес"), 0, 0);
    const QStringList lines = Lines(ProtocolFilePath(ProtocolJob::Save));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[3], QStringLiteral("Ошибка: 1. Не заполнено обязательное поле Адрес."));
}

// With ErrorCount set to 4 and no start, the entry is numbered 5 and becomes the XmlExport file's
// only line, with no header. The fifth argument, true, leaves Text() empty.
TEST_F(ProtocolTest, AnEntryWithoutAStartIsKeptInTheJobsFile) {
    Protocol().ErrorCount = 4;
    EXPECT_TRUE(WriteProtocol(false, QStringLiteral("X"), 2, 0, true, true, {}, false, false, false));
    EXPECT_EQ(Lines(ProtocolFilePath(ProtocolJob::XmlExport)), QStringList{QStringLiteral("Ошибка: 5. X.")});
    EXPECT_EQ(Protocol().Text(), QString()) << "the read-back was refused";
}

// A fifth argument of true writes the entry but leaves Text() as it was. The text lags the file
// until the next entry written with read-back brings it level again.
TEST_F(ProtocolTest, TheReadBackTextFollowsTheFile) {
    const QString path = ProtocolFilePath(ProtocolJob::Save);
    auto file = [&] { return platform::DecodeText(Bytes(path), platform::TextEncoding::Ansi); };
    StartSave();
    EXPECT_EQ(Protocol().Text(), file());
    WriteProtocol(false, QStringLiteral("А"), 2, 1, true, false, {}, false, true, false); // no read-back
    EXPECT_NE(Protocol().Text(), file());
    SaveEntry(QStringLiteral("Б"), 2, 1);
    EXPECT_EQ(Protocol().Text(), file());
    // A line that Windows-1251 cannot hold reads back as the file holds it.
    SaveEntry(QStringLiteral("знак ✓"), 2, 1);
    EXPECT_EQ(Protocol().Text(), file());
    // "✓" has no Windows-1251 code, so the file holds "?" in its place and Text() shows the same,
    // numbered 3 after "А" and "Б".
    EXPECT_TRUE(Protocol().Text().endsWith(QStringLiteral("Предупреждение: 3. знак ?.\r\n")));
}

TEST_F(ProtocolTest, AnEntryAfterTheFileWasRemovedOrReplacedGoesIntoTheFileThatIsThere) {
    const QString path = ProtocolFilePath(ProtocolJob::XmlExport);
    auto entry = [](const QString& text) {
        return WriteProtocol(false, text, 2, 1, false, true, {}, false, false, false);
    };
    WriteProtocol(true, {}, 0, 0, false, true, QStringLiteral("Реестр 1"), false, false, false);
    ASSERT_TRUE(entry(QStringLiteral("А")));
    // Removed with its folder: both are made again and the entry is the file's only line.
    ASSERT_TRUE(QDir(QFileInfo(path).path()).removeRecursively());
    // The removal leaves the counter untouched, so "Б" is still numbered 2.
    ASSERT_TRUE(entry(QStringLiteral("Б")));
    EXPECT_EQ(Lines(path), QStringList{QStringLiteral("Предупреждение: 2. Б.")});
    // Replaced by another file of that name: the entry is added to the new file.
    ASSERT_TRUE(platform::WriteFileAtomically(
        path, platform::EncodeText(QStringLiteral("Другой\r\n"), platform::TextEncoding::Ansi)));
    ASSERT_TRUE(entry(QStringLiteral("В")));
    EXPECT_EQ(Lines(path), (QStringList{QStringLiteral("Другой"), QStringLiteral("Предупреждение: 3. В.")}));
    EXPECT_EQ(Protocol().Text(), platform::DecodeText(Bytes(path), platform::TextEncoding::Ansi));
    // Every entry of a long protocol is in the file, in order, and the text follows it.
    WriteProtocol(true, {}, 0, 0, false, true, QStringLiteral("Реестр 1"), false, false, false);
    for (int i = 1; i <= 3000; ++i) ASSERT_TRUE(entry(QString::number(i)));
    const QStringList lines = Lines(path);
    // XmlExport has a two-line header with no empty line; with 3000 entries that gives 3002 lines.
    ASSERT_EQ(lines.size(), 3002);
    EXPECT_EQ(lines[2], QStringLiteral("Предупреждение: 1. 1."));
    EXPECT_EQ(lines.last(), QStringLiteral("Предупреждение: 3000. 3000."));
    EXPECT_EQ(Protocol().Text(), platform::DecodeText(Bytes(path), platform::TextEncoding::Ansi));
}

// Each run removes the Save file and restarts the XmlExport job, so both runs begin alike. 3000
// entries of 400 extra characters, one in four with severity 0, followed by three mixed entries,
// must give the same bytes, text and counters with and without a batch.
TEST_F(ProtocolTest, ABatchLeavesTheFileTheTextAndTheCountersAsSingleEntriesDo) {
    const QString path = ProtocolFilePath(ProtocolJob::XmlExport);
    auto run = [&](bool batched) {
        QFile::remove(ProtocolFilePath(ProtocolJob::Save));
        WriteProtocol(true, {}, 0, 0, false, true, QStringLiteral("Реестр 1"), false, false, false);
        std::optional<ProtocolBatch> batch;
        if (batched) batch.emplace();
        const QString longText(400, QChar(0x0436)); // entries of more than a megabyte together
        for (int i = 1; i <= 3000; ++i)
            WriteProtocol(false, QString::number(i) + longText, i % 3, i % 4 == 0 ? 0 : 1, false, true, {}, false,
                          false, false);
        // An entry of another job and one without read-back in between.
        WriteProtocol(false, QStringLiteral("Сохранение"), 2, 1, false, false, {}, false, true, false);
        WriteProtocol(false, QStringLiteral("Без чтения"), 2, 1, true, true, {}, false, false, false);
        WriteProtocol(false, QStringLiteral("Последняя"), 2, 0, false, true, {}, false, false, false);
        // The batch is ended before the results are read, so its entries have reached the file by
        // then.
        batch.reset();
        return std::tuple{Bytes(path), Bytes(ProtocolFilePath(ProtocolJob::Save)), Protocol().Text(),
                          Protocol().ErrorCount, Protocol().WarningCount};
    };
    const auto single = run(false);
    const auto batched = run(true);
    EXPECT_EQ(std::get<0>(batched).size(), std::get<0>(single).size());
    EXPECT_TRUE(std::get<0>(batched) == std::get<0>(single));
    EXPECT_TRUE(std::get<1>(batched) == std::get<1>(single));
    EXPECT_TRUE(std::get<2>(batched) == std::get<2>(single));
    EXPECT_EQ(std::get<3>(batched), std::get<3>(single));
    EXPECT_EQ(std::get<4>(batched), std::get<4>(single));
    // 750 of the 3000 entries have i % 4 == 0 and so severity 0, and "Последняя" with severity 0
    // makes 751. The save job's entry and the one without read-back have severity 1.
    EXPECT_EQ(std::get<3>(single), 751);
}

// Inside a batch each entry reports success and is counted at once, so ErrorCount reaches 2. When
// the batch ends and its entries cannot be written, the counts go back to the 1 and 0 from before
// the batch, and Text() is empty.
TEST_F(ProtocolTest, EntriesOfABatchThatCannotBeWrittenAreNotCounted) {
    const QString path = ProtocolFilePath(ProtocolJob::XmlExport);
    WriteProtocol(true, {}, 0, 0, false, true, QStringLiteral("Реестр 1"), false, false, false);
    WriteProtocol(false, QStringLiteral("А"), 2, 0, false, true, {}, false, false, false);
    {
        ProtocolBatch batch;
        EXPECT_TRUE(WriteProtocol(false, QStringLiteral("Б"), 2, 0, false, true, {}, false, false, false));
        EXPECT_TRUE(WriteProtocol(false, QStringLiteral("В"), 2, 1, false, true, {}, false, false, false));
        EXPECT_EQ(Protocol().ErrorCount, 2);
        // A folder where the protocol file should be: the batch's entries cannot be written.
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QDir().mkpath(path));
    }
    EXPECT_EQ(Protocol().ErrorCount, 1);
    EXPECT_EQ(Protocol().WarningCount, 0);
    EXPECT_EQ(Protocol().Text(), QString());
}

// A write that fails returns false and leaves the counters as they were; starting the job fails
// the same way.
TEST_F(ProtocolTest, AnEntryThatCannotBeWrittenIsNotCounted) {
    StartSave();
    SaveEntry(QStringLiteral("Номер"), 0, 0);
    // Put a folder where the protocol file should be: nothing can be written there.
    const QString path = ProtocolFilePath(ProtocolJob::Save);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_FALSE(SaveEntry(QStringLiteral("Дата"), 0, 0));
    EXPECT_FALSE(SaveEntry(QStringLiteral("Дата"), 2, 1));
    EXPECT_EQ(Protocol().ErrorCount, 1);
    EXPECT_EQ(Protocol().WarningCount, 0);
    EXPECT_FALSE(StartSave()) << "nor can the header";
}

struct CheckCase {
    QString value;
    int expected;
    int row;
    QString stored;
    QStringList lines; // the protocol lines written
};

// The arguments are the value, the expected kind of number, the field name, the row, the table
// name, the save flag and the write flag. Row -1 words the message for a field; another row names
// the table and that row. MessageSection is the section named in every message.
TEST_F(ProtocolTest, CheckCadastralNumberWritesItsMessagesAndGivesTheValueToStore) {
    Protocol().MessageSection = QStringLiteral("Участок");
    const QString field = QStringLiteral("Номер участка");
    const QString table = QStringLiteral("Смежные участки");
    const QString fieldHead = QStringLiteral("поле \"Номер участка\" в разделе \"Участок\", ");
    const QString cellHead =
        QStringLiteral("таблица \"Смежные участки\" в разделе \"Участок\". В поле \"Номер участка\" строки 3 ");
    const QString longTail = QStringLiteral(
        ". Кадастровый номер объекта недвижимости, расположенного на ЗУ, должен быть актуальным номером здания, "
        "сооружения или объекта незавершенного строительства. Условные номера, номера, содержащие буквы, номера "
        "помещений (например, квартир) не следует указывать в XML-документе. Эти номера можно указать в заключении "
        "кадастрового инженера");
    // Leading spaces are removed from the value to store, but a trailing space is kept. Expected
    // kind 1 asks for a cadastral quarter, 2 for a land parcel, 4 for a real-estate object and 5
    // for premises. Only "5020" gives an error; the other messages are warnings.
    const std::vector<CheckCase> cases = {
        {QStringLiteral("50:20:0010101:123"), 2, -1, QStringLiteral("50:20:0010101:123"), {}},
        {QStringLiteral("50:20:001010"),
         2,
         -1,
         QStringLiteral("50:20:001010"),
         {QStringLiteral("Предупреждение: 1. Возможно, некорректно заполнено ") + fieldHead +
          QStringLiteral("введен кадастровый квартал \"50:20:001010\". Требуется: кадастровый номер земельного "
                         "участка.")}},
        {QStringLiteral("50:20:0010101:123 "),
         2,
         -1,
         QStringLiteral("50:20:0010101:123 "),
         {QStringLiteral("Предупреждение: 1. Возможно, некорректно заполнено ") + fieldHead +
          QStringLiteral("введено значение \"50:20:0010101:123 \", где найдены символы, не являющиеся цифрами или "
                         "знаком \":\". Сохраненное значение: 50:20:0010101:123 .")}},
        {QStringLiteral(" 50:20:0010101:123"),
         2,
         -1,
         QStringLiteral("50:20:0010101:123"),
         {QStringLiteral("Предупреждение: 1. Возможно, некорректно заполнено ") + fieldHead +
              QStringLiteral("введено значение \" 50:20:0010101:123\", где найдены символы, не являющиеся цифрами "
                             "или знаком \":\". Сохраненное значение: 50:20:0010101:123."),
          QStringLiteral("Предупреждение: 2. Возможно, некорректно заполнено ") + fieldHead +
              QStringLiteral("введен кадастровый номер земельного участка, при этом значение \"50:20:0010101:123\" "
                             "не соответствует формату кадастрового номера земельного участка ХХ:ХХ:ХХХХХХХ:N. "
                             "Требуется: кадастровый номер земельного участка.")}},
        {QStringLiteral("5020"),
         1,
         -1,
         QStringLiteral("5020"),
         {QStringLiteral("Ошибка: 1. Некорректно заполнено ") + fieldHead +
          QStringLiteral("введено значение \"5020\", не соответствующее формату кадастрового квартала.")}},
        {QStringLiteral("5020"),
         1,
         3,
         QStringLiteral("5020"),
         {QStringLiteral("Ошибка: 1. Некорректно заполнена ") + cellHead +
          QStringLiteral("введено значение \"5020\", не соответствующее формату кадастрового квартала.")}},
        {QStringLiteral("50:20:0010101:123"),
         4,
         3,
         QStringLiteral("50:20:0010101:123"),
         {}}, // a parcel number where a building's is expected gives no message
        {QStringLiteral("50:20:0010101"),
         4,
         -1,
         QStringLiteral("50:20:0010101"),
         {QStringLiteral("Предупреждение: 1. Возможно, некорректно заполнено ") + fieldHead +
          QStringLiteral("введен кадастровый квартал \"50:20:0010101\". Требуется: кадастровый номер объекта "
                         "недвижимости") +
          longTail + u'.'}},
        {QStringLiteral("50:20:00101:1"),
         5,
         3,
         QStringLiteral("50:20:00101:1"),
         {QStringLiteral("Предупреждение: 1. Возможно, некорректно заполнена ") + cellHead +
          QStringLiteral("введен кадастровый номер ОН в формате номера земельного участка, при этом значение "
                         "\"50:20:00101:1\" не соответствует формату кадастрового номера земельного участка "
                         "ХХ:ХХ:ХХХХХХХ:N. Требуется: кадастровый номер помещения.")}},
        {QStringLiteral(" 50:20:0010101:123:ЗУ 1"),
         2,
         -1,
         QStringLiteral("50:20:0010101:123:ЗУ 1"),
         {QStringLiteral("Предупреждение: 1. Возможно, некорректно заполнено ") + fieldHead +
              QStringLiteral("введено значение \" 50:20:0010101:123:ЗУ 1\", где найдены символы, не являющиеся "
                             "цифрами или знаком \":\". Сохраненное значение: 50:20:0010101:123:ЗУ 1."),
          QStringLiteral("Предупреждение: 2. Возможно, некорректно заполнено ") + fieldHead +
              QStringLiteral("введено обозначение образуемого земельного участка или части, при этом значение "
                             "\"50:20:0010101:123:ЗУ 1\" не соответствует формату ХХ:ХХ:ХХХХХХХ:N/Обозначение. "
                             "Требуется: кадастровый номер земельного участка.")}},
    };
    // Each case runs twice from a fresh start. With the write flag the file gains exactly the
    // listed lines after the three header lines. Without it the file keeps only its header, and
    // the returned value is the same.
    for (const auto& c : cases) {
        StartSave();
        EXPECT_EQ(CheckCadastralNumber(c.value, c.expected, field, c.row, table, true, true), c.stored)
            << c.value.toStdString();
        EXPECT_EQ(Lines(ProtocolFilePath(ProtocolJob::Save)).mid(3), c.lines) << c.value.toStdString();
        // Without the write flag nothing is written, and the value to store is the same.
        StartSave();
        EXPECT_EQ(CheckCadastralNumber(c.value, c.expected, field, c.row, table, true, false), c.stored);
        EXPECT_EQ(Lines(ProtocolFilePath(ProtocolJob::Save)).size(), 3);
    }
}

// With the save flag false and the XmlExport job started, the error for "5020" goes into the
// XmlExport file, whose two header lines plus this entry make three.
TEST_F(ProtocolTest, CheckCadastralNumberWritesIntoTheXmlExportWithoutTheSaveFlag) {
    ASSERT_TRUE(QDir().mkpath(HomePath() + QStringLiteral("/xmlQDX")));
    WriteProtocol(true, {}, 0, 0, false, true, {}, false, false, false);
    CheckCadastralNumber(QStringLiteral("5020"), 0, QStringLiteral("Район"), -1, {}, false, true);
    EXPECT_EQ(Protocol().ErrorCount, 1);
    EXPECT_EQ(Lines(ProtocolFilePath(ProtocolJob::XmlExport)).size(), 3);
}

} // namespace
