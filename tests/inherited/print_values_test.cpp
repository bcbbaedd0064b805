// The calculated print values: address, customer, engineer and signature texts.
#include "address/abbreviations.h"
#include "editor/editor_state.h"
#include "inherited/print_values.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace inherited;

namespace {

// Converts a UTF-8 literal to a QString; the Cyrillic keys in this file must go through fromUtf8
// to compare equal to the keys ComputePrintValues asks for.
QString S(const char* text) {
    return QString::fromUtf8(text);
}

// The ten calculated keys that FakeFields treats as existing fields. Store and Stored ignore any
// other key, so a test that erases one of them sees how the computation behaves when that field is
// missing.
const char* const kTargets[] = {"ХАдресЗдНеИное", "ХАдресИное", "ЗакКР", "ЗакФамилияИО", "КИТелефонКИ",
                                "КИАдресПочта",   "КИОргКИ",    "КИФИО", "КИДокФЮ",      "КИФамилияИО"};

// Field values by key; the targets are the calculated fields that exist.
class FakeFields : public PrintValueFields {
public:
    // Every fixture starts with all ten targets present; tests that need a missing field erase it
    // afterwards.
    FakeFields() {
        for (const char* key : kTargets) targets.insert(S(key));
    }
    // A key that was never set reads as a null QString, which the tests use for an absent or blank
    // field.
    QString Value(const QString& key) override {
        auto it = values.find(key);
        return it == values.end() ? QString() : it->second;
    }
    // A non-target reads as null without touching the map. For a target, operator[] inserts an
    // empty entry, so reading a result that was never stored gives an empty text.
    QString Stored(const QString& key) override { return targets.count(key) ? stored[key] : QString(); }
    // Writes to keys outside targets are dropped, which keeps stored.count at zero for an erased
    // target.
    void Store(const QString& key, const QString& text) override {
        if (targets.count(key)) stored[key] = text;
    }

    void Set(const char* key, const char* value) { values[S(key)] = S(value); }
    // Reads with operator[], so asking for a result that was never written inserts and returns an
    // empty string, not a dash.
    QString Out(const char* key) { return stored[S(key)]; }

    std::map<QString, QString> values;
    std::map<QString, QString> stored;
    std::set<QString> targets;
};

class PrintValues : public ::testing::Test {
protected:
    // FillAddressAbbreviations and AddressValues are global. Resetting the exchange here lets the
    // AddressTypePrefixForced checks start from its default in each test.
    void SetUp() override {
        address::FillAddressAbbreviations();
        editor::AddressValues() = editor::AddressExchange{};
    }
    FakeFields f;
};

// An address string of `count` parts, the given parts filled.
QString AddressString(const std::map<int, const char*>& parts, int count = 17) {
    // Part i lands at index i, missing indices become empty strings, and the parts are joined with
    // apostrophes. For example {3: "Москва г"} with 17 parts gives three apostrophes, then the
    // city, then thirteen more.
    QStringList list;
    for (int i = 0; i < count; ++i) list.append(parts.count(i) ? S(parts.at(i)) : QString());
    return list.join(QLatin1Char('\''));
}

TEST_F(PrintValues, AnAddressWithoutContentOrWithTooFewPartsGivesDashes) {
    // The cases are no value at all, a value of only apostrophes, dashes and blanks, and a city
    // and a street in a string of only 14 parts.
    const QString cases[] = {
        QString(),
        S(" ' - '' -- "),
        AddressString({{3, "Москва г"}, {7, "Тверская ул"}}, 14),
    };
    for (const QString& value : cases) {
        f.values[S("ЧАдресXML")] = value;
        // Cleared so that the dashes checked below come from this run and not from the case
        // before.
        f.stored.clear();
        ComputePrintValues(f, 0);
        EXPECT_EQ(f.Out("ХАдресЗдНеИное"), S("-")) << value.toStdString();
        EXPECT_EQ(f.Out("ХАдресИное"), S("-")) << value.toStdString();
    }
}

TEST_F(PrintValues, AddressLineInThePlainAndTheTypedForm) {
    struct Case {
        std::map<int, const char*> parts;
        const char* plain;
        const char* typed;
    };
    const Case cases[] = {
        {{{3, "Москва г"}, {7, "Тверская улица"}, {8, "12"}, {9, "2"}, {11, "1"}},
         "Москва г, Тверская ул, 12 д, 2 корп, 1 строен",
         "г Москва, ул Тверская, д 12, корп 2, строен 1"},
        // A district of "-" is left out, and the city is read at the city level in both forms.
        {{{4, " - "}, {5, "Ивановка Деревня"}, {6, "Заречье"}},
         "Ивановка Деревня г, Заречье нп",
         "г Ивановка Деревня, нп Заречье"},
        // Beside a district the typed form reads the city at the locality level.
        {{{3, "  Московская область "}, {4, "Раменский"}, {5, "Ивановка Деревня"}},
         "Московская область, Раменский р-н, Ивановка Деревня г",
         "область Московская, р-н Раменский, д Ивановка"},
        {{{14, "Иное"}}, "-", "-"},
        // Types written in front of the names and numbers, and a street named as a type word.
        {{{3, "Москва г"}, {7, "ул. Набережная"}, {8, "д. 5"}, {9, "к 2"}, {11, "стр. 1"}},
         "Москва г, Набережная ул, 5 д, 2 корп, 1 строен",
         "г Москва, ул Набережная, д 5, корп 2, строен 1"},
    };
    for (const auto& c : cases) {
        f.values[S("ЧАдресXML")] = AddressString(c.parts);
        // МПАдресПреф "0" gives the plain form, with the type word after the name, and "1" gives
        // the typed form, with it in front. The same parts run through both, as "Москва г" and "г
        // Москва" show in the first case.
        f.Set("МПАдресПреф", "0");
        ComputePrintValues(f, 0);
        EXPECT_EQ(f.Out("ХАдресЗдНеИное"), S(c.plain));
        f.Set("МПАдресПреф", "1");
        ComputePrintValues(f, 0);
        EXPECT_EQ(f.Out("ХАдресЗдНеИное"), S(c.typed));
    }
}

TEST_F(PrintValues, OtherAddressTextJoinsNoteOtherAndName) {
    struct Case {
        QString value;
        const char* expected;
    };
    // Parts 14, 15 and 16 are trimmed and joined with "; ", and empty ones are left out. With none
    // of them present the text is "-", whatever the other parts hold.
    const Case cases[] = {
        {AddressString({{3, "Москва г"}, {14, " примечание "}, {15, "иное"}, {16, "назв"}}), "примечание; иное; назв"},
        {AddressString({{3, "Москва г"}, {16, "назв"}}), "назв"},
        {AddressString({{3, "Москва г"}}), "-"},
        {AddressString({{3, "Москва г"}, {14, "а"}, {15, "б"}}, 15), "а"}, // parts beyond the end are empty
        {AddressString({{3, "Москва г"}, {14, "а"}, {15, "б"}}, 16), "а; б"},
    };
    // stored is not cleared between cases, so each run must overwrite ХАдресИное; otherwise an
    // earlier case's text would be read.
    for (const auto& c : cases) {
        f.values[S("ЧАдресXML")] = c.value;
        ComputePrintValues(f, 0);
        EXPECT_EQ(f.Out("ХАдресИное"), S(c.expected)) << c.value.toStdString();
    }
}

TEST_F(PrintValues, CustomerDetailsAndShortName) {
    struct Case {
        std::map<const char*, const char*> values;
        const char* details;
        const char* shortName;
    };
    // ЗакКР joins name, СНИЛС and country with ", " and drops any that is "-". ЗакФамилияИО is the
    // surname, then a blank only when there is a first name, then the upper-cased initials, then
    // ", " and the position.
    const Case cases[] = {
        {{{"ЗакНаим", " ООО Лес "}, {"ЗакСНИЛС", "123"}, {"ЗакСтрана", "Россия"}}, "ООО Лес, 123, Россия", "-"},
        {{{"ЗакСНИЛС", "123"}, {"ЗакСтрана", "-"}}, "123", "-"},
        // Blanks with a dash between them are present and give "-".
        {{{"ЗакНаим", "-"}, {"ЗакСНИЛС", " - "}}, "-", "-"},
        {{{"ЗакФамилия", "Иванов"}, {"ЗакИмя", "иван"}, {"ЗакОтчество", " петрович"}, {"ЗакДолжность", "директор"}},
         "-",
         "Иванов И.П., директор"},
        {{{"ЗакФамилия", "Иванов"}, {"ЗакОтчество", "Петрович"}}, "-", "ИвановП."},
        {{{"ЗакИмя", "Иван"}}, "-", " И."},
        {{{"ЗакДолжность", "директор"}}, "-", "директор"},
        // A natural person without a name of their own: the full name shortened.
        {{{"ЗакТип", "Физическое лицо"}, {"ЗакНаим", " Петров петр Петрович Оглы"}},
         "Петров петр Петрович Оглы",
         "Петров П.П."},
        {{{"ЗакТип", "Физическое лицо"}, {"ЗакНаим", "Петров"}}, "Петров", "Петров"},
        {{{"ЗакТип", "Физическое лицо"}}, "-", ""},
        {{{"ЗакТип", "Физическое лицо "}, {"ЗакНаим", "Петров Петр"}}, "Петров Петр", "-"},
    };
    // For a natural person the short name comes from the words of ЗакНаим: the first word, then
    // initials of the second and third, with a fourth ignored. The type must match exactly, so a
    // trailing blank gives "-".
    for (const auto& c : cases) {
        f.values.clear();
        for (const auto& [key, value] : c.values) f.Set(key, value);
        ComputePrintValues(f, 0);
        EXPECT_EQ(f.Out("ЗакКР"), S(c.details)) << c.details;
        EXPECT_EQ(f.Out("ЗакФамилияИО"), S(c.shortName)) << c.shortName;
    }
}

TEST_F(PrintValues, EngineerValuesOfANaturalPerson) {
    // For a natural person the phone comes from КИТелефонФиз, trimmed, and КИТелефон is not used;
    // address and e-mail are joined with ", ".
    f.Set("КИТип", "Физическое лицо");
    f.Set("КИТелефонФиз", " 555 ");
    f.Set("КИТелефон", "999");
    f.Set("КИАдресФиз", "Москва");
    f.Set("КИЭлПочтаФиз", "a@b.ru");
    f.Set("КИОргНаимФиз", "-");
    f.Set("КИИмя", "Иван");
    f.Set("КИОтчество", "Петрович");
    f.Set("КИФамилия", "Сидоров");
    ComputePrintValues(f, 0);
    EXPECT_EQ(f.Out("КИТелефонКИ"), S("555"));
    EXPECT_EQ(f.Out("КИАдресПочта"), S("Москва, a@b.ru"));
    EXPECT_EQ(f.Out("КИОргКИ"), S("-"));
    EXPECT_EQ(f.Out("КИФИО"), S("Сидоров Иван Петрович"));
    EXPECT_EQ(f.Out("КИДокФЮ"), S("")); // no certificate: empty, not "-"

    // In the second run an empty surname leaves the leading blank of the full name, an empty
    // address drops out of КИАдресПочта, and the certificate is trimmed.
    f.Set("КИФамилия", "");
    f.Set("КИАдресФиз", "");
    f.Set("КИАттестат", " 77-11 ");
    ComputePrintValues(f, 0);
    EXPECT_EQ(f.Out("КИФИО"), S(" Иван Петрович"));
    EXPECT_EQ(f.Out("КИАдресПочта"), S("a@b.ru"));
    EXPECT_EQ(f.Out("КИДокФЮ"), S("77-11"));
}

TEST_F(PrintValues, EngineerValuesOfAnOrganisation) {
    // For an organisation КИТелефонФиз is not read, so the phone is "-". The full name comes from
    // КИОргФамилия and КИОргИмя, not КИФамилия, and КИДокФЮ joins ОГРН and accreditation with ",
    // ".
    f.Set("КИТип", "Юридическое лицо");
    f.Set("КИТелефонФиз", "555");
    f.Set("КИАдрес", "Тверь");
    f.Set("КИОргНаим", "ООО Кадастр");
    f.Set("КИОргФамилия", "Петров");
    f.Set("КИОргИмя", "Петр");
    f.Set("КИФамилия", "Сидоров");
    f.Set("КИОГРН", "1027700000000");
    f.Set("КИАккр", "А-1");
    ComputePrintValues(f, 1);
    EXPECT_EQ(f.Out("КИТелефонКИ"), S("-"));
    EXPECT_EQ(f.Out("КИАдресПочта"), S("Тверь"));
    EXPECT_EQ(f.Out("КИОргКИ"), S("ООО Кадастр"));
    EXPECT_EQ(f.Out("КИФИО"), S("Петров Петр"));
    EXPECT_EQ(f.Out("КИДокФЮ"), S("1027700000000, А-1"));
}

TEST_F(PrintValues, TheOrganisationsDocumentFollowsItsSourcesOnEveryRun) {
    f.Set("КИТип", "Юридическое лицо");
    f.Set("КИОГРН", "1027700000000");
    ComputePrintValues(f, 1);
    EXPECT_EQ(f.Out("КИДокФЮ"), S("1027700000000"));
    // A changed registration replaces the old text, and none leaves a dash.
    f.Set("КИОГРН", "");
    f.Set("КИАккр", "А-2");
    ComputePrintValues(f, 1);
    EXPECT_EQ(f.Out("КИДокФЮ"), S("А-2"));
    f.Set("КИАккр", "-");
    ComputePrintValues(f, 1);
    EXPECT_EQ(f.Out("КИДокФЮ"), S("-"));
}

TEST_F(PrintValues, SignatureIsTheSurnameWithInitialsWhenTheBoxIsTicked) {
    struct Case {
        const char* tick; // nullptr: the box has no field
        const char* surname;
        const char* name;
        const char* patronymic;
        const char* signature;
    };
    // A tick of "1" or "2" counts as ticked, while "0" or no field gives "_". Initials are
    // upper-cased, and an empty name part adds no initial.
    const Case cases[] = {
        {"1", "Иванов", "иван", "Петрович", "Иванов И.П."},
        {"1", "Иванов", "Иван", "", "Иванов И."},
        {"1", "Иванов", "", "", "Иванов"},
        {"1", "", "Иван", "Петрович", " И.П."},
        {"2", "Иванов", "Иван", "Петрович", "Иванов И.П."},
        {"0", "Иванов", "Иван", "Петрович", "_"},
        {"1", "", "", "", "_"}, // the full name is "-"
        {nullptr, "Иванов", "Иван", "Петрович", "_"},
    };
    for (const auto& c : cases) {
        f.values.clear();
        if (c.tick) f.Set("МППодписьКИ", c.tick);
        f.Set("КИТип", "Физическое лицо");
        f.Set("КИФамилия", c.surname);
        f.Set("КИИмя", c.name);
        f.Set("КИОтчество", c.patronymic);
        ComputePrintValues(f, 1);
        EXPECT_EQ(f.Out("КИФамилияИО"), S(c.signature)) << c.signature;
    }
}

TEST_F(PrintValues, SignatureOfAFullNameWithDoubleBlanks) {
    f.Set("МППодписьКИ", "1");
    f.Set("КИТип", "Физическое лицо");
    f.Set("КИФамилия", "Иванов ");
    f.Set("КИИмя", " ");
    f.Set("КИОтчество", "Петрович");
    ComputePrintValues(f, 1);
    // "Иванов  Петрович": the empty second word gives the blank alone.
    EXPECT_EQ(f.Out("КИФИО"), S("Иванов  Петрович"));
    // Only the patronymic gives an initial; the blank name adds none.
    EXPECT_EQ(f.Out("КИФамилияИО"), S("Иванов П."));
}

TEST_F(PrintValues, EngineerOnlyLeavesTheAddressAndCustomerValuesAlone) {
    f.stored[S("ХАдресЗдНеИное")] = S("старый адрес");
    f.stored[S("ЗакКР")] = S("старый заказчик");
    f.Set("ЗакНаим", "Новый");
    f.Set("КИТелефон", "123");
    editor::AddressValues().AddressTypePrefixForced = true;
    // With engineerOnly -1 only the engineer values are computed. The stored address and customer
    // texts and the forced prefix flag stay as they were, even though inputs for them are set.
    ComputePrintValues(f, -1);
    EXPECT_EQ(f.Out("ХАдресЗдНеИное"), S("старый адрес"));
    EXPECT_EQ(f.Out("ЗакКР"), S("старый заказчик"));
    EXPECT_TRUE(editor::AddressValues().AddressTypePrefixForced);
    EXPECT_EQ(f.Out("КИТелефонКИ"), S("123"));
    EXPECT_EQ(f.Out("КИФамилияИО"), S("_"));

    // With 0 the address is recomputed to "-" from no input and the customer from ЗакНаим, and
    // AddressTypePrefixForced is cleared.
    ComputePrintValues(f, 0);
    EXPECT_EQ(f.Out("ХАдресЗдНеИное"), S("-"));
    EXPECT_EQ(f.Out("ЗакКР"), S("Новый"));
    EXPECT_FALSE(editor::AddressValues().AddressTypePrefixForced);
}

TEST_F(PrintValues, TargetsWithoutAFieldStoreNothing) {
    // КИФИО and ЗакКР no longer exist, so Store drops their values.
    f.targets.erase(S("КИФИО"));
    f.targets.erase(S("ЗакКР"));
    f.Set("МППодписьКИ", "1");
    f.Set("КИТип", "Физическое лицо");
    f.Set("КИФамилия", "Иванов");
    f.Set("ЗакНаим", "ООО");
    ComputePrintValues(f, 0);
    EXPECT_EQ(f.stored.count(S("КИФИО")), 0u);
    EXPECT_EQ(f.stored.count(S("ЗакКР")), 0u);
    // The signature reads the full name back from its field, which has none.
    EXPECT_EQ(f.Out("КИФамилияИО"), S("_"));
    EXPECT_EQ(f.Out("ЗакФамилияИО"), S("-"));
}

} // namespace
