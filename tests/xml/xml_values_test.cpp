// Values into XML: number formats, lengths, dates, node editing, attachments, column rows, classifier
// codes and region codes.
#include "editor/definitions.h"
#include "editor/lookups.h"
#include "xml/address_xml.h"
#include "xml/classifier_lookup.h"
#include "xml/xml_values.h"

#include <gtest/gtest.h>

using platform::XmlDocument;
using platform::XmlNode;
using namespace xml;

class XmlValues : public ::testing::Test {
protected:
    void SetUp() override { editor::BuildDefinitions(); }
    // A column row with a number format (the definitions have none with zeros: set one for the test).
    int ColumnWithFormat(const QString& format, const QString& maxLength = QString()) {
        editor::Defs().iNm[16] = format;
        editor::Defs().kolSimvT[16] = maxLength;
        return 16;
    }
};

TEST_F(XmlValues, FormatsNumbersByTheColumnFormat) {
    struct Case {
        const char* format;
        const char* value;
        const char* result;
        bool coerced;
    };
    const Case cases[] = {
        {"-1", "12,5", "12.5", false},  {"-2", "12,7", "13", false},    {"-2", "12,4", "12", false},
        {"-2", "12,0", "12", false},    {"00", "1,234", "1.23", false}, {"00", "2,5", "2.50", false},
        {"00", "0,125", "0.12", false}, {"00", "12 м", "12", true},     {"00", "нет", "0", true},
        {"", "1,5", "1,5", false},      {"00", "-", "-", false},        {"00", "", "", false},
    };
    for (const Case& c : cases) {
        bool coerced = false;
        EXPECT_EQ(
            FormatXmlValue(ColumnWithFormat(QString::fromUtf8(c.format)), QString::fromUtf8(c.value), true, &coerced),
            QString::fromUtf8(c.result))
            << c.format << " " << c.value;
        EXPECT_EQ(coerced, c.coerced) << c.value;
    }
    EXPECT_EQ(
        FormatXmlValue(ColumnWithFormat(QString(), QStringLiteral("255")), QString(300, QLatin1Char(',')), true).size(),
        255);
}

// The maximum length counts characters as the schema counts them: a character made of two UTF-16 units is one,
// and a cut never splits it.
TEST_F(XmlValues, TheMaximumLengthCountsCharactersAndACutNeverSplitsOne) {
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Case {
        QString value;
        QString result; // with a maximum length of 3
    };
    const Case cases[] = {
        {QStringLiteral("ab") + pair + QStringLiteral("c"), QStringLiteral("ab") + pair},
        {QStringLiteral("a") + pair + pair, QStringLiteral("a") + pair + pair},
        {pair + pair + pair + pair, pair + pair + pair},
        {QStringLiteral("abc") + pair, QStringLiteral("abc")},
        {QStringLiteral("abcd"), QStringLiteral("abc")},
        {QStringLiteral("a,b"), QStringLiteral("a,b")},
    };
    const int row = ColumnWithFormat(QString(), QStringLiteral("3"));
    for (const Case& c : cases) EXPECT_EQ(FormatXmlValue(row, c.value, true), c.result) << c.value.toStdString();
}

TEST_F(XmlValues, EditNodeWritesTextAttributesClonesAndDatesOnlyInDateFields) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QStringLiteral("<r><a x=\"1\"/><b/><c/></r>")));
    XmlNode a = doc.DocumentElement().FirstChild();
    EditNode(a, QStringLiteral("-"), false, QStringLiteral("x"), false, false);
    EXPECT_FALSE(a.HasAttribute(QStringLiteral("x")));
    EditNode(a, QStringLiteral("-"), false, QStringLiteral("x"), false, true);
    EXPECT_EQ(a.Attribute(QStringLiteral("x")), QStringLiteral("-"));

    struct Case {
        const char* text;
        bool date;
        const char* written;
    };
    // In a date field every form of a date becomes "yyyy-MM-dd"; elsewhere (a document number) nothing does.
    const Case cases[] = {
        {"01.02.2015", true, "2015-02-01"},  {"2015-02-01", true, "2015-02-01"}, {"01/02/2015", true, "2015-02-01"},
        {"01-02-2015", true, "2015-02-01"},  {"01,02,2015", true, "2015-02-01"}, {"01 02 2015", true, "2015-02-01"},
        {"2015/02/01", true, "2015-02-01"},  {"1.2.2015", true, "1.2.2015"},     {"01.02.20151", true, "01.02.20151"},
        {"01.02-2015", true, "01.02-2015"},  {"31.02.2015", true, "31.02.2015"}, {"ab.cd.efgh", true, "ab.cd.efgh"},
        {"01-02-2003", false, "01-02-2003"}, {"01.02.2015", false, "01.02.2015"}};
    for (const Case& c : cases) {
        XmlNode b = doc.DocumentElement().ChildAt(1);
        EditNode(b, QString::fromUtf8(c.text), false, QString(), false, false, c.date);
        EXPECT_EQ(b.Text(), QString::fromUtf8(c.written)) << c.text;
    }
    XmlNode c = doc.DocumentElement().ChildAt(1);
    EditNode(c, QStringLiteral("before"), true, QString(), true, false);
    EXPECT_EQ(doc.DocumentElement().ChildAt(1).Text(), QStringLiteral("before"));
    XmlNode b = doc.DocumentElement().ChildAt(1);
    EditNode(b, QStringLiteral("last"), true, QString(), false, false);
    EXPECT_EQ(doc.DocumentElement().LastChild().Text(), QStringLiteral("last"));
    EXPECT_EQ(doc.DocumentElement().ChildCount(), 5);
}

TEST_F(XmlValues, AttachmentsAndColumnRows) {
    EXPECT_TRUE(IsAllowedAttachment(QStringLiteral("/a/b.PDF"), 0));
    EXPECT_FALSE(IsAllowedAttachment(QStringLiteral("b.tiff"), 5));
    for (int kind = 0; kind < 7; ++kind) EXPECT_FALSE(IsAllowedAttachment(QStringLiteral("dir.pdf/noext"), kind));
    const int table = editor::НомерЗакладки(QStringLiteral("ЗУПриродОб"));
    EXPECT_EQ(editor::Defs().sIt[ColumnDefinitionRow(table, 2)], QStringLiteral("ЗУЦел"));
    EXPECT_EQ(ColumnDefinitionRow(table, 4), -1);
}

TEST_F(XmlValues, ClassifierLookupsByTextCodeAndForms) {
    const QString list = QStringLiteral("dNatural_Objects");
    const QString code = QStringLiteral("233001000000");
    for (const QString& v : {QStringLiteral("Лес"), code, code + QStringLiteral(" - Лес"),
                             QStringLiteral("лес (") + code + QLatin1Char(')'), QStringLiteral("  Лес  ")})
        EXPECT_EQ(НайтиВКлассификаторе(v, list, false), code) << v.toStdString();
    EXPECT_EQ(НайтиВКлассификаторе(QStringLiteral("ЛЕС"), list, false), QString());
    EXPECT_EQ(НайтиВКлассификаторе(QStringLiteral("Лес"), QStringLiteral("dnatural_objects"), false), QString());
    EXPECT_EQ(НайтиВКлассификаторе(QStringLiteral("233002000000"), list, true), QStringLiteral("Водный объект"));
    EXPECT_EQ(НайтиВКлассификатореТекст(QStringLiteral("008001001000"), QStringLiteral("dAllDocuments")),
              QStringLiteral("Паспорт гражданина Российской Федерации (008001001000)"));
    EXPECT_EQ(НайтиВКлассификатореТекст(QStringLiteral("M"), QStringLiteral("sSex")), QStringLiteral("Мужской"));
    EXPECT_EQ(editor::Defs().idCST[НайтиИдентификаторСправочника(QStringLiteral("зувидо"))], list);
    EXPECT_EQ(НайтиИдентификаторСправочника(QStringLiteral("ЗУЦел")), -1);
}

TEST(RegionCod, NamesGiveTheirCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"Московская область", "50"},
        {"г. Москва", "77"},
        {"Сахалинская область", "65"},
        {"Республика Саха (Якутия)", "14"},
        {"Томская область", "70"},
        {"Омская область", "55"},
        {"Ямало-Ненецкий автономный округ", "89"},
        {"Алтайский край", "22"},
        {"Республика Алтай", "04"},
        {"77", "77"},
        {"Атлантида", "98"},
        {"-", "99"},
        {"", "99"},
        {"Республика Крым", "91"},
        {"г. Севастополь", "92"},
        // The dot after a short type is no part of the name, nor is a run of blanks more than one blank.
        {"Респ. Алтай", "04"},
        {"Респ.Алтай", "04"},
        {"респ. Алтай", "04"},
        {"Алтай Респ.", "04"},
        {"Респ   Алтай", "04"},
        {"Республика   Алтай", "04"},
        {"Респ Алтай", "04"},
        {"Алтай Респ", "04"},
        {"Алтайский кр.", "22"},
        {"г.Москва", "77"},
        {"Респ. Саха (Якутия)", "14"},
        {"Кабардино-Балкарская Респ.", "07"},
        // A no-break space, a tab or any other blank between words is a blank.
        {"Респ.\u00A0Алтай", "04"},
        {"Республика\u00A0Алтай", "04"},
        {"Респ\tАлтай", "04"},
        {"Респ.\u202FАлтай", "04"},
        {"Алтай\u2007Респ", "04"},
        {"Алтай\u00A0\tреспублика", "04"},
        {"\u00A0Респ\u00A0Алтай\u00A0", "04"},
        {"Алтайский\u00A0край", "22"},
        // A hyphen and a blank between a region's words are alike.
        {"Ямало Ненецкий АО", "89"},
        {"Ямало-Ненецкий АО", "89"},
        {"Ненецкий АО", "83"},
        {"Марий-Эл Респ", "12"},
        {"Марий Эл Респ", "12"},
        {"Кабардино Балкарская Респ", "07"},
        {"Карачаево Черкесская Респ", "09"},
        {"Коми Пермяцкий АО", "81"},
        {"Усть Ордынский Бурятский АО", "85"},
        {"Ханты Мансийский Автономный округ", "86"},
        {"Ямало\u2013Ненецкий АО", "89"},
        {"Республика Коми", "11"},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(RegionCod(QString::fromUtf8(name)), QString::fromUtf8(code)) << name;
}

class AddressXml : public ::testing::Test {
protected:
    void SetUp() override {
        QString text = QStringLiteral("<P><Location>");
        for (const char* n : {"Code_OKATO", "Code_KLADR", "Postal_Code", "Region", "District", "City", "Urban_District",
                              "Soviet_Village", "Locality", "Street", "Level1", "Level2", "Level3", "Apartment",
                              "Other", "Note", "Name_consolidation"})
            text += QStringLiteral("<%1/>").arg(QString::fromUtf8(n));
        ASSERT_TRUE(doc.LoadXml(QStringLiteral("<R>") + text + QStringLiteral("</Location></P></R>")));
        location = doc.DocumentElement().FirstChild().FirstChild();
    }
    QStringList Parts(std::initializer_list<std::pair<int, const char*>> values, int count = 17) {
        QStringList parts;
        for (int i = 0; i < count; ++i) parts << QString();
        for (const auto& [i, v] : values) parts[i] = QString::fromUtf8(v);
        return parts;
    }
    QString Names() {
        QStringList names;
        for (const XmlNode& c : location.ChildNodes()) names << c.NodeName();
        return names.join(QLatin1Char(','));
    }
    // An address part typed alone into its place, and the element the document gets for it: its name, its type and
    // its attribute `named` (the name of an address object, the value of a house, a корпус, a строение or a квартира;
    // without `attribute`, the one of the element).
    struct TypedObject {
        int part;
        const char* element;
        const char* text;
        const char* type;
        const char* named;
    };
    template <size_t N> void ExpectObjects(const TypedObject (&cases)[N], const char* attribute = nullptr) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " as " + c.element);
            const QString element = QString::fromUtf8(c.element);
            const bool house = element.startsWith(QLatin1String("Level")) || element == QLatin1String("Apartment");
            const char* named = attribute ? attribute : house ? "Value" : "Name";
            SetUp();
            QStringList parts = Parts({});
            parts[c.part] = QString::fromUtf8(c.text);
            EXPECT_TRUE(AddressToXml(location, parts, false));
            const XmlNode object = location.ChildAt(1);
            EXPECT_EQ(object.NodeName(), QString::fromUtf8(c.element));
            EXPECT_EQ(object.Attribute(QStringLiteral("Type")), QString::fromUtf8(c.type));
            EXPECT_EQ(object.Attribute(QString::fromUtf8(named)), QString::fromUtf8(c.named));
        }
    }
    XmlDocument doc;
    XmlNode location;
};

TEST_F(AddressXml, FillsThePositionalChildrenOfTheExample) {
    EXPECT_TRUE(AddressToXml(location, Parts({{3, "Москва г"}, {7, "Тверская ул"}, {8, "12"}, {2, "125009"}}), false));
    EXPECT_EQ(Names(), QStringLiteral("Postal_Code,Region,Street,Level1"));
    EXPECT_EQ(location.ChildAt(1).Text(), QStringLiteral("77"));
    EXPECT_EQ(location.ChildAt(2).Attribute(QStringLiteral("Type")), QStringLiteral("ул"));
    EXPECT_EQ(location.ChildAt(2).Attribute(QStringLiteral("Name")), QStringLiteral("Тверская"));
    EXPECT_EQ(location.ChildAt(3).Attribute(QStringLiteral("Type")), QStringLiteral("д"));
    EXPECT_EQ(location.ChildAt(3).Attribute(QStringLiteral("Value")), QStringLiteral("12"));
}

TEST_F(AddressXml, EmptyPartsFreeTextAndOlderForms) {
    EXPECT_TRUE(AddressToXml(location, Parts({}), false));
    EXPECT_EQ(Names(), QStringLiteral("Region"));
    EXPECT_EQ(location.FirstChild().Text(), QStringLiteral("99"));
    SetUp();
    EXPECT_TRUE(AddressToXml(location, Parts({{14, "описание"}}, 15), false));
    EXPECT_EQ(Names(), QStringLiteral("Region,Note"));
    SetUp();
    EXPECT_TRUE(AddressToXml(location, {QStringLiteral("a"), QStringLiteral("b")}, false));
    EXPECT_EQ(Names(), QStringLiteral("Other,Note,Name_consolidation"));
    EXPECT_EQ(location.FirstChild().Text(), QStringLiteral("a,b"));
    SetUp();
    EXPECT_TRUE(AddressToXml(location, Parts({{8, "7 ГСК"}}), false));
    EXPECT_EQ(location.ChildAt(1).Attribute(QStringLiteral("Type")), QStringLiteral("ГСК"));
    EXPECT_EQ(location.ChildAt(1).Attribute(QStringLiteral("Value")), QStringLiteral("7"));
}

// An address object's type word is found and shortened as a whole word only: a name that holds the
// type's letters keeps them.
TEST_F(AddressXml, TypeWordsAreShortenedAsWholeWordsOnly) {
    struct Case {
        const char* street;
        const char* type;
        const char* name;
    } cases[] = {
        {"Шоссейная Шоссе", "ш", "Шоссейная"},
        {"Красная Пресня улица", "ул", "Красная Пресня"},
        {"Улицкая Улица", "ул", "Улицкая"},
        {"Ленина", "ул", "Ленина"},
    };
    for (const Case& c : cases) {
        SetUp();
        EXPECT_TRUE(AddressToXml(location, Parts({{7, c.street}}), false));
        const XmlNode street = location.ChildAt(1);
        EXPECT_EQ(street.NodeName(), QStringLiteral("Street")) << c.street;
        EXPECT_EQ(street.Attribute(QStringLiteral("Type")), QString::fromUtf8(c.type)) << c.street;
        EXPECT_EQ(street.Attribute(QStringLiteral("Name")), QString::fromUtf8(c.name)) << c.street;
    }
}

// An address object typed with its type before its name goes into the document with that type and the name alone;
// a type after the name as before.
TEST_F(AddressXml, ATypeWrittenBeforeTheNameIsTheElementsType) {
    const TypedObject cases[] = {
        {7, "Street", "пер. Садовый", "пер", "Садовый"},
        {7, "Street", "ул. Лесная", "ул", "Лесная"},
        {7, "Street", "пер Садовый", "пер", "Садовый"},
        {7, "Street", "Переулок Садовый", "пер", "Садовый"},
        {7, "Street", "Садовый пер", "пер", "Садовый"},
        {7, "Street", "ул. Садовый пер", "ул", "Садовый пер"},
        {7, "Street", "Пермская", "ул", "Пермская"},
        {7, "Street", "г. Лесная", "ул", "г. Лесная"},
        {7, "Street", "С. Разина", "ул", "С. Разина"},
        {7, "Street", "ул", "ул", "ул"},
        {5, "City", "г. Тверь", "г", "Тверь"},
        {5, "City", "Гагарина", "г", "Гагарина"},
        {5, "City", "Поселок городского типа Дубки", "пгт", "Дубки"},
        {6, "Locality", "д. Ивановка", "д", "Ивановка"},
        {4, "District", "р-н Ленинский", "р-н", "Ленинский"},
    };
    ExpectObjects(cases, "Name");
}

// A name that is itself a type word of its level stays the name when its type is written in front of it, with its dot,
// glued to it by its dot, in full or as a capital letter with its dot.
TEST_F(AddressXml, ANameThatIsATypeWordStaysTheElementsName) {
    const TypedObject cases[] = {
        {7, "Street", "ул. Набережная", "ул", "Набережная"},
        {7, "Street", "ул Набережная", "ул", "Набережная"},
        {7, "Street", "ул.Набережная", "ул", "Набережная"},
        {7, "Street", "пер.Садовый", "пер", "Садовый"},
        {7, "Street", "ул.Лесная", "ул", "Лесная"},
        {7, "Street", "Набережная ул", "ул", "Набережная"},
        {7, "Street", "Набережная ул.", "ул", "Набережная"},
        {7, "Street", "Набережная", "ул", "Набережная"},
        {7, "Street", "С. Разина", "ул", "С. Разина"},
        {7, "Street", "С.Разина", "ул", "С.Разина"},
        {6, "Locality", "д. Выселки", "д", "Выселки"},
        {6, "Locality", "д.Выселки", "д", "Выселки"},
        {6, "Locality", "с. Слобода", "с", "Слобода"},
        {6, "Locality", "д. Починок", "д", "Починок"},
        {6, "Locality", "п. Хутор", "п", "Хутор"},
        {5, "City", "г.Тверь", "г", "Тверь"},
        {5, "City", "г. Набережные Челны", "г", "Набережные Челны"},
        // A type written in full in front, in any case, and a capital letter with its dot that is a type.
        {7, "Street", "Улица Набережная", "ул", "Набережная"},
        {7, "Street", "улица Набережная", "ул", "Набережная"},
        {7, "Street", "переулок Проезд", "пер", "Проезд"},
        {6, "Locality", "Деревня Выселки", "д", "Выселки"},
        {6, "Locality", "Поселок Хутор", "п", "Хутор"},
        {6, "Locality", "Д. Выселки", "д", "Выселки"},
        {6, "Locality", "С. Слобода", "с", "Слобода"},
    };
    ExpectObjects(cases, "Name");
}

// A house, корпус, строение or квартира goes into the document with the type it was typed with, in front of the number
// or after it, as the table spells it, and the number alone as its value; a number alone gets the level's default.
TEST_F(AddressXml, AHouseTypedWithItsTypeInFrontGetsThatType) {
    const TypedObject cases[] = {
        {8, "Level1", "д. 5", "д", "5"},
        {8, "Level1", "дом 5", "д", "5"},
        {8, "Level1", "д 5", "д", "5"},
        {8, "Level1", "д.5", "д", "5"},
        {8, "Level1", "Дом 12а", "д", "12а"},
        {8, "Level1", "вл. 3", "вл", "3"},
        {8, "Level1", "5 д", "д", "5"},
        {8, "Level1", "5", "д", "5"},
        {8, "Level1", "5 а", "д", "5 а"},
        {8, "Level1", "7 гск", "ГСК", "7"},
        {8, "Level1", "12 Владение", "вл", "12"},
        {9, "Level2", "корп. 2", "корп", "2"},
        {9, "Level2", "к 2", "корп", "2"},
        {9, "Level2", "корп.2", "корп", "2"},
        {9, "Level2", "2", "корп", "2"},
        {11, "Level3", "стр. 1", "строен", "1"},
        {11, "Level3", "строение 1", "строен", "1"},
        {11, "Level3", "1", "строен", "1"},
        {10, "Apartment", "кв. 12", "кв", "12"},
        {10, "Apartment", "кв 12", "кв", "12"},
        {10, "Apartment", "12", "кв", "12"},
        {10, "Apartment", "к 3", "к", "3"},
    };
    ExpectObjects(cases, "Value");
}

// An address part typed without a classifier goes into the document read by what its words are. When both ends are
// types of the level and just one names a common kind of it (улица, переулок, проспект; город, поселок, село, деревня),
// that one is the type, whatever the order, the letter case or the dot; a type written twice around a name is the type
// once; above the street a capital with its dot that stands for a common kind of the level is that type, another letter
// and a street keeping a person's initial.
// At the house levels a shortened type after the number is the type as it is in front, and a lone letter in front is a
// type only when the number follows it. A run of blanks is one blank. The parts that were read right before are read as
// before.
TEST_F(AddressXml, ATypedPartIsReadByWhatItsWordsAre) {
    const TypedObject cases[] = {
        // Read otherwise before.
        {7, "Street", "набережная улица", "ул", "набережная"},
        {7, "Street", "НАБЕРЕЖНАЯ УЛИЦА", "ул", "НАБЕРЕЖНАЯ"},
        {7, "Street", "Набережная Улица", "ул", "Набережная"},
        {7, "Street", "ПРОЕЗД УЛИЦА", "ул", "ПРОЕЗД"},
        {7, "Street", "Переулок Аллея", "пер", "Аллея"},
        {7, "Street", "ул Аллея", "ул", "Аллея"},
        {7, "Street", "Улица Садовая Улица", "ул", "Садовая"},
        {7, "Street", "Улица Садовая улица", "ул", "Садовая"},
        {6, "Locality", "ВЫСЕЛКИ ДЕРЕВНЯ", "д", "ВЫСЕЛКИ"},
        {6, "Locality", "слобода деревня", "д", "слобода"},
        {6, "Locality", "Д. Иваново", "д", "Иваново"},
        {6, "Locality", "С. Никольское", "с", "Никольское"},
        {6, "Locality", "Г. Тверь", "г", "Тверь"},
        {6, "Locality", "Д.Иваново", "д", "Иваново"},
        {5, "City", "Поселок Массив", "п", "Массив"},
        {5, "City", "Город Массив", "г", "Массив"},
        {5, "City", "Г. Тверь", "г", "Тверь"},
        {5, "City", "Г.Тверь", "г", "Тверь"},
        {9, "Level2", "Б к", "корп", "Б"},
        {9, "Level2", "А к", "корп", "А"},
        {11, "Level3", "1б стр", "строен", "1б"},
        {11, "Level3", "1 стр.", "строен", "1"},
        {11, "Level3", "Б стр", "строен", "Б"},
        // A run of blanks is one blank.
        {9, "Level2", "Б   к", "корп", "Б"},
        {11, "Level3", "Б   стр", "строен", "Б"},
        {8, "Level1", "5   б", "д", "5 б"},
        {5, "City", "Поселок   городского типа Дубки", "пгт", "Дубки"},
        // A lone letter after the number that shortens the level's own type is that type.
        {9, "Level2", "2 к", "корп", "2"},
        {9, "Level2", "15 к", "корп", "15"},
        {11, "Level3", "2 с", "строен", "2"},
        // Above the street a capital with its dot is a type only when it stands for a common kind of the level.
        {6, "Locality", "М. Горького", "нп", "М. Горького"},
        {6, "Locality", "М.Горького", "нп", "М.Горького"},
        {6, "Locality", "Х. Лесной", "нп", "Х. Лесной"},
        // Read so before, and still.
        {7, "Street", "Улица Набережная", "ул", "Набережная"},
        {7, "Street", "УЛИЦА НАБЕРЕЖНАЯ", "ул", "НАБЕРЕЖНАЯ"},
        {7, "Street", "улица Набережная", "ул", "Набережная"},
        {7, "Street", "ул. Набережная", "ул", "Набережная"},
        {7, "Street", "Набережная ул", "ул", "Набережная"},
        {7, "Street", "Набережная улица", "ул", "Набережная"},
        {7, "Street", "переулок Проезд", "пер", "Проезд"},
        {7, "Street", "Проспект Мира", "пр-кт", "Мира"},
        {7, "Street", "пр-кт Мира", "пр-кт", "Мира"},
        {7, "Street", "1-й Проезд", "проезд", "1-й"},
        {7, "Street", "2-я Парковая", "ул", "2-я Парковая"},
        {7, "Street", "ул. 8 Марта", "ул", "8 Марта"},
        {7, "Street", "С. Разина", "ул", "С. Разина"},
        {7, "Street", "ул. М. Горького", "ул", "М. Горького"},
        {7, "Street", "им. Ленина", "ул", "им. Ленина"},
        {7, "Street", "мкр. 5", "мкр", "5"},
        {7, "Street", "ул. Садовый пер", "ул", "Садовый пер"},
        {7, "Street", "Поселок Энергетиков ул", "ул", "Поселок Энергетиков"},
        {6, "Locality", "Деревня Выселки", "д", "Выселки"},
        {6, "Locality", "Д. Выселки", "д", "Выселки"},
        {6, "Locality", "д. Выселки", "д", "Выселки"},
        {6, "Locality", "С. Слобода", "с", "Слобода"},
        {6, "Locality", "Поселок Хутор", "п", "Хутор"},
        {5, "City", "Поселок городского типа Дубки", "пгт", "Дубки"},
        {8, "Level1", "д. 5", "д", "5"},
        {8, "Level1", "дом 5", "д", "5"},
        {8, "Level1", "5 д", "д", "5"},
        {8, "Level1", "5 б", "д", "5 б"},
        {8, "Level1", "12 Владение", "вл", "12"},
        {9, "Level2", "корп. А", "корп", "А"},
        {9, "Level2", "к. Б", "корп", "Б"},
        {9, "Level2", "к А", "корп", "А"},
        {9, "Level2", "к Б", "корп", "Б"},
        {11, "Level3", "стр. 1б", "строен", "1б"},
        {11, "Level3", "литера А", "литера", "А"},
        {10, "Apartment", "кв. 12а", "кв", "12а"},
        {9, "Level2", "Б  к", "корп", "Б"},
        {8, "Level1", "5  б", "д", "5 б"},
        {7, "Street", "Садовый   пер", "пер", "Садовый"},
        {7, "Street", "Переулок    Аллея", "пер", "Аллея"},
        {8, "Level1", "5 к", "д", "5 к"},
        {9, "Level2", "2 б", "корп", "2 б"},
        {9, "Level2", "2 с", "корп", "2 с"},
        {11, "Level3", "2 б", "строен", "2 б"},
        {11, "Level3", "2 к", "строен", "2 к"},
        {10, "Apartment", "12 к", "к", "12"},
        {6, "Locality", "П. Новый", "п", "Новый"},
        {5, "City", "П. Новый", "п", "Новый"},
        {5, "City", "М. Горького", "г", "М. Горького"},
        // A no-break space, a tab or any other blank between words is one blank; the name's words are written joined
        // by plain blanks.
        {7, "Street", "Набережная\u00A0улица", "ул", "Набережная"},
        {7, "Street", "ул.\u00A0Красная\u00A0Пресня", "ул", "Красная Пресня"},
        {7, "Street", "Красная\tПресня", "ул", "Красная Пресня"},
        {6, "Locality", "Новая\u202FЗаря", "нп", "Новая Заря"},
        {5, "City", "г.\u2007Тверь", "г", "Тверь"},
        {9, "Level2", "Б\u00A0к", "корп", "Б"},
        {9, "Level2", "Б\tк", "корп", "Б"},
        {8, "Level1", "5\tб", "д", "5 б"},
        {8, "Level1", "д.\u00A05", "д", "5"},
        // A type written against the number is that type and that number; a letter after the number is the number's.
        {9, "Level2", "к2", "корп", "2"},
        {9, "Level2", "корп2", "корп", "2"},
        {11, "Level3", "стр1б", "строен", "1б"},
        {10, "Apartment", "кв12", "кв", "12"},
        {8, "Level1", "вл3", "вл", "3"},
        {8, "Level1", "5б", "д", "5б"},
        // A type with a dot after each of its letters, in front or behind, with or without a blank after it.
        {5, "City", "п.г.т. Дубки", "пгт", "Дубки"},
        {5, "City", "п.г.т.Дубки", "пгт", "Дубки"},
        {6, "Locality", "р.п. Дубки", "рп", "Дубки"},
        {6, "Locality", "Дубки п.г.т.", "пгт", "Дубки"},
        {7, "Street", "ул. П.Л. Капицы", "ул", "П.Л. Капицы"},
        // Dotted letters are a type only when they are the first letters of the words of its full form.
        {6, "Locality", "с.т. Ромашка", "нп", "с.т. Ромашка"},
        {7, "Street", "П.л. Капицы", "ул", "П.л. Капицы"},
        {7, "Street", "к.м. Симонова", "ул", "к.м. Симонова"},
        {7, "Street", "п.л. Капицы ул", "ул", "п.л. Капицы"},
        {5, "City", "П.Г.Т. Дубки", "пгт", "Дубки"},
        // A one-letter type glued to a name that begins with an initial is that type; in a street's name capitals each
        // with its dot are a person's initials.
        {5, "City", "г.Н.Новгород", "г", "Н.Новгород"},
        {6, "Locality", "д.Б.Горки", "д", "Б.Горки"},
        {7, "Street", "Н.П. Гусева", "ул", "Н.П. Гусева"},
        {7, "Street", "Н.П. Гусева проезд", "проезд", "Н.П. Гусева"},
        // A lone letter after the number that is another short form of the level is that type.
        {9, "Level2", "2 д", "д", "2"},
        // A house typed with its корпус keeps what was typed.
        {8, "Level1", "5 к.2", "д", "5 к.2"},
    };
    ExpectObjects(cases);
}

TEST_F(AddressXml, LocationWithoutChildrenRemovesItsParentOnlyWhenAsked) {
    while (location.ChildCount() > 1) location.RemoveChild(location.FirstChild());
    location.RemoveChild(location.FirstChild());
    EXPECT_FALSE(AddressToXml(location, Parts({}), false));
    EXPECT_TRUE(AddressToXml(location, Parts({}), true));
    EXPECT_EQ(doc.DocumentElement().ChildCount(), 0);
}
