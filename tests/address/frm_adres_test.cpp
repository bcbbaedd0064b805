// The address dialog against the small synthetic classifier: the incoming address, the level lists,
// the lookups, the keys, OK into the main editor's fields, and the dialog without a classifier.
#include "address/frm_adres.h"
#include "editor/editor_state.h"
#include "editor/lookups.h"
#include "kladr_fixture.h"
#include "settings/browse_address.h"
#include "editor/window_core.h"
#include "xml/export.h"
#include "support/form1_fixture.h"

#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QTimer>

using namespace address;

namespace {

QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

class FrmAdresTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        NewDocument();
        valueId = editor::НомерЗакладки(S("ИДАдресФЛXML"));
        textId = editor::НомерЗакладки(S("ИДАдресФЛ"));
        ASSERT_GE(valueId, 0);
        ASSERT_GE(textId, 0);
        auto& x = editor::AddressValues();
        x = editor::AddressExchange{};
        x.AddressValueElement = valueId;
        x.AddressTextElement = textId;
        editor::Dialogs() = editor::DialogExchange{};
    }
    void UseClassifier(const QString& path) { form->Элемент(editor::НомерЗакладки(S("ПутьККладр")), 0)->SetText(path); }
    // Loads the dialog over an incoming address.
    frmAdres& Open(const QString& incoming) {
        editor::AddressValues().AddressSource = incoming;
        dlg = std::make_unique<frmAdres>();
        dlg->MainEditor = form.get();
        dlg->isOwner = form->Caption();
        dlg->Form_Load();
        return *dlg;
    }
    // Chooses an item of a level list as the user does: enters the list, picks, leaves.
    void Choose(int level, const QString& item) {
        dlg->Com_GotFocus(level);
        const int index = [&] {
            for (int i = 0; i < dlg->Com[level].ListCount(); ++i)
                if (dlg->Com[level].List(i) == item) return i;
            return -1;
        }();
        ASSERT_GE(index, 0) << item.toStdString();
        dlg->Com[level].ChooseItem(index);
        dlg->Com_Validate(level);
    }
    void Type(int level, const QString& text) {
        dlg->Com_GotFocus(level);
        dlg->Com[level].SetText(text);
        dlg->Com_Validate(level);
    }
    // The dialog opened on Тверская ул in Москва, with a house, a корпус and a строение typed.
    frmAdres* TypeHouseOnTverskaya(const char* house, const char* korpus, const char* stroenie) {
        frmAdres& d = Open({});
        if (!d.DatabaseOpen) return nullptr;
        Choose(0, S("Москва г"));
        Choose(6, S("Тверская ул"));
        Type(7, S(house));
        Type(8, S(korpus));
        Type(9, S(stroenie));
        return &d;
    }
    QString Field(int id) { return form->Элемент(id, 0)->Text(); }

    int valueId = -1, textId = -1;
    std::unique_ptr<frmAdres> dlg;
};

} // namespace

TEST_F(FrmAdresTest, MoscowTverskayaHouseNineFillsTheCodesAndOkWritesTheFields) {
    UseClassifier(testsupport::SmallKladrStore());
    frmAdres& d = Open({});
    EXPECT_TRUE(d.DatabaseOpen);
    EXPECT_EQ(d.Caption(), S("Адрес"));
    Choose(0, S("Москва г"));
    EXPECT_EQ(d.Parts.Region, "77");
    EXPECT_EQ(d.Txt1.Text(), S("45000000000"));
    Choose(6, S("Тверская ул"));
    EXPECT_EQ(d.Parts.Street, "0001");
    EXPECT_EQ(d.Index1.Text(), S("125009"));
    Type(7, S("9"));
    EXPECT_EQ(d.Txt2.Text(), S("7700000000000010001"));
    EXPECT_EQ(d.Parts.House, "0001");
    EXPECT_TRUE(d.Label2.Visible());
    EXPECT_EQ(d.Label2.Caption(), S("Дом в кладр (для сведения): 1,3,5А,Н(7-15),Ч(2-10),2к1"));
    EXPECT_GT(d.Height(), 5040);

    d.Command1_Click();
    EXPECT_TRUE(d.Closed());
    EXPECT_TRUE(editor::Dialogs().DialogResult);
    const QString expected = S("7700000000000010001''125009'Москва г''''Тверская ул'9''''''''");
    EXPECT_EQ(editor::AddressValues().AddressResult, expected);
    EXPECT_EQ(Field(valueId), expected);
    EXPECT_EQ(Field(textId), S("Москва г, Тверская ул, 9"));
    EXPECT_EQ(editor::AddressValues().AddressTextResult, S("Москва г, Тверская ул, 9, "));
}

TEST_F(FrmAdresTest, WithoutAClassifierTheCaptionSaysSoAndATypedAddressIsTaken) {
    UseClassifier(HomePath() + "/none.sqlite");
    frmAdres& d = Open(S("'''Тверь г'''''''''''''"));
    EXPECT_FALSE(d.DatabaseOpen);
    EXPECT_EQ(d.Caption(), S("Адрес (классификатор не найден)"));
    EXPECT_EQ(d.Com[0].Text(), S("Тверь г"));
    for (int level = 0; level <= 6; ++level) EXPECT_EQ(d.Com[level].ListCount(), 0) << level;
    d.Com_GotFocus(6);
    d.Com[6].SetText(S("Советская ул"));
    d.Com_Validate(6);
    d.Com[7].SetText(S("5"));
    d.Command1_Click();
    EXPECT_EQ(Field(valueId), S("'''Тверь г''''Советская ул'5''''''''"));
    EXPECT_EQ(Field(textId), S("Тверь г, Советская ул, 5"));
}

// An address typed in the window without a classifier, its types written before the names, goes into the built
// document with those types and the names alone.
TEST_F(FrmAdresTest, TypesTypedBeforeTheNamesReachTheBuiltDocument) {
    form->ДобавитьРаздел(S("Физлицо"), true);
    UseClassifier(HomePath() + "/none.sqlite");
    frmAdres& d = Open({});
    EXPECT_FALSE(d.DatabaseOpen);
    Type(0, S("Тверская обл"));
    Type(2, S("г. Тверь"));
    Type(6, S("пер. Садовый"));
    d.Com[7].SetText(S("5"));
    d.Command1_Click();
    EXPECT_EQ(Field(valueId), S("'''Тверская обл''г. Тверь''пер. Садовый'5''''''''"));

    platform::XmlDocument doc;
    {
        const editor::WindowCore::ReadForOutput output(*form);
        xml::BuildExportDocument(*form, doc, true, output.Reading());
    }
    const platform::XmlNode location = doc.DocumentElement().SelectSingleNode(S("//Declarant/Person/Location"));
    ASSERT_TRUE(location) << doc.Serialize().toStdString();
    const platform::XmlNode city = location.SelectSingleNode(S("City"));
    const platform::XmlNode street = location.SelectSingleNode(S("Street"));
    ASSERT_TRUE(city && street) << doc.Serialize().toStdString();
    EXPECT_EQ(city.Attribute(S("Type")), S("г"));
    EXPECT_EQ(city.Attribute(S("Name")), S("Тверь"));
    EXPECT_EQ(street.Attribute(S("Type")), S("пер"));
    EXPECT_EQ(street.Attribute(S("Name")), S("Садовый"));
}

// An address typed in the window without a classifier goes into the built document with the type each part was typed
// with, in front of its name or number with its dot, glued to it or after it; a name that is itself a type word stays
// the name. The readable field shows each part as typed.
TEST_F(FrmAdresTest, TypedPartsReachTheBuiltDocumentWithTheirTypes) {
    const struct {
        int level;
        const char* text;
        const char* element;
        const char* type;
        const char* attribute; // Name or Value
        const char* name;
    } cases[] = {
        {6, "ул. Набережная", "Street", "ул", "Name", "Набережная"},
        {6, "ул.Лесная", "Street", "ул", "Name", "Лесная"},
        {6, "пер.Садовый", "Street", "пер", "Name", "Садовый"},
        {6, "Набережная ул", "Street", "ул", "Name", "Набережная"},
        {6, "С. Разина", "Street", "ул", "Name", "С. Разина"},
        {5, "д. Выселки", "Locality", "д", "Name", "Выселки"},
        {2, "г.Тверь", "City", "г", "Name", "Тверь"},
        {7, "д. 5", "Level1", "д", "Value", "5"},
        {7, "дом 5", "Level1", "д", "Value", "5"},
        {7, "д 5", "Level1", "д", "Value", "5"},
        {7, "5 д", "Level1", "д", "Value", "5"},
        {8, "корп. 2", "Level2", "корп", "Value", "2"},
        {8, "к 2", "Level2", "корп", "Value", "2"},
        {9, "стр. 1", "Level3", "строен", "Value", "1"},
        {10, "кв. 12", "Apartment", "кв", "Value", "12"},
        {6, "Улица Набережная", "Street", "ул", "Name", "Набережная"},
        {5, "Д. Выселки", "Locality", "д", "Name", "Выселки"},
    };
    form->ДобавитьРаздел(S("Физлицо"), true);
    UseClassifier(HomePath() + "/none.sqlite");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        frmAdres& d = Open({});
        ASSERT_FALSE(d.DatabaseOpen);
        Type(0, S("Тверская обл"));
        Type(c.level, S(c.text));
        d.Command1_Click();
        EXPECT_EQ(Field(textId), S("Тверская обл, ") + S(c.text));

        platform::XmlDocument doc;
        {
            const editor::WindowCore::ReadForOutput output(*form);
            xml::BuildExportDocument(*form, doc, true, output.Reading());
        }
        const platform::XmlNode location = doc.DocumentElement().SelectSingleNode(S("//Declarant/Person/Location"));
        ASSERT_TRUE(location) << doc.Serialize().toStdString();
        const platform::XmlNode part = location.SelectSingleNode(S(c.element));
        ASSERT_TRUE(part) << doc.Serialize().toStdString();
        EXPECT_EQ(part.Attribute(S("Type")), S(c.type));
        EXPECT_EQ(part.Attribute(S(c.attribute)), S(c.name));
    }
}

TEST_F(FrmAdresTest, IncomingAddressIsSpreadOverTheControlsWithItsCodeParts) {
    UseClassifier(testsupport::SmallKladrStore());
    QStringList parts;
    for (int i = 0; i < 17; ++i) parts << QString("p%1").arg(i);
    parts[0] = " 5000000100000 ";
    frmAdres& d = Open(parts.join("'"));
    EXPECT_EQ(d.Txt2.Text(), "5000000100000");
    EXPECT_EQ(d.Txt1.Text(), "p1");
    EXPECT_EQ(d.Index1.Text(), "p2");
    const std::vector<std::pair<int, int>> levelOfPart = {{3, 0}, {4, 1},  {5, 2},   {6, 5},  {7, 6}, {8, 7},
                                                          {9, 8}, {11, 9}, {10, 10}, {12, 3}, {13, 4}};
    for (const auto& [part, level] : levelOfPart) EXPECT_EQ(d.Com[level].Text(), parts[part]) << level;
    EXPECT_EQ(d.Note.Text(), "p14");
    EXPECT_EQ(d.Other.Text(), "p15");
    EXPECT_EQ(d.Name_Cons.Text(), "p16");
    EXPECT_EQ(d.Parts.Region, "50");
    EXPECT_EQ(d.Parts.District, "000");
    EXPECT_EQ(d.Parts.City, "001");
    EXPECT_EQ(d.Parts.Locality, "000");
    EXPECT_EQ(d.Parts.Street, "00");
    EXPECT_EQ(d.Parts.House, "0000");

    frmAdres& e = Open({});
    EXPECT_EQ(e.Parts, CodeParts{});
    EXPECT_TRUE(e.Com[0].ListCount() > 0);
}

TEST_F(FrmAdresTest, OkatoOnlyShowsTheObjectsOfTheFirstSettlementWithThatCode) {
    UseClassifier(testsupport::SmallKladrStore());
    editor::AddressValues().AddressOkatoOnly = true;
    form->Элемент(textId, 0)->SetText(S("прежний текст"));
    frmAdres& d = Open(S("46204501000"));
    EXPECT_EQ(d.Txt2.Text(), S("5000100100000"));
    EXPECT_EQ(d.Com[0].Text(), S("Московская обл"));
    EXPECT_EQ(d.Com[1].Text(), S("Балашихинский р-н"));
    EXPECT_EQ(d.Com[2].Text(), S("Балашиха г"));
    EXPECT_EQ(d.Com[5].Text(), QString());
    EXPECT_EQ(d.Parts.ListKey(), S("50001001000") + "0000");
    d.Txt1.SetText(S(" 46204501000"));
    d.Command1_Click();
    EXPECT_EQ(Field(valueId), S(" 46204501000"));
    EXPECT_EQ(Field(textId), S("прежний текст"));
}

TEST_F(FrmAdresTest, ANewChoiceAtALevelClearsTheLevelsBelowIt) {
    UseClassifier(testsupport::SmallKladrStore());
    frmAdres& d = Open({});
    Choose(0, S("Московская обл"));
    Choose(1, S("Балашихинский р-н"));
    Choose(2, S("Балашиха г"));
    Choose(6, S("Садовая ул"));
    EXPECT_EQ(d.Parts.LookupKey(), S("50001001000") + "0001" + "0000");
    Choose(0, S("Москва г"));
    EXPECT_EQ(d.Parts.LookupKey(), S("77000000000") + "0000" + "0000");
    for (int level : {1, 2, 6}) EXPECT_EQ(d.Com[level].Text(), QString()) << level;
    d.Com_GotFocus(6);
    EXPECT_EQ(d.Com[6].ListCount(), 2); // Moscow's streets, not the old city's
    EXPECT_EQ(d.Txt2.Text(), S("7700000000000"));
}

TEST_F(FrmAdresTest, AHandTypedAddressSurvivesTabbingThroughTheDialog) {
    UseClassifier(testsupport::SmallKladrStore());
    const QString incoming = S("''123456'Моя область'''Дачная'Луговая ул'7''''''''");
    frmAdres& d = Open(incoming);
    for (int level = 0; level <= 10; ++level) {
        d.Com_GotFocus(level);
        d.Com_Validate(level);
    }
    EXPECT_EQ(d.Com[6].Text(), S("Луговая ул"));
    EXPECT_EQ(d.Com[0].Text(), S("Моя область"));
    EXPECT_EQ(d.Index1.Text(), S("123456"));
    d.Command1_Click();
    EXPECT_EQ(Field(valueId), incoming);
}

TEST_F(FrmAdresTest, TypeAheadCompletesAndBackspaceTakesTheTailWithTheLastLetter) {
    UseClassifier(testsupport::SmallKladrStore());
    frmAdres& d = Open({});
    platform::ComboBox& region = d.Com[0];
    region.SetText(S("мос"));
    EXPECT_EQ(region.Text(), S("Москва г"));
    EXPECT_EQ(region.SelStart(), 3);
    EXPECT_EQ(region.SelText(), S("ква г"));
    int key = platform::vbKeyBack;
    d.Com_KeyPress(0, key);
    EXPECT_EQ(key, int(platform::vbKeyBack));
    EXPECT_EQ(region.SelText(), S("сква г"));
    region.SetText(S("Мо")); // what the Backspace then leaves, as typing does
    EXPECT_EQ(region.Text(), S("Москва г"));
    EXPECT_EQ(region.SelText(), S("сква г"));

    region.SetText(S("Щукино"));
    EXPECT_EQ(region.Text(), S("Щукино"));
    d.Com_Validate(0);
    EXPECT_EQ(d.Parts.Region, "00");

    int esc = platform::vbKeyEscape;
    editor::Dialogs().DialogResult = true;
    d.Com_KeyPress(3, esc);
    EXPECT_TRUE(d.Closed());
    EXPECT_TRUE(editor::Dialogs().DialogResult);
}

TEST_F(FrmAdresTest, ADatabaseOfAnotherKindIsToldAndAnEmptyOkDoesNotWipeTheOldAddress) {
    QFile junk(HomePath() + "/junk.sqlite");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'q'));
    junk.close();
    UseClassifier(junk.fileName());
    const QString old = S("'''Тверь г'''''''''''''");
    form->Элемент(valueId, 0)->SetText(old);
    prompts->ExpectMsgBox(platform::vbOK, junk.fileName());
    frmAdres& d = Open(old);
    ASSERT_EQ(prompts->MsgBoxPrompts().size(), 1);
    EXPECT_TRUE(prompts->MsgBoxPrompts()[0].endsWith(S("(файл не является базой данных), код 26")))
        << prompts->MsgBoxPrompts()[0].toStdString();
    EXPECT_EQ(d.Com[0].Text(), S("Тверь г"));
    d.clear_Click();
    prompts->ExpectMsgBox(platform::vbNo, S("Заменить прежний адрес пустым"));
    d.Command1_Click();
    EXPECT_FALSE(d.Closed());
    EXPECT_EQ(Field(valueId), old);
    prompts->ExpectMsgBox(platform::vbYes, S("Заменить прежний адрес пустым"));
    d.Command1_Click();
    EXPECT_TRUE(d.Closed());
    EXPECT_EQ(Field(valueId), QString(16, QLatin1Char('\'')));
}

// A house lookup that the store cannot answer (a value of the house table longer than a classifier's, which opening
// the store does not read) is told as the store's refusals at opening are, once; the codes stay those of the street.
TEST_F(FrmAdresTest, AHouseLookupTheStoreCannotAnswerIsToldOnce) {
    const QString store = testsupport::MakeCraftedStore(
        HomePath() + "/houses.sqlite", {},
        S("INSERT INTO STREET (CODE, NAME, SOCR, \"INDEX\", OCATD) VALUES ('77000000000000100', 'Тверская', 'ул', "
          "'125009', '45286585000'); INSERT INTO DOMA (CODE, NAME) VALUES ('7700000000000010001', ") +
            testsupport::CyrillicLetters(300) + S(")"));
    UseClassifier(store);
    frmAdres& d = Open({});
    ASSERT_TRUE(d.DatabaseOpen);
    EXPECT_EQ(d.Caption(), S("Адрес"));
    Choose(0, S("Москва г"));
    Choose(6, S("Тверская ул"));
    ASSERT_EQ(prompts->Shown().size(), 0u);
    prompts->ExpectMsgBox(platform::vbOK, store);
    Type(7, S("9"));
    ASSERT_EQ(prompts->Shown().size(), 1u);
    EXPECT_EQ(prompts->Shown()[0].prompt, S("Классификатор \"") + store +
                                              S("\" не удается прочитать (в базе данных есть значение длиннее 255 "
                                                "символов)"));
    EXPECT_EQ(prompts->Shown()[0].style & 0x70, platform::vbExclamation);
    EXPECT_EQ(d.Index1.Text(), S("125009"));
    EXPECT_EQ(d.Txt1.Text(), S("45286585000"));
    EXPECT_FALSE(d.Label2.Visible());
    Type(7, S("11"));
    EXPECT_EQ(prompts->Shown().size(), 1u);
    EXPECT_TRUE(d.DatabaseOpen);
}

// A house, корпус or строение typed with its type in front of a letter, or with its type written in full, finds the
// classifier's house row that writes it as the document does, a run of blanks being one blank; the codes are that
// row's and its list is shown.
TEST_F(FrmAdresTest, AHouseTypedWithItsTypeFindsTheRowThatWritesItSo) {
    const QString store = testsupport::MakeCraftedStore(
        HomePath() + "/typed_houses.sqlite", {},
        S("INSERT INTO STREET (CODE, NAME, SOCR, \"INDEX\", OCATD) VALUES ('77000000000000100', 'Тверская', 'ул', "
          "'125009', '45286585000'); INSERT INTO DOMA (CODE, NAME, \"INDEX\", OCATD) VALUES "
          "('7700000000000010001', '1,3', '125001', '45000000001'), "
          "('7700000000000010002', '12кА', '125002', '45000000002'), "
          "('7700000000000010003', '12литерА', '125003', '45000000003'), "
          "('7700000000000010004', 'влд12', '125004', '45000000004'), "
          "('7700000000000010005', '12кБ', '125005', '45000000005'), "
          "('7700000000000010006', '12стр1б', '125006', '45000000006'), "
          "('7700000000000010007', '5,7', '125007', '45000000007'), "
          "('7700000000000010008', '5Б,12к2', '125008', '45000000008'), "
          "('7700000000000010009', '5к2,15к2', '125009', '45000000009'), "
          "('7700000000000010010', '5к2стр1', '125000', '45000000010')"));
    UseClassifier(store);
    const struct {
        const char* house;
        const char* korpus;
        const char* stroenie;
        const char* row; // the last four digits of the matching row's code
    } cases[] = {
        {"12", "корп. А", "", "0002"},
        {"12", "к. А", "", "0002"},
        {"12", "А корп", "", "0002"},
        {"12", "", "литера А", "0003"},
        {"12 Владение", "", "", "0004"},
        {"12", "А к", "", "0002"},
        {"12", "Б к", "", "0005"},
        {"12", "к. Б", "", "0005"},
        {"12", "", "1б стр", "0006"},
        {"12", "Б   к", "", "0005"},
        {"12   Владение", "", "", "0004"},
        {"12", "", "1б   стр", "0006"},
        {"5 б", "", "", "0008"},
        {"5", "", "", "0007"},
        {"12", "2 к", "", "0008"},
        // A type against its number, any blank between words, a house typed with its корпус or строение.
        {"12", "к2", "", "0008"},
        {"12", "", "стр1б", "0006"},
        {"5\u00A0б", "", "", "0008"},
        {"12", "Б\tк", "", "0005"},
        {"5 к.2", "", "", "0009"},
        {"д.5 к.2", "", "", "0009"},
        {"15 к2", "", "", "0009"},
        {"12 стр1б", "", "", "0006"},
        {"5\u00A0к.2", "", "", "0009"},
        // However many words the texts have, every one placed: the building they name.
        {"д. 5 корп. 2", "", "", "0009"},
        {"5\tкорп\t2", "", "", "0009"},
        {"5 к2 стр1", "", "", "0010"},
        {"д. 5 к.2", "", "1", "0010"},
        {"д. 5 стр1", "2", "", "0010"},
        {"дом 5 б", "", "", "0008"},
        {"\u00A012 вл\t", "", "", "0004"},
        // A part of nothing but blanks is an empty part.
        {"5", "\u00A0", "", "0007"},
        {"5", "", "\u00A0\t", "0007"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.house) + "|" + c.korpus + "|" + c.stroenie);
        frmAdres* opened = TypeHouseOnTverskaya(c.house, c.korpus, c.stroenie);
        ASSERT_TRUE(opened);
        frmAdres& d = *opened;
        const QString code = S("770000000000001") + S(c.row);
        EXPECT_EQ(d.Txt2.Text(), code);
        EXPECT_EQ(d.Parts.House, S(c.row));
        EXPECT_EQ(d.Index1.Text(), S("12500") + c.row[3]);
        EXPECT_TRUE(d.Label2.Visible());
    }
}

// A house text that holds a корпус or строение the classifier lacks, one beside a корпус or строение field of its own,
// or a house, корпус or строение text with a word the reader does not place, finds no house row: never the row of the
// bare house, nor of a building the text does not name. The fields keep the street's codes and no note is shown.
TEST_F(FrmAdresTest, AHouseTypedWithItsKorpusNeverFindsTheBareHouse) {
    const QString store = testsupport::MakeCraftedStore(
        HomePath() + "/bare_houses.sqlite", {},
        S("INSERT INTO STREET (CODE, NAME, SOCR, \"INDEX\", OCATD) VALUES ('77000000000000100', 'Тверская', 'ул', "
          "'125009', '45286585000'); INSERT INTO DOMA (CODE, NAME, \"INDEX\", OCATD) VALUES "
          "('7700000000000010001', '5,7,12', '125001', '45000000001'), "
          "('7700000000000010002', '5к2', '125002', '45000000002')"));
    UseClassifier(store);
    const struct {
        const char* house;
        const char* korpus;
        const char* stroenie;
    } cases[] = {
        {"7 к.3", "", ""},
        {"д.7 к3", "", ""},
        {"12 стр1б", "", ""},
        {"5 к2", "3", ""},
        {"5\u00A0к2", "", "1"},
        // A word the reader does not place, in any of the three texts: no house row at all.
        {"7 5", "", ""},
        {"7 корп", "", ""},
        {"7 к-2", "", ""},
        {"7 соор.1", "", ""},
        {"7 бл.1", "", ""},
        {"7 (к2)", "", ""},
        {"7 Б2", "", ""},
        {"7 ко", "", ""},
        {"5 / 7", "2", ""},
        {"5 7", "2", ""},
        {"5", "2 / 7", ""},
        {"5", "2 кв", ""},
        // However many words: a building named twice, a word not placed.
        {"5 к2 стр1", "3", ""},
        {"5 корп 2 7", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.house) + "|" + c.korpus + "|" + c.stroenie);
        frmAdres* opened = TypeHouseOnTverskaya(c.house, c.korpus, c.stroenie);
        ASSERT_TRUE(opened);
        frmAdres& d = *opened;
        EXPECT_EQ(d.Txt2.Text(), S("77000000000000100"));
        EXPECT_EQ(d.Index1.Text(), S("125009"));
        EXPECT_EQ(d.Parts.House, S("0000"));
        EXPECT_FALSE(d.Label2.Visible());
    }
}

// A classifier in the distribution's dBase files is offered for import; when the user declines it, cancels it in
// its progress window or the import fails, the dialog opens without a classifier and shows no box about the file.
TEST_F(FrmAdresTest, AnImportNotDoneLeavesTheDialogWithoutAClassifierAndWithoutAFurtherBox) {
    const QString dbf = testsupport::CopySmallKladrDbf(HomePath());
    UseClassifier(dbf + "/KLADR.DBF");
    // Presses "Отмена" in the progress window as soon as one is shown.
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible())
                progress->cancel();
    });
    struct Case {
        const char* what;
        std::function<void()> script;
    };
    const std::vector<Case> cases = {
        {"Нет", [&] { prompts->ExpectMsgBox(platform::vbNo, S("Импортировать его")); }},
        {"Отмена",
         [&] {
             prompts->ExpectMsgBox(platform::vbYes, S("Импортировать его"));
             prompts->ExpectMsgBox(platform::vbOK, S("Импорт прерван"));
             canceller.start(0);
         }},
        {"failure",
         [&] {
             QFile::remove(dbf + "/STREET.DBF");
             prompts->ExpectMsgBox(platform::vbYes, S("Импортировать его"));
             prompts->ExpectMsgBox(platform::vbOK, S("STREET.DBF"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.script();
        frmAdres& d = Open(S("'''Тверь г'''''''''''''"));
        canceller.stop();
        prompts->VerifyAllAnswered();
        EXPECT_FALSE(d.DatabaseOpen);
        EXPECT_EQ(d.Caption(), S("Адрес (классификатор не найден)"));
        EXPECT_EQ(d.Com[0].Text(), S("Тверь г"));
        EXPECT_EQ(Field(editor::НомерЗакладки(S("ПутьККладр"))), dbf + "/KLADR.DBF");
        EXPECT_FALSE(QFile::exists(DefaultImportTarget()));
    }
}

TEST_F(FrmAdresTest, OtherCommandMovesTheLevelsIntoOther) {
    UseClassifier(HomePath() + "/none.sqlite");
    frmAdres& d = Open(S("7700000000000'45000000000''Москва г''''Тверская ул'12'''''''''"));
    prompts->ExpectMsgBox(platform::vbNo, S("Перенести введенный адрес"));
    d.PasteOther_Click();
    EXPECT_EQ(d.Com[0].Text(), S("Москва г"));
    prompts->ExpectMsgBox(platform::vbYes, S("Перенести введенный адрес"));
    d.PasteOther_Click();
    EXPECT_EQ(d.Other.Text(), S("Москва г, Тверская ул, 12"));
    for (int level = 0; level <= 10; ++level) EXPECT_EQ(d.Com[level].Text(), QString()) << level;
    EXPECT_EQ(d.Txt1.Text(), QString());
    EXPECT_EQ(d.Txt2.Text(), QString());
}

namespace {
QString shownOwner;
editor::Form1* shownEditor = nullptr;
void FakeShow(const QString& owner, editor::Form1* main) {
    shownOwner = owner;
    shownEditor = main;
}
} // namespace

TEST_F(FrmAdresTest, TheAddressButtonOpensTheDialogOverItsFieldPair) {
    settings::SetAddressDialogShower(&FakeShow);
    shownEditor = nullptr;
    form->Элемент(valueId, 0)->SetText(S("'''Тверь г'''''''''''''"));
    form->Routines.Cmd_Click(valueId);
    settings::SetAddressDialogShower(nullptr);
    EXPECT_EQ(shownEditor, form.get());
    EXPECT_EQ(shownOwner, form->Caption());
    const auto& x = editor::AddressValues();
    EXPECT_EQ(x.AddressValueElement, valueId);
    EXPECT_EQ(x.AddressTextElement, textId);
    EXPECT_EQ(x.AddressSource, S("'''Тверь г'''''''''''''"));
    EXPECT_EQ(editor::Dialogs().DialogChoice, 0);

    // A field of another kind opens no address dialog (the address database button opens its file dialog).
    shownEditor = nullptr;
    settings::SetAddressDialogShower(&FakeShow);
    prompts->ExpectOpenFile({});
    form->Routines.Cmd_Click(editor::НомерЗакладки(S("ПутьККладр")));
    settings::SetAddressDialogShower(nullptr);
    EXPECT_EQ(shownEditor, nullptr);
}
