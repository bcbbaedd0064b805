// The document file's reader and writer over a fake set of fields: format rules, bounds and round trips.
#include "document/document_file.h"
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "platform/filesystem.h"
#include "support/fresh_env.h"
#include "support/source_paths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

// Fields held in plain maps: every field of a kind that holds a value exists for the instances the state
// shows; grids start with one empty data row and as many columns as their table has.
class FakeFields : public document::DocumentFields {
public:
    explicit FakeFields(const editor::Definitions& d) : d_(d) {}
    bool HasField(int, int row) const override { return row >= 0 && row < d_.FieldCount(); }
    QString Text(int i, int r) const override { return at(i, r).text; }
    bool SetText(int i, int r, const QString& t) override {
        if (refuse == d_.sI[r]) return false;
        cell(i, r).text = t;
        return true;
    }
    int Check(int i, int r) const override { return at(i, r).check; }
    bool SetCheck(int i, int r, int v) override {
        cell(i, r).check = v;
        return true;
    }
    QDateTime Date(int i, int r) const override { return at(i, r).date; }
    bool SetDate(int i, int r, const QDateTime& v) override {
        cell(i, r).date = v;
        return true;
    }
    int GridRows(int i, int r) const override { return at(i, r).rows; }
    int GridCols(int, int r) const override {
        int cols = 1;
        for (int c = d_.iIt[r]; c >= 0 && c < d_.ColumnCount() && d_.sRt[c] == d_.sI[r]; ++c) ++cols;
        return cols;
    }
    bool SetGridRows(int i, int r, int rows) override {
        cell(i, r).rows = rows;
        return true;
    }
    QString Cell(int i, int r, int gr, int gc) const override {
        const auto& cells = at(i, r).cells;
        const auto found = cells.find({gr, gc});
        return found == cells.end() ? QString() : found->second;
    }
    bool SetCell(int i, int r, int gr, int gc, const QString& t, int) override {
        cell(i, r).cells[{gr, gc}] = t;
        return true;
    }
    void Clear() { values_.clear(); }
    QString refuse; // the key of a field whose control refuses every text

private:
    struct Value {
        QString text;
        int check = 0;
        QDateTime date;
        int rows = 2;
        std::map<std::pair<int, int>, QString> cells;
    };
    Value& cell(int i, int r) { return values_[{i, r}]; }
    const Value& at(int i, int r) const {
        static const Value empty;
        const auto found = values_.find({i, r});
        return found == values_.end() ? empty : found->second;
    }
    const editor::Definitions& d_;
    std::map<std::pair<int, int>, Value> values_;
};

// A device that takes no more than `room` bytes.
class LimitedDevice : public QIODevice {
public:
    explicit LimitedDevice(qint64 room) : room_(room) {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        if (size > room_) return -1;
        room_ -= size;
        return size;
    }

private:
    qint64 room_;
};

QByteArray Ansi(const QString& text) {
    return platform::EncodeText(text, platform::TextEncoding::Ansi);
}

class DocumentFileTest : public testsupport::FreshEnvironment {
protected:
    void SetUp() override {
        FreshEnvironment::SetUp();
        editor::BuildDefinitions();
        state.Reset(editor::Defs());
    }
    const editor::Definitions& d() { return editor::Defs(); }
    int Row(const char* key) {
        for (int r = 0; r < d().FieldCount(); ++r)
            if (d().sI[r] == QString::fromUtf8(key)) return r;
        return -1;
    }
    int Section(const char* key) {
        for (int s = 0; s < d().SectionCount(); ++s)
            if (d().SectionKeys[s] == QString::fromUtf8(key)) return s;
        return -1;
    }
    // Reads the text into the fake as the editor does; gives what was skipped.
    document::SkipReport Read(const QString& text) { return ReadBytes(Ansi(text)); }
    document::SkipReport ReadBytes(const QByteArray& bytes) {
        const document::ParsedDocument doc = document::ParseDocument(bytes, d());
        EXPECT_TRUE(doc.Readable) << doc.Problem.toStdString();
        document::SkipReport skipped = doc.Skipped;
        state.Reset(d());
        document::ApplySections(doc, d(), state, skipped);
        document::ApplyValues(doc, d(), state, fields, skipped);
        return skipped;
    }
    document::SectionInstanceState state;
    FakeFields fields{editor::Defs()};
};

TEST_F(DocumentFileTest, FormatRulesOfTheReader) {
    const int family = Row("ИДФамилия");
    const int box = Row("XMLПодписьВключать");
    const int person = Section("Физлицо");
    // No header; section key and field keys in other letter case; a check box "да"; a combo value that is
    // no item; a value with "<ENTER>"; an empty line ends the reading.
    const auto skipped = Read(QStringLiteral("\"Раздел\",\"физлицо\",\"3\",\"1\",\"0\",\"1\"\r\n"
                                             "\"x\",\"1\",\"xmlподписьвключать\",\"да\"\r\n"
                                             "\"x\",\"3\",\"ИДФАМИЛИЯ\",\"Петров<ENTER>Иван\"\r\n"
                                             "\r\n"
                                             "\"x\",\"1\",\"ИДФамилия\",\"после пустой строки\"\r\n"));
    EXPECT_TRUE(skipped.Empty()) << skipped.Message().toStdString();
    EXPECT_EQ(state.Count(person), 3);
    EXPECT_TRUE(state.Present(1, person));
    EXPECT_FALSE(state.Present(2, person));
    EXPECT_TRUE(state.Present(3, person));
    EXPECT_FALSE(state.Printed(1, person)); // print flags only with enough values
    EXPECT_EQ(fields.Check(1, box), 1);
    EXPECT_EQ(fields.Text(3, family), QString("Петров\r\nИван"));
    EXPECT_EQ(fields.Text(1, family), QString());
}

TEST_F(DocumentFileTest, CheckBoxValues) {
    const int box = Row("МППечататьПрочерки");
    struct Case {
        const char* value;
        int expected;
    };
    for (const Case c : {Case{"ДА", 1}, Case{"да", 1}, Case{"Да", 1}, Case{"Нет", 0}, Case{"1", 0}, Case{"", 0}}) {
        fields.SetCheck(1, box, 2);
        Read(QStringLiteral("\"x\",\"1\",\"МППечататьПрочерки\",\"%1\"").arg(QString::fromUtf8(c.value)));
        EXPECT_EQ(fields.Check(1, box), c.expected) << c.value;
    }
}

TEST_F(DocumentFileTest, PrintFlagsAndSingleInstanceSections) {
    const int settings = Section("Настройки");
    const int person = Section("Физлицо");
    Read(QStringLiteral("\"Раздел\",\"Физлицо\",\"2\",\"1\",\"1\",\"0\",\"1\"\r\n"
                        "\"Раздел\",\"Настройки\",\"3\",\"1\",\"1\",\"1\"\r\n"));
    EXPECT_FALSE(state.Printed(1, person));
    EXPECT_TRUE(state.Printed(2, person));
    EXPECT_TRUE(state.Present(1, settings));
    EXPECT_FALSE(state.Present(2, settings)); // a once-only section has instance 1 only
    EXPECT_FALSE(state.Present(3, settings));
}

TEST_F(DocumentFileTest, ASectionRecordAfterFieldRecordsStillGetsItsValues) {
    const int family = Row("ИДФамилия");
    const auto skipped = Read(QStringLiteral("\"x\",\"1\",\"XMLВложПапка\",\"a\"\r\n"
                                             "\"Раздел\",\"Физлицо\",\"2\",\"1\",\"1\"\r\n"
                                             "\"x\",\"2\",\"ИДФамилия\",\"Второй\"\r\n"));
    EXPECT_TRUE(skipped.Empty());
    EXPECT_EQ(fields.Text(2, family), QString("Второй"));
}

TEST_F(DocumentFileTest, SkippedValuesAreCountedWithTheirKeys) {
    fields.refuse = QStringLiteral("ИДФамилия");
    const auto skipped = Read(QStringLiteral("\"x\",\"1\",\"НетТакого\",\"a\"\r\n"
                                             "\"x\",\"1\",\"ИДФамилия\",\"отказ\"\r\n"
                                             "\"x\",\"7\",\"ШБФизлицо\",\"нет экземпляра\"\r\n"
                                             "\"x\",\"1\",\"ЗУПриродОб\",\"1\",\"НетГрафы\",\"a\"\r\n"
                                             "\"x\",\"1\",\"XMLВложПапка\"\r\n"));
    EXPECT_EQ(skipped.Count, 5);
    QStringList keys = skipped.FirstKeys;
    keys.sort();
    QStringList expected{"НетТакого", "ИДФамилия", "ШБФизлицо", "ЗУПриродОб/НетГрафы", "XMLВложПапка"};
    expected.sort();
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(skipped.Message().contains("пропущено 5"));
}

TEST_F(DocumentFileTest, NumbersFromTheFileAreBounded) {
    const int table = Row("ЗУПриродОб");
    const int person = Section("Физлицо");
    const auto skipped = Read(QStringLiteral("\"Раздел\",\"Физлицо\",\"1000000000\",\"1\"\r\n"
                                             "\"x\",\"0\",\"ИДФамилия\",\"a\"\r\n"
                                             "\"x\",\"301\",\"ИДФамилия\",\"a\"\r\n"
                                             "\"x\",\"1e300\",\"ИДФамилия\",\"a\"\r\n"
                                             "\"x\",\"1\",\"ЗУПриродОб\",\"1000000000\",\"ЗУЦел\",\"a\"\r\n"
                                             "\"x\",\"1\",\"ЗУПриродОб\",\"-5\",\"ЗУЦел\",\"a\"\r\n"));
    EXPECT_EQ(state.Count(person), 0); // the record out of bounds is skipped whole
    EXPECT_EQ(skipped.Count, 6);
    EXPECT_EQ(fields.GridRows(1, table), 2);
}

TEST_F(DocumentFileTest, NoMoreThan255Tabs) {
    QString all = QStringLiteral("\"Раздел\",\"Физлицо\",\"300\"");
    for (int i = 0; i < 300; ++i) all += QStringLiteral(",\"1\"");
    const auto skipped = Read(all);
    int tabs = 0;
    for (int s = 0; s < d().SectionCount(); ++s) tabs += static_cast<int>(state.ShownInstances(s).size());
    EXPECT_EQ(tabs, document::kMaxTabs);
    EXPECT_EQ(skipped.Count, 300 + d().SectionCount() - 1 - document::kMaxTabs);
}

TEST_F(DocumentFileTest, ACellBeyondTheGridGrowsItOnceAndAnUnknownColumnLeavesItAlone) {
    const int table = Row("ЗУПриродОб");
    Read(QStringLiteral("\"Раздел\",\"Участки\",\"1\",\"1\"\r\n"
                        "\"x\",\"1\",\"ЗУПриродОб\",\"12\",\"ЗУЦел\",\"сад<ENTER>\"\r\n"
                        "\"x\",\"1\",\"ЗУПриродОб\",\"40\",\"НетГрафы\",\"x\"\r\n"));
    EXPECT_EQ(fields.GridRows(1, table), 13);
    int col = 0;
    for (int c = d().iIt[table]; d().sRt[c] == d().sI[table]; ++c)
        if (d().sIt[c] == QStringLiteral("ЗУЦел")) col = c - d().iIt[table] + 1;
    EXPECT_EQ(fields.Cell(1, table, 12, col), QString("сад<ENTER>")); // cell texts are not unescaped
}

TEST_F(DocumentFileTest, UnreadableFilesAreRefusedWhole) {
    for (const QByteArray& bytes : {QByteArray("\"x\",\"1\",\"a\0b\",\"c\"", 17), QByteArray("\0\0\0", 3)}) {
        const auto doc = document::ParseDocument(bytes, d());
        EXPECT_FALSE(doc.Readable);
        EXPECT_FALSE(doc.Problem.isEmpty());
    }
    // Empty, truncated and quote-less files are read as far as they go.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\"Раз"), QByteArray("no quotes at all\r\n"),
                                    QByteArray("\"x\",\"1\",\"ИДФамилия\",\"unbalanced")}) {
        EXPECT_TRUE(document::ParseDocument(bytes, d()).Readable);
    }
}

TEST_F(DocumentFileTest, AUtf8FileReadsLikeAWindows1251One) {
    const int family = Row("ИДФамилия");
    const QString text =
        QStringLiteral("\"Раздел\",\"Физлицо\",\"1\",\"1\"\r\n\"x\",\"1\",\"ИДФамилия\",\"Ёлкин\"\r\n");
    ReadBytes(text.toUtf8());
    EXPECT_EQ(fields.Text(1, family), QString("Ёлкин"));
}

// A file is read as UTF-8 only when all of it is well-formed UTF-8; one cut or overlong sequence, a
// surrogate or a Windows-1251 letter anywhere reads all of it as Windows-1251.
TEST_F(DocumentFileTest, AFileIsUtf8OnlyWhenAllOfItIsWellFormed) {
    const int family = Row("ИДФамилия");
    const QByteArray record =
        QStringLiteral("\"Раздел\",\"Физлицо\",\"1\",\"1\"\r\n\"x\",\"1\",\"ИДФамилия\",\"Ёлкин\"\r\n\r\n").toUtf8();
    struct Case {
        QByteArray tail;
        bool utf8;
    } cases[] = {
        {QByteArray(), true},
        {QByteArray("\xF0\x9F\x98\x80 \xE2\x82\xAC"), true},
        {QByteArray("\xD0"), false},             // cut at the end
        {QByteArray("\xC0\xAF"), false},         // overlong
        {QByteArray("\xE0\x80\xAF"), false},     // overlong, three bytes
        {QByteArray("\xED\xA0\x80"), false},     // surrogate
        {QByteArray("\xF4\x90\x80\x80"), false}, // above U+10FFFF
        {Ansi(QStringLiteral("ё")), false},      // a stray continuation byte
    };
    for (const Case& c : cases) {
        const document::ParsedDocument doc = document::ParseDocument(record + c.tail, d());
        const bool read =
            doc.Fields.size() == 1 && doc.Fields[0].Row == family && doc.Fields[0].Value == QStringLiteral("Ёлкин");
        EXPECT_EQ(read, c.utf8) << c.tail.toHex().toStdString();
    }
}

// Lines end in CR LF, LF or CR alone, the last one may have no end; a CR before an LF that starts the
// next line makes an empty line and ends the reading. Every value keeps its letters whatever the ends.
TEST_F(DocumentFileTest, LineEndsOfEveryKindSplitTheRecordsAlike) {
    const int family = Row("ИДФамилия");
    const QString lines[] = {QStringLiteral("\"Раздел\",\"Физлицо\",\"2\",\"1\",\"1\""),
                             QStringLiteral("\"x\",\"1\",\"ИДФамилия\",\"Ёлкин \"\"Ъ\"\"\""),
                             QStringLiteral("\"x\",\"2\",\"ИДФамилия\",\"Щукин\""),
                             QStringLiteral("\"x\",\"2\",\"ИДИмя\",\"Юрий\"")};
    struct Case {
        const char* ends[4];
        int fields; // field records read
    } cases[] = {
        {{"\r\n", "\r\n", "\r\n", "\r\n"}, 3}, {{"\n", "\n", "\n", ""}, 3},       {{"\r", "\r", "\r", "\r"}, 3},
        {{"\r\n", "\n", "\r", ""}, 3},         {{"\r\n", "\n\r", "\r\n", ""}, 1}, {{"\r\n", "\r\n\r\n", "\n", ""}, 1},
        {{"\r\n", "\r\r", "\n", ""}, 1},
    };
    for (const Case& c : cases) {
        QByteArray bytes;
        for (int i = 0; i < 4; ++i) bytes += Ansi(lines[i]) + QByteArray(c.ends[i]);
        const document::ParsedDocument doc = document::ParseDocument(bytes, d());
        ASSERT_EQ(static_cast<int>(doc.Fields.size()), c.fields) << bytes.toStdString();
        EXPECT_EQ(doc.Fields[0].Row, family);
        EXPECT_EQ(doc.Fields[0].Value, QStringLiteral("Ёлкин \"Ъ\""));
        EXPECT_EQ(doc.LineCount, c.fields + 1);
        if (c.fields == 3) {
            EXPECT_EQ(doc.Fields[1].Value, QStringLiteral("Щукин"));
            EXPECT_EQ(doc.Fields[2].Value, QStringLiteral("Юрий"));
            EXPECT_EQ(doc.Fields[2].Instance, 2);
        }
    }
}

// A record that the reading reports as skipped changes nothing: the section keeps the state of a new
// document, and a save writes that state back.
TEST_F(DocumentFileTest, ASkippedSectionRecordChangesNothing) {
    const int person = Section("Физлицо");
    const int family = Row("ИДФамилия");
    const auto skipped = Read(QStringLiteral("\"Раздел\",\"Физлицо\",\"999999\"\r\n"
                                             "\"x\",\"1\",\"ИДФамилия\",\"Иванов\"\r\n"));
    EXPECT_EQ(skipped.Count, 1);
    EXPECT_EQ(skipped.FirstKeys, QStringList{QStringLiteral("Физлицо")});
    EXPECT_EQ(state.Count(person), 0);
    EXPECT_FALSE(state.AnyPresent(person));
    EXPECT_EQ(fields.Text(1, family), QStringLiteral("Иванов")); // shown in the tab of the absent section
    const QString written = document::WriteDocument(d(), state, document::RasterTable(), fields);
    EXPECT_TRUE(written.contains(QStringLiteral("\"Раздел\",\"Физлицо\",\"0\"\r\n"))) << written.toStdString();
}

// After any reading the count of a section covers every present instance, so that a value that is shown
// is also written back.
TEST_F(DocumentFileTest, CountsCoverThePresentInstancesAfterReading) {
    const int title = Section("Титульный");
    const int remarks = Row("ТЛОтметки");
    struct Case {
        const char* record;
        int count;
    };
    for (const Case c : {Case{"\"Раздел\",\"Титульный\",\"0\"", 1}, Case{"\"Раздел\",\"Титульный\",\"-0,4\"", 1},
                         Case{"\"Раздел\",\"Титульный\",\"2\",\"1\",\"1\"", 2}}) {
        fields.Clear();
        Read(QString::fromUtf8(c.record) + QStringLiteral("\r\n\"x\",\"1\",\"ТЛОтметки\",\"особые\"\r\n"));
        EXPECT_EQ(state.Count(title), c.count) << c.record;
        EXPECT_TRUE(state.Present(1, title)) << c.record;
        for (int s = 0; s < d().SectionCount(); ++s)
            for (int i = state.Count(s) + 1; i <= document::kMaxInstances; ++i)
                ASSERT_FALSE(state.Present(i, s)) << c.record << " section " << s << " instance " << i;
        EXPECT_EQ(fields.Text(1, remarks), QStringLiteral("особые"));
        const QString written = document::WriteDocument(d(), state, document::RasterTable(), fields);
        EXPECT_TRUE(written.contains(QStringLiteral("\"1\",\"ТЛОтметки\",\"особые\""))) << c.record;
    }
}

// Instance 1 of a mandatory section is part of every document, whatever its record says of it: a
// presence flag of 0, or none at all, still shows its values and writes them back.
TEST_F(DocumentFileTest, InstanceOneOfAMandatorySectionIsAlwaysPresent) {
    const int title = Section("Титульный");
    const int remarks = Row("ТЛОтметки");
    for (const char* record : {"\"Раздел\",\"Титульный\",\"1\",\"0\"", "\"Раздел\",\"Титульный\",\"1\"",
                               "\"Раздел\",\"Титульный\",\"1\",\"0\",\"1\"", "\"Раздел\",\"Титульный\",\"0\""}) {
        fields.Clear();
        const auto skipped =
            Read(QString::fromUtf8(record) + QStringLiteral("\r\n\"x\",\"1\",\"ТЛОтметки\",\"лесной\"\r\n"));
        EXPECT_TRUE(skipped.Empty()) << record << ": " << skipped.Message().toStdString();
        EXPECT_TRUE(state.Present(1, title)) << record;
        EXPECT_EQ(state.Count(title), 1) << record;
        EXPECT_EQ(fields.Text(1, remarks), QStringLiteral("лесной")) << record;
        const QString written = document::WriteDocument(d(), state, document::RasterTable(), fields);
        EXPECT_TRUE(written.contains(QStringLiteral("\"Раздел\",\"Титульный\",\"1\",\"1\","))) << record;
        EXPECT_TRUE(written.contains(QStringLiteral("\"Титульный\",\"1\",\"ТЛОтметки\",\"лесной\"\r\n"))) << record;
    }
    // The print flag of the record is kept.
    Read(QStringLiteral("\"Раздел\",\"Титульный\",\"1\",\"0\",\"1\"\r\n"));
    EXPECT_TRUE(state.Printed(1, title));
}

// A doubled quote in a text value is one quote of the value: it is halved once, by the line's parser.
TEST_F(DocumentFileTest, QuotesInATextValueAreHalvedOnce) {
    const int remarks = Row("ТЛОтметки");
    const int family = Row("ИДФамилия");
    const auto skipped =
        Read(QStringLiteral("\"Раздел\",\"Физлицо\",\"1\",\"1\"\r\n"
                            "\"Титульный\",\"1\",\"ТЛОтметки\",\"a\"\"b\"\r\n"
                            "\"Физлицо\",\"1\",\"ИДФамилия\",\"ООО \"\"Фирма \"\"Альфа\"\"\"\"\"\r\n"));
    EXPECT_TRUE(skipped.Empty()) << skipped.Message().toStdString();
    EXPECT_EQ(fields.Text(1, remarks), QStringLiteral("a\"b"));
    EXPECT_EQ(fields.Text(1, family), QStringLiteral("ООО \"Фирма \"Альфа\"\""));
}

// Write, read and write again over random values: the second text is the first byte for byte, and
// every value read is the value written ("<ENTER>" typed into a text is the file's mark of a line
// break and reads as one).
TEST_F(DocumentFileTest, RandomValuesSurviveWriteReadWrite) {
    const QStringList pieces{QStringLiteral("\""),   QStringLiteral("\"\""),    QStringLiteral(","),
                             QStringLiteral("\r\n"), QStringLiteral("<ENTER>"), QStringLiteral("Ъ"),
                             QStringLiteral("ООО "), QStringLiteral("ё"),       QStringLiteral(" "),
                             QStringLiteral("a"),    QStringLiteral("'"),       QStringLiteral("<")};
    std::mt19937 random(20261215);
    auto value = [&](bool cell) {
        QString v;
        const int n = static_cast<int>(random() % 9);
        for (int k = 0; k < n; ++k) {
            const QString& piece = pieces[static_cast<int>(random() % pieces.size())];
            if (cell && piece == QStringLiteral("\r\n")) continue; // a cell holds no line break
            v += piece;
        }
        return v;
    };
    const int person = Section("Физлицо");
    const int table = Row("ЗУПриродОб");
    for (int round = 0; round < 40; ++round) {
        state.Reset(d());
        state.SetCount(person, 2);
        state.SetPresent(1, person, true);
        state.SetPresent(2, person, true);
        state.SetCount(Section("Участки"), 1);
        state.SetPresent(1, Section("Участки"), true);
        fields.Clear();
        std::map<std::pair<int, int>, QString> texts;
        for (int r = 0; r < d().FieldCount(); ++r) {
            if (d().Kind[r] != editor::FieldKind::Текст && d().Kind[r] != editor::FieldKind::Комбо) continue;
            for (int i = 1; i <= 2; ++i) {
                texts[{i, r}] = value(false);
                fields.SetText(i, r, texts[{i, r}]);
            }
        }
        const int cols = fields.GridCols(1, table);
        fields.SetGridRows(1, table, 4);
        std::map<std::pair<int, int>, QString> cells;
        for (int gr = 1; gr < 4; ++gr)
            for (int gc = 1; gc < cols; ++gc) {
                cells[{gr, gc}] = value(true);
                fields.SetCell(1, table, gr, gc, cells[{gr, gc}], 0);
            }
        const document::RasterTable rasters;
        const QByteArray first = Ansi(document::WriteDocument(d(), state, rasters, fields));
        const document::SectionInstanceState written = state;
        fields.Clear();
        const auto skipped = ReadBytes(first);
        ASSERT_TRUE(skipped.Empty()) << skipped.Message().toStdString();
        for (const auto& [at, text] : texts) {
            const auto section = std::find(d().SectionKeys.begin(), d().SectionKeys.end(), d().sR[at.second]);
            if (!written.Present(at.first, static_cast<int>(section - d().SectionKeys.begin()))) continue;
            QString expected = text;
            expected.replace(QStringLiteral("<ENTER>"), QStringLiteral("\r\n"));
            ASSERT_EQ(fields.Text(at.first, at.second).toStdString(), expected.toStdString())
                << d().sI[at.second].toStdString() << " round " << round;
        }
        for (const auto& [at, text] : cells)
            ASSERT_EQ(fields.Cell(1, table, at.first, at.second).toStdString(), text.toStdString()) << round;
        const QByteArray second = Ansi(document::WriteDocument(d(), state, rasters, fields));
        ASSERT_EQ(second.toStdString(), first.toStdString()) << "round " << round;
    }
}

// The bytes the save writes piece by piece are the document's text in Windows-1251, whatever the values hold
// (quotes, line breaks, characters the code page lacks) and however long the file grows; a device that stops
// taking bytes makes the writing fail.
TEST_F(DocumentFileTest, TheWrittenBytesAreTheTextInWindows1251) {
    const int person = Section("Физлицо");
    const int remarks = Row("ТЛОтметки");
    const int table = Row("ЗУПриродОб");
    struct Case {
        QString text, cell;
        int rows;
        bool lossy;
    };
    const Case cases[] = {
        {QStringLiteral("Ёлкин \"Ъ\"\r\nвторая"), QStringLiteral("ячейка \"1\"\r\nдальше"), 3, false},
        {QStringLiteral("中 и 😀"), QStringLiteral("€ ё"), 3, true},
        {QStringLiteral("a"), QStringLiteral("😀") + QString(300, QChar(u'Ж')), 400, true},
        {QString(), QString(), 2, false},
    };
    for (const Case& c : cases) {
        state.Reset(d());
        state.SetCount(person, 1);
        state.SetPresent(1, person, true);
        state.SetCount(Section("Участки"), 1);
        state.SetPresent(1, Section("Участки"), true);
        fields.Clear();
        fields.SetText(1, remarks, c.text);
        fields.SetGridRows(1, table, c.rows);
        for (int gr = 1; gr < c.rows; ++gr)
            for (int gc = 1; gc < fields.GridCols(1, table); ++gc) fields.SetCell(1, table, gr, gc, c.cell, 0);
        const document::RasterTable rasters;
        bool textLossy = false;
        const QByteArray expected = platform::EncodeText(document::WriteDocument(d(), state, rasters, fields),
                                                         platform::TextEncoding::Ansi, &textLossy);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        bool lossy = !c.lossy;
        ASSERT_TRUE(document::WriteDocumentAnsi(d(), state, rasters, fields, buffer, &lossy));
        EXPECT_TRUE(buffer.data() == expected) << c.text.toStdString() << " " << expected.size();
        EXPECT_EQ(lossy, c.lossy) << c.text.toStdString();
        EXPECT_EQ(textLossy, c.lossy) << c.text.toStdString();

        LimitedDevice full(expected.size() / 2);
        full.open(QIODevice::WriteOnly);
        EXPECT_FALSE(document::WriteDocumentAnsi(d(), state, rasters, fields, full)) << c.text.toStdString();
    }
}

TEST(DocumentDates, DatesAreDayMonthYearWhateverTheLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(document::ParseFileDate("03.04.2021").date(), QDate(2021, 4, 3));
    EXPECT_EQ(document::ParseFileDate("3.4.2021 7:05:09").time(), QTime(7, 5, 9));
    EXPECT_EQ(document::ParseFileDate("14:30:00").time(), QTime(14, 30));
    EXPECT_FALSE(document::ParseFileDate("04/03/2021").isValid());
    QLocale::setDefault(saved);
}

TEST(DocumentRaster, RasterPathsAreCheckedAndBareNamesLieUnderRasters) {
    struct Case {
        const char* value;
        bool folder;
        const char* expected;
    };
    for (const Case c : {Case{"plan.bmp", true, "/app/Растры/plan.bmp"}, Case{"plan.bmp", false, "/app/plan.bmp"},
                         Case{"C:\\Планы\\plan.bmp", true, "/app/Растры/plan.bmp"},
                         Case{"/srv/maps/plan.bmp", true, "/srv/maps/plan.bmp"}, Case{"a/../../etc/x", true, ""},
                         Case{"|rm -rf ~", true, "/app/Растры/rm -rf ~"}, Case{"", true, ""}}) {
        EXPECT_EQ(document::RasterImagePath(QString::fromUtf8(c.value), "/app", c.folder),
                  QString::fromUtf8(c.expected))
            << c.value;
    }
}

// Golden folders: each case's input.qdx is read and written again; the result must equal expected.qdx
// byte for byte, and expected.qdx read and written again gives itself.
TEST_F(DocumentFileTest, GoldenRoundTrips) {
    const QDir root(testsupport::FixturePath("qdx"));
    const QStringList cases = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_FALSE(cases.isEmpty());
    for (const QString& name : cases) {
        QFile input(root.filePath(name + "/input.qdx"));
        QFile expected(root.filePath(name + "/expected.qdx"));
        ASSERT_TRUE(input.open(QIODevice::ReadOnly)) << name.toStdString();
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = input.readAll();
        fields.Clear();
        ReadBytes(bytes);
        document::RasterTable rasters;
        document::ApplyRasters(document::ParseDocument(bytes, d()), rasters, "/app", true);
        const QByteArray written = Ansi(document::WriteDocument(d(), state, rasters, fields));
        // ZELENTAR_UPDATE_GOLDEN=1 writes the results as the new expectations (look at them before a commit).
        if (qEnvironmentVariableIsSet("ZELENTAR_UPDATE_GOLDEN")) {
            expected.close();
            ASSERT_TRUE(expected.open(QIODevice::WriteOnly | QIODevice::Truncate));
            expected.write(written);
            continue;
        }
        EXPECT_EQ(written.toStdString(), expected.readAll().toStdString()) << name.toStdString();
        fields.Clear();
        ReadBytes(written);
        document::RasterTable again;
        document::ApplyRasters(document::ParseDocument(written, d()), again, "/app", true);
        EXPECT_EQ(Ansi(document::WriteDocument(d(), state, again, fields)).toStdString(), written.toStdString())
            << name.toStdString() << ": written again";
    }
}

} // namespace
