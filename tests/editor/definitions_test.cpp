// The built-in definition tables, their content, the classifier data they come from and the size file.
#include "editor/definitions.h"
#include "editor/lookups.h"
#include "editor/size_file_read.h"
#include "support/fresh_env.h"
#include "support/source_paths.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <set>

using namespace editor;

// Readable texts in failure messages.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Each test starts from FreshEnvironment; SetUp also empties LookupMemory so rows remembered by
// earlier tests do not reach the lookups used here.
class DefinitionsTest : public testsupport::FreshEnvironment {
protected:
    void SetUp() override {
        // ASSERT_NO_FATAL_FAILURE returns from SetUp when the base setup failed, before the reset.
        ASSERT_NO_FATAL_FAILURE(FreshEnvironment::SetUp());
        LookupMemory() = RememberedRows{};
    }

    // Puts a size file into the program folder.
    void InstallSizeFile(const QString& fixture) {
        // The size file is looked for as iniqdx.txt in the home folder, and the last assertion
        // fails early if SizeFilePath resolves elsewhere. QFile::copy does not overwrite, so the
        // target must not exist yet.
        const QString target = HomePath() + QStringLiteral("/iniqdx.txt");
        ASSERT_TRUE(QFile::copy(testsupport::FixturePath("size_files/") + fixture, target));
        ASSERT_EQ(SizeFilePath(), target);
    }
};

QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Reads a tab-separated UTF-8 file of the repository's data folder, without comment lines.
std::vector<QStringList> ReadTsv(const QString& name) {
    // A file that fails to open records a failure but yields an empty list, on which the callers'
    // ASSERT_FALSE stops. Blank lines and lines starting with # are skipped.
    QFile f(testsupport::SourcePath("data/classifiers/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    std::vector<QStringList> rows;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        rows.push_back(line.split(QLatin1Char('\t')));
    }
    return rows;
}

} // namespace

TEST_F(DefinitionsTest, LiteralsSplitIntoWholeRows) {
    // Each literal holds rows times values per row: 243 field rows of 15 values, 20 column rows of
    // 11 and 686 classifier rows of 4.
    EXPECT_EQ(SplitDefinitionLiteral(FieldDefinitionLiteral()).size(), 243u * 15);
    EXPECT_EQ(SplitDefinitionLiteral(ColumnDefinitionLiteral()).size(), 20u * 11);
    EXPECT_EQ(SplitDefinitionLiteral(ClassifierDefinitionLiteral()).size(), 686u * 4);
    // The piece after the last apostrophe belongs to no row; an empty value is an apostrophe after another.
    EXPECT_EQ(SplitDefinitionLiteral(QStringLiteral("a''b'c")), (std::vector<QString>{"a", "", "b"}));
    // An empty literal gives no values at all.
    EXPECT_TRUE(SplitDefinitionLiteral(QString()).empty());

    // BuildDefinitions fills the tables Defs() returns; each field column has one entry per field
    // row and each table column one per column row.
    BuildDefinitions();
    const Definitions& d = Defs();
    EXPECT_EQ(d.FieldCount(), 243);
    EXPECT_EQ(d.ColumnCount(), 20);
    EXPECT_EQ(d.ClassifierCount(), 686);
    EXPECT_EQ(d.SectionCount(), 7);
    for (const auto* column : {&d.sR, &d.sC, &d.sh, &d.sE, &d.iH, &d.iHr, &d.iHt, &d.iCc, &d.red, &d.sXML, &d.sXMLO,
                               &d.kolSimv, &d.idCS, &d.sOkr})
        EXPECT_EQ(column->size(), 243u);
    EXPECT_EQ(d.iIt.size(), 243u);
    for (const auto* column :
         {&d.sZt, &d.sRt, &d.sCt, &d.iWt, &d.iWtStart, &d.ICm, &d.iNm, &d.kolSimvT, &d.idCST, &d.sXMLT, &d.sXMLOT})
        EXPECT_EQ(column->size(), 20u);

    // A second build starts from empty tables.
    BuildDefinitions();
    // The counts stay at 243 and 686 rather than doubling, so the build clears what it filled
    // before.
    EXPECT_EQ(Defs().FieldCount(), 243);
    EXPECT_EQ(Defs().ClassifierCount(), 686);
}

TEST_F(DefinitionsTest, SectionsAndTheirFirstRows) {
    BuildDefinitions();
    const Definitions& d = Defs();
    const std::vector<QString> keys = {S("Титульный"),   S("Настройки"), S("Физлицо"),  S("Юрлицо"),
                                       S("ОрганВласти"), S("Участки"),   S("Документы")};
    const std::vector<QString> titles = {S("Титульный лист"),
                                         S("Настройки"),
                                         S("Заявитель - физическое лицо"),
                                         S("Заявитель - юридическое лицо"),
                                         S("Заявитель - орган власти"),
                                         S("Земельные участки"),
                                         S("Представленные документы")};
    EXPECT_EQ(d.SectionKeys, keys);
    // The captions equal the keys, while the titles hold the longer names.
    EXPECT_EQ(d.SectionCaptions, keys);
    EXPECT_EQ(d.SectionTitles, titles);
    EXPECT_EQ(d.SectionMandatory, (std::vector<bool>{true, true, false, false, false, false, false}));
    EXPECT_EQ(d.SectionMultiple, (std::vector<bool>{false, false, true, true, true, true, true}));

    // FirstFieldRow has one entry more than there are sections and ends at FieldCount, so section
    // s owns rows FirstFieldRow[s] up to FirstFieldRow[s + 1] - 1; Физлицо owns 40 to 107.
    EXPECT_EQ(d.FirstFieldRow, (std::vector<int>{0, 16, 40, 108, 173, 218, 223, 243}));
    // Every row lies in the range of its own section.
    for (int s = 0; s < d.SectionCount(); ++s)
        for (int r = d.FirstFieldRow[s]; r < d.FirstFieldRow[s + 1]; ++r)
            EXPECT_EQ(d.sR[r], d.SectionKeys[s]) << "row " << r;
}

TEST_F(DefinitionsTest, FieldRowsAsBuiltIn) {
    BuildDefinitions();
    const Definitions& d = Defs();

    std::map<QString, int> kinds;
    std::map<QString, int> keys;
    int keyless = 0;
    // Every row is counted by kind; a row without a key must be a separator, and each key may
    // occur only once.
    for (int r = 0; r < d.FieldCount(); ++r) {
        ++kinds[d.sE[r]];
        if (d.sI[r].isEmpty()) {
            ++keyless;
            EXPECT_EQ(d.sE[r], S("Разделитель")) << "row " << r;
        } else {
            ++keys[d.sI[r]];
        }
        // With no size file the displayed, built-in and table line counts are equal.
        EXPECT_EQ(d.iH[r], d.iHr[r]);
        EXPECT_EQ(d.iHt[r], d.iHr[r]);
        EXPECT_TRUE(d.sOkr[r].isEmpty());
        EXPECT_TRUE(d.sXML[r].isEmpty() || d.sXML[r].startsWith(S("NaturalObjectsToGKN/Request_NaturalObjects/")));
    }
    // The kind counts sum to 243, so every row has one of these eight kinds; 11 of the 34
    // separators have no key.
    EXPECT_EQ(kinds, (std::map<QString, int>{{S("Текст"), 87},
                                             {S("Комбо"), 83},
                                             {S("Разделитель"), 34},
                                             {S("Обзор"), 14},
                                             {S("Таблица"), 9},
                                             {S("ГалочкаДа"), 8},
                                             {S("Исправить"), 5},
                                             {S("ГалочкаНет"), 3}}));
    EXPECT_EQ(keyless, 11);
    for (const auto& [key, count] : keys) EXPECT_EQ(count, 1) << key.toStdString();

    // A few rows value by value.
    const int row39 = 39;
    // Rows are addressed by their fixed position in the built-in table, so inserting a row shifts
    // every later number checked here.
    EXPECT_EQ(d.sI[row39], S("XMLПутьЗаменить"));
    EXPECT_EQ(d.sh[row39],
              S("(например, \"C:\\пример\\xml\\файл.tiff\" на рекомендуемый путь \"images\\файл.tiff\"; по умолчанию "
                "\"да\"; если галочка снята, то пути и имена файлов выводятся \"как есть\")"));
    EXPECT_EQ(d.sI[30], S("ПутьККладр"));
    EXPECT_EQ(d.iCc[30], S("1"));
    EXPECT_EQ(d.red[30], S("12"));
    EXPECT_EQ(d.sI[8], S("ТЛЦель"));
    EXPECT_EQ(d.sC[8], S("! Цель обращения (регистрационные действия)"));
    EXPECT_EQ(d.sXML[8], S("NaturalObjectsToGKN/Request_NaturalObjects/Title/Visit_Purpose"));
    EXPECT_EQ(d.sXMLO[8], S("1"));
    EXPECT_EQ(d.idCS[8], S("dAction"));
    EXPECT_EQ(d.iH[9], S("5"));
    EXPECT_EQ(d.kolSimv[9], S("4000"));
    EXPECT_EQ(d.sI[239], S("ДокументКолДок"));
    EXPECT_EQ(d.red[239], S("-2"));
    EXPECT_EQ(d.sXML[239], S("NaturalObjectsToGKN/Request_NaturalObjects/Applied_Documents/Applied_Document/"
                             "Quantity/@Original"));
    EXPECT_EQ(d.sh[80], S("(выбирается из списка, обязательно заполняется, если заявителя представляет третье лицо)"));
    EXPECT_EQ(d.sXMLO[47], S("1"));    // the person's document kind is required,
    EXPECT_EQ(d.sXMLO[80], QString()); // the agent's is not
    EXPECT_EQ(d.sC[73], S("Фамилия, имя, отчество доверенного лица"));
    EXPECT_EQ(d.sC[138], S("! Фамилия, имя, отчество доверенного лица"));
    EXPECT_EQ(d.sI[21], S("МПАвтоФайл"));
    // AutoFileFieldRow is the row of the МПАвтоФайл key.
    EXPECT_EQ(d.AutoFileFieldRow, 21);
    // The natural objects' table and its separator are captioned by what the table holds.
    EXPECT_EQ(d.sC[НомерЗакладки(S("ЗУПриродОбР"))], S("! Природные объекты"));
    // The separator and the table share this caption, which is why the printed page says it only
    // once.
    EXPECT_EQ(d.sC[НомерЗакладки(S("ЗУПриродОб"))], S("! Природные объекты"));
}

// The agent's document series has a key of its own, so a document or list value saved under it comes back
// into the series, not into the name.
TEST_F(DefinitionsTest, AgentDocumentSeriesHasItsOwnKey) {
    // The agent's series row comes right after the agent's document name row, and НомерЗакладки
    // finds each by its key.
    BuildDefinitions();
    const Definitions& d = Defs();
    EXPECT_EQ(d.sI[81], S("ИДДокументИмяДов"));
    EXPECT_EQ(d.sI[82], S("ИДДокументСерияДов"));
    EXPECT_EQ(d.sC[82], S("Серия документа"));
    EXPECT_EQ(d.sXML[82], S("NaturalObjectsToGKN/Request_NaturalObjects/Declarants/Declarant/Agent/Document/Series"));
    EXPECT_EQ(НомерЗакладки(S("ИДДокументИмяДов")), 81);
    EXPECT_EQ(НомерЗакладки(S("ИДДокументСерияДов")), 82);
    // It follows the naming of the same row in the other agent blocks.
    EXPECT_EQ(d.sI[147], S("ЮЛДокументСерияДов"));
    EXPECT_EQ(d.sI[192], S("ГДокументСерияДов"));
}

// In every address pair the hidden row keeps its button enabled and the display row is read-only.
TEST_F(DefinitionsTest, AddressPairsAreReadOnlyOnTheirDisplayRow) {
    BuildDefinitions();
    const Definitions& d = Defs();
    const std::vector<std::pair<const char*, const char*>> pairs = {{"ИДАдресФЛXML", "ИДАдресФЛ"},
                                                                    {"ИДАдресФЛДовXML", "ИДАдресФЛДов"},
                                                                    {"ЮЛАдресЮЛXML", "ЮЛАдресЮЛ"},
                                                                    {"ЮЛАдресФЛДовXML", "ЮЛАдресФЛДов"},
                                                                    {"ГАдресФЛДовXML", "ГАдресФЛДов"}};
    int pairsSeen = 0;
    // The display row must follow its hidden row directly: the hidden one is an Исправить row with
    // empty red and an XML path ending in /Location, the display one a Текст row with red "1", iH
    // "3" and no XML path.
    for (const auto& [hidden, display] : pairs) {
        const int h = НомерЗакладки(S(hidden));
        const int v = НомерЗакладки(S(display));
        ASSERT_GE(h, 0) << hidden;
        EXPECT_EQ(v, h + 1) << display;
        EXPECT_EQ(d.sE[h], S("Исправить"));
        EXPECT_TRUE(d.red[h].isEmpty()) << hidden;
        EXPECT_TRUE(d.sXML[h].endsWith(S("/Location"))) << hidden;
        EXPECT_EQ(d.sE[v], S("Текст"));
        EXPECT_EQ(d.red[v], S("1")) << display;
        EXPECT_EQ(d.iH[v], S("3"));
        EXPECT_TRUE(d.sXML[v].isEmpty());
        ++pairsSeen;
    }
    // Five pairs were checked and exactly five Исправить rows exist, so each such row is the
    // hidden half of one of these pairs.
    EXPECT_EQ(pairsSeen, 5);
    // No other "Исправить" row exists.
    int fixRows = 0;
    for (int r = 0; r < d.FieldCount(); ++r) fixRows += d.sE[r] == S("Исправить");
    EXPECT_EQ(fixRows, 5);
}

TEST_F(DefinitionsTest, TableFieldsPointAtTheirColumns) {
    BuildDefinitions();
    const Definitions& d = Defs();
    // Each table key with the row of its first column in the column tables.
    const std::vector<std::pair<const char*, int>> tables = {
        {"XMLДопФайлы", 0},       {"ТЛИзмененияТ", 1},   {"ИДДокументИзоТ", 5},
        {"ИДДокументИзоТДов", 7}, {"ЮЛДокументИзоТ", 9}, {"ЮЛДокументИзоТДов", 11},
        {"ГДокументИзоТДов", 13}, {"ЗУПриродОб", 15},    {"ДокументИзоТ", 18}};
    std::set<int> tableRows;
    // iIt leads from the field row to its first column row, whose sRt gives the table's key and
    // sZt its section; every other field row has iIt of -1.
    for (const auto& [key, first] : tables) {
        const int row = НомерЗакладки(S(key));
        ASSERT_GE(row, 0) << key;
        EXPECT_EQ(d.sE[row], S("Таблица"));
        EXPECT_EQ(d.iIt[row], first) << key;
        EXPECT_EQ(d.sRt[first], d.sI[row]);
        EXPECT_EQ(d.sZt[first], d.sR[row]);
        tableRows.insert(row);
    }
    for (int r = 0; r < d.FieldCount(); ++r) {
        if (!tableRows.count(r)) {
            EXPECT_EQ(d.iIt[r], -1) << "row " << r;
        }
    }
}

TEST_F(DefinitionsTest, ColumnRowsAsBuiltIn) {
    BuildDefinitions();
    const Definitions& d = Defs();
    std::map<QString, int> widthSum;
    for (int r = 0; r < d.ColumnCount(); ++r) {
        // Widths are summed per table key taken from sRt.
        widthSum[d.sRt[r]] += d.iWt[r].toInt();
        EXPECT_EQ(d.iWtStart[r], d.iWt[r]);
        EXPECT_EQ(d.ICm[r], d.idCST[r].isEmpty() ? QString() : S("10")) << "row " << r;
        EXPECT_TRUE(d.iNm[r].isEmpty());
        // Each table's rows are one run.
        if (r > 0 && d.sRt[r] != d.sRt[r - 1]) {
            // When the table name changes at row r, no earlier row may carry the new name, so each
            // table's columns form one unbroken run.
            for (int k = 0; k < r; ++k) EXPECT_NE(d.sRt[k], d.sRt[r]) << "row " << r;
        }
    }
    // Nine tables, as many as the Таблица fields, and each table's widths add up to 85; for
    // ЗУПриродОб that is 15, 35 and 35.
    EXPECT_EQ(widthSum.size(), 9u);
    for (const auto& [table, sum] : widthSum) EXPECT_EQ(sum, 85) << table.toStdString();

    EXPECT_EQ(d.sIt[2], S("ТЛИОписание"));
    EXPECT_EQ(d.kolSimvT[2], S("2000"));
    EXPECT_EQ(d.sXMLT[1], S("NaturalObjectsToGKN/Request_NaturalObjects/Title/Current_Changes/Cur_Change/Cur_Change"));
    EXPECT_EQ(d.sXMLOT[1], S("1"));
    EXPECT_EQ(d.sXMLT[0], QString());
    EXPECT_EQ(d.idCST[15], S("dNatural_Objects"));
    EXPECT_EQ(d.sCt[17], S("Категория защитных лесов или наименование водного объекта"));
}

TEST_F(DefinitionsTest, ClassifierListsInTheirOrder) {
    BuildDefinitions();
    const Definitions& d = Defs();
    const std::vector<std::tuple<const char*, int, int>> lists = {{"dAction", 0, 107},
                                                                  {"dAllDocuments", 107, 298},
                                                                  {"dNatural_Objects", 405, 3},
                                                                  {"dCurrentChanges", 408, 37},
                                                                  {"dGovernance_Code", 445, 19},
                                                                  {"dOPF", 464, 40},
                                                                  {"sSex", 504, 2},
                                                                  {"sFamilyStatus", 506, 2},
                                                                  {"sIsUnderAge", 508, 2},
                                                                  {"dRegionsRF", 510, 91},
                                                                  {"dRegions", 601, 82},
                                                                  {"dVibrat", 683, 1},
                                                                  {"dFXMLVibrat", 684, 2}};
    // next carries the end of the previous list, so the lists must follow each other in this order
    // without gaps: dAction holds rows 0 to 106, dAllDocuments starts at 107, and the last list
    // ends at ClassifierCount.
    int next = 0;
    for (const auto& [name, first, count] : lists) {
        EXPECT_EQ(first, next) << name;
        for (int r = first; r < first + count; ++r) {
            EXPECT_EQ(d.sIdSpr[r], S(name)) << "row " << r;
            EXPECT_TRUE(d.sKT[r].isEmpty());
        }
        next = first + count;
    }
    EXPECT_EQ(next, d.ClassifierCount());

    // Every list named by a field or a column is a built-in list.
    const std::set<QString> names(d.sIdSpr.begin(), d.sIdSpr.end());
    // Any list named by a field's idCS or a column's idCST must be one of the built-in list names.
    for (int r = 0; r < d.FieldCount(); ++r) {
        if (!d.idCS[r].isEmpty()) {
            EXPECT_TRUE(names.count(d.idCS[r])) << d.idCS[r].toStdString();
        }
    }
    for (int r = 0; r < d.ColumnCount(); ++r) {
        if (!d.idCST[r].isEmpty()) {
            EXPECT_TRUE(names.count(d.idCST[r])) << d.idCST[r].toStdString();
        }
    }

    // Telling rows.
    EXPECT_EQ(d.sKodXML[0], S("659001000000"));
    // The checked rows sit at list boundaries: 106 is the last of dAction, 107 the first of
    // dAllDocuments, 404 its last, 600 the last of dRegionsRF and 601 the first of dRegions.
    EXPECT_EQ(d.sTSpr[0], S("Действия при кадастровом учете"));
    EXPECT_EQ(d.sTSpr[106], S("Возврат платежа"));
    EXPECT_EQ(d.sTSpr[107], S("Документы, удостоверяющие личность физического лица"));
    EXPECT_EQ(d.sKodXML[404], S("558502029900"));
    EXPECT_EQ(d.sTSpr[404], S("Иной документ"));
    EXPECT_EQ(d.sKodXML[600], S("99"));
    EXPECT_EQ(d.sTSpr[600], S("Значение отсутствует"));
    EXPECT_EQ(d.sTSpr[601], S("Краснодарский край (051301023000)"));
    EXPECT_EQ(d.sKodXML[504], S("M"));
    EXPECT_EQ(d.sTSpr[683], S("Выбрать файл…"));
    EXPECT_EQ(d.sTSpr[685], S("Выбрать папку…"));
}

// The committed classifier source agrees with the data files it is generated from.
TEST_F(DefinitionsTest, ClassifierSourceAgreesWithDataFiles) {
    // After its header, each line of builtin_lists.tsv either gives one entry as list, code and
    // text, or has @published as its code and names a file of that list whose code, text and
    // source rows are the entries. A published entry with empty text or source "missing" takes its
    // code as its text. row walks the classifier table in the same order, so position and content
    // must both agree.
    BuildDefinitions();
    const Definitions& d = Defs();
    const std::vector<QStringList> lists = ReadTsv(QStringLiteral("builtin_lists.tsv"));
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists[0], (QStringList{"list", "code", "text"}));
    int row = 0;
    int published = 0;
    for (size_t i = 1; i < lists.size(); ++i) {
        ASSERT_EQ(lists[i].size(), 3) << i;
        const QString& name = lists[i][0];
        std::vector<QStringList> entries;
        if (lists[i][1] == QStringLiteral("@published")) {
            ++published;
            const std::vector<QStringList> tsv = ReadTsv(name + QStringLiteral(".tsv"));
            ASSERT_FALSE(tsv.empty());
            EXPECT_EQ(tsv[0], (QStringList{"code", "text", "source"}));
            for (size_t k = 1; k < tsv.size(); ++k) {
                ASSERT_EQ(tsv[k].size(), 3);
                const bool missing = tsv[k][1].isEmpty() || tsv[k][2] == QStringLiteral("missing");
                entries.push_back({tsv[k][0], missing ? tsv[k][0] : tsv[k][1]});
            }
        } else {
            entries.push_back({lists[i][1], lists[i][2]});
        }
        for (const QStringList& e : entries) {
            ASSERT_LT(row, d.ClassifierCount());
            EXPECT_EQ(d.sIdSpr[row], name) << "row " << row;
            EXPECT_EQ(d.sKodXML[row], e[0]) << "row " << row;
            EXPECT_EQ(d.sTSpr[row], e[1]) << "row " << row;
            ++row;
        }
    }
    // Seven lists come from published files, and all entries together fill the classifier table
    // exactly.
    EXPECT_EQ(published, 7);
    EXPECT_EQ(row, d.ClassifierCount());
}

// Without a size file the line counts and widths stay at their built-in values.
TEST_F(DefinitionsTest, NoSizeFileKeepsBuiltInSizes) {
    BuildDefinitions();
    const Definitions& d = Defs();
    for (int r = 0; r < d.FieldCount(); ++r) EXPECT_EQ(d.iH[r], d.iHr[r]);
    for (int r = 0; r < d.ColumnCount(); ++r) EXPECT_EQ(d.iWt[r], d.iWtStart[r]);
}

TEST_F(DefinitionsTest, SizeFileSetsLinesAndWidths) {
    // The file's lines are applied over the built-in values: iH and iWt change while iHr and
    // iWtStart keep the built-in ones.
    InstallSizeFile(QStringLiteral("iniqdx.txt"));
    BuildDefinitions();
    const Definitions& d = Defs();
    auto lines = [&](const char* key) { return d.iH[НомерЗакладки(S(key))]; };
    // Column numbers from НомерГрафы start at 1, hence the -1 when adding one to the table's first
    // column row; an unknown table gives -1 as the start.
    auto width = [&](const char* table, const char* column) {
        const int start = НомерНачальныйТаблицы(S(table)).value_or(-1);
        return d.iWt[start + НомерГрафы(S(table), S(column)) - 1];
    };

    EXPECT_EQ(lines("ЗУПриродОб"), S("7"));
    EXPECT_EQ(d.iHr[НомерЗакладки(S("ЗУПриродОб"))], S("3"));
    // Halves go to the even neighbour: 2.5 gives 2, while 3.5 gives 4.
    EXPECT_EQ(lines("МПАвтоФайл"), S("2"));         // key in lower case; 2.5 gives 2
    EXPECT_EQ(lines("ИДКонтакт"), S("4"));          // 3.5 gives 4
    EXPECT_EQ(lines("ЮЛКонтакт"), S("0"));          // no number
    EXPECT_EQ(lines("ТЛОтметки"), S("5"));          // "размер" in lower case is no size line
    EXPECT_EQ(lines("ТитулДопИнформация"), S("1")); // too few values
    EXPECT_EQ(lines("ГКонтакт"), S("3"));           // after the empty line: not read

    EXPECT_EQ(width("ЗУПриродОб", "ЗУЦел"), S("40"));
    EXPECT_EQ(width("ЗУПриродОб", "ЗУКатЗем"), S("35"));       // table key in another case
    EXPECT_EQ(width("ЗУПриродОб", "ЗУВидО"), S("15"));         // column key in another case
    EXPECT_EQ(width("ТЛИзмененияТ", "ТЛИОписание"), S("30"));  // the later record wins
    EXPECT_EQ(width("ДокументИзоТ", "ДокументИURL"), S("50")); // too few values
    EXPECT_EQ(width("ИДДокументИзоТ", "ИДДИИмя"), S("33"));
    EXPECT_EQ(width("ЮЛДокументИзоТ", "ЮЛДИИмя"), S("35")); // after the empty line: not read
    // iWtStart keeps the built-in 35 of row 16, though the file changed its iWt to 40.
    EXPECT_EQ(d.iWtStart[16], S("35"));
}

TEST_F(DefinitionsTest, WidthLinesLeaveUnsavedColumnsAlone) {
    BuildDefinitions();
    Definitions& d = Defs();
    // Width lines are quoted, comma-separated section, table, column and width. Row 16 is ЗУЦел;
    // with its width at -1 the ЗУЦел line must leave it unchanged, while row 17 takes 22.
    d.iWt[16] = QStringLiteral("-1");
    ApplyColumnWidths({S("\"Участки\",\"ЗУПриродОб\",\"ЗУЦел\",\"40\""),
                       S("\"Участки\",\"ЗУПриродОб\",\"ЗУКатЗем\",\"22\""),
                       S("\"Размер\",\"ЗУПриродОб\",\"ЗУВидО\",\"9\"")});
    EXPECT_EQ(d.iWt[16], S("-1"));
    EXPECT_EQ(d.iWt[17], S("22"));
    EXPECT_EQ(d.iWt[15], S("15")); // a size line is no width line

    // The size lines, in turn, ignore width lines.
    ApplyFieldSizes({S("\"Участки\",\"ЗУПриродОб\",\"ЗУЦел\",\"40\""), S("\"Размер\",\"ЗУПриродОб\",\"4\"")});
    // Row 220 is ЗУПриродОб; the size line, giving a key and a line count after "Размер", sets its
    // iH to 4 while iHr keeps the built-in 3.
    EXPECT_EQ(d.iH[220], S("4"));
    EXPECT_EQ(d.iHr[220], S("3"));
}

TEST_F(DefinitionsTest, UnreadableSizeFileIsSkipped) {
    // A folder where the size file should be cannot be read; the build goes on with the built-in sizes.
    ASSERT_TRUE(QDir(HomePath()).mkdir(QStringLiteral("iniqdx.txt")));
    // The build goes on with the built-in tables: 243 fields, 3 lines for row 220 and 35 for
    // column row 16.
    BuildDefinitions();
    EXPECT_EQ(Defs().FieldCount(), 243);
    EXPECT_EQ(Defs().iH[220], S("3"));
    EXPECT_EQ(Defs().iWt[16], S("35"));
}

TEST(FieldKinds, EveryWordReadsAsItsKindAndBack) {
    // Each of the 17 words maps to its kind and back again.
    const std::vector<std::pair<const char*, FieldKind>> cases{
        {"Текст", FieldKind::Текст},
        {"ТекстДата", FieldKind::ТекстДата},
        {"ТекстН", FieldKind::ТекстН},
        {"Обзор", FieldKind::Обзор},
        {"Шрифт", FieldKind::Шрифт},
        {"Цвет", FieldKind::Цвет},
        {"Исправить", FieldKind::Исправить},
        {"ИсправитьОКАТО", FieldKind::ИсправитьОКАТО},
        {"Комбо", FieldKind::Комбо},
        {"ГалочкаДа", FieldKind::ГалочкаДа},
        {"ГалочкаНет", FieldKind::ГалочкаНет},
        {"Дата", FieldKind::Дата},
        {"Время", FieldKind::Время},
        {"Таблица", FieldKind::Таблица},
        {"Разделитель", FieldKind::Разделитель},
        {"Надпись", FieldKind::Надпись},
        {"Расчет", FieldKind::Расчет},
    };
    for (const auto& [word, kind] : cases) {
        EXPECT_EQ(FieldKindOf(QString::fromUtf8(word)), kind) << word;
        EXPECT_EQ(FieldKindWord(kind), QString::fromUtf8(word));
    }
    // Words are compared exactly: another case, a space or an unknown word names no kind.
    for (const char* word : {"текст", "Текст ", "", "Неизвестно"})
        EXPECT_EQ(FieldKindOf(QString::fromUtf8(word)), FieldKind::Unknown) << word;
    // Unknown has no word and maps to an empty string.
    EXPECT_EQ(FieldKindWord(FieldKind::Unknown), QString());
}

TEST_F(DefinitionsTest, TypesAreReadOnceFromTheWordsOfEveryRow) {
    BuildDefinitions();
    const Definitions& d = Defs();
    // Kind, Lines, Mode and ColumnEditor are parsed from the text columns during the build: Kind
    // from sE, Lines from iH, Mode from red and ColumnEditor from ICm.
    ASSERT_EQ(d.Kind.size(), d.sE.size());
    for (int r = 0; r < d.FieldCount(); ++r) {
        EXPECT_EQ(d.Kind[r], FieldKindOf(d.sE[r])) << "row " << r;
        EXPECT_NE(d.Kind[r], FieldKind::Unknown) << "row " << r;
        EXPECT_EQ(d.Lines[r], d.iH[r].toInt()) << "row " << r;
    }
    // Mode keeps the sign of red, as row 30's "12" and row 239's "-2" show.
    EXPECT_EQ(d.Mode[30], 12);
    EXPECT_EQ(d.Mode[239], -2);
    // ColumnEditor is 10 exactly where ICm is not empty, and 0 elsewhere.
    for (int c = 0; c < d.ColumnCount(); ++c) EXPECT_EQ(d.ColumnEditor[c], d.ICm[c].isEmpty() ? 0 : 10) << c;
}
