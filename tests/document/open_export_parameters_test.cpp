// The export parameters after a document is opened: taken once from the "Настройки" fields when every
// value is in, the same as a refresh of those fields gives, and refreshed again by the user's edits.
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/filesystem.h"
#include "settings/xml_params.h"
#include "startup/program_names.h"
#include "support/form1_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class OpenExportParametersTest : public testsupport::NewDocumentTest {
protected:
    void OpenText(const QString& name, const QString& text) {
        const QString path = Registers() + "/" + name;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(platform::EncodeText(text, platform::TextEncoding::Ansi));
        f.close();
        QString p = path;
        form->Открыть(p, false);
    }
    static std::tuple<bool, QString, QString, QString, QString, bool> Params() {
        const auto& p = settings::XmlParameters();
        return {p.XmlUniqueFileName, p.XmlFilePrefix, p.XmlFileDate,
                p.XmlRecipientCode,  p.XmlSenderCode, p.XmlDateInFileName};
    }
    platform::Control* Field(const char* key) { return form->Элемент(editor::НомерЗакладки(key), 0); }
};

TEST_F(OpenExportParametersTest, TakenFromTheOpenedDocumentsSettingsFields) {
    struct Case {
        QString fields;
        std::tuple<bool, QString, QString, QString, QString, bool> expected;
    };
    const QString head = "\"Раздел\",\"Настройки\",\"1\",\"1\",\"0\"\r\n";
    const std::vector<Case> cases{
        {"\"Настройки\",\"1\",\"МПГУИД\",\"Да\"\r\n"
         "\"Настройки\",\"1\",\"МПXMLПрефикс\",\"  Префикс \"\r\n"
         "\"Настройки\",\"1\",\"МПXMLПолучатель\",\"02 - Республика Башкортостан\"\r\n"
         "\"Настройки\",\"1\",\"МПXMLОтправитель\",\"отправитель\"\r\n"
         "\"Настройки\",\"1\",\"МПXMLДата\",\"01.02.2024\"\r\n"
         "\"Настройки\",\"1\",\"МПXMLДатаУказ\",\"да\"\r\n",
         {true, "Префикс", "01.02.2024", settings::RecipientCode(editor::Defs(), "02 - Республика Башкортостан"),
          "отправитель", true}},
        // A document without them: every parameter from the empty fields, nothing left of the last one.
        {"\"Настройки\",\"1\",\"МПГУИД\",\"Нет\"\r\n", {false, "", "", "", "", false}},
    };
    for (const Case& c : cases) {
        OpenText("Параметры.qdx", head + c.fields);
        ASSERT_EQ(Status(), QString("Файл успешно открыт.")) << c.fields.toStdString();
        EXPECT_EQ(Params(), c.expected) << c.fields.toStdString();
        // The same as a refresh of the fields as they now stand.
        const auto opened = Params();
        form->запомнитьПараметрыXML();
        EXPECT_EQ(Params(), opened) << c.fields.toStdString();
        EXPECT_FALSE(editor::Flags().NoSave);
    }
}

TEST_F(OpenExportParametersTest, EditsAfterTheOpenRefreshThemAgain) {
    OpenText("Правка.qdx", "\"Раздел\",\"Настройки\",\"1\",\"1\",\"0\"\r\n"
                           "\"Настройки\",\"1\",\"МПXMLПрефикс\",\"Старый\"\r\n");
    ASSERT_EQ(std::get<1>(Params()), QString("Старый"));
    ASSERT_NE(Field("МПXMLОтправитель"), nullptr);
    Field("МПXMLОтправитель")->SetText("новый");
    EXPECT_EQ(std::get<4>(Params()), QString("новый"));
    EXPECT_TRUE(editor::Flags().NoSave);

    // A file that cannot be read leaves the parameters and their refreshing as they were.
    const QString broken = Registers() + "/Пустой.qdx";
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\x00\x01\x02", 3));
    f.close();
    QString p = broken;
    prompts->ExpectMsgBox(platform::vbOK, "Файл не был открыт");
    form->Открыть(p, false);
    EXPECT_EQ(std::get<4>(Params()), QString("новый"));
    Field("МПXMLОтправитель")->SetText("ещё новее");
    EXPECT_EQ(std::get<4>(Params()), QString("ещё новее"));
}

} // namespace
