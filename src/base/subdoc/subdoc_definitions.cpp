/*
 * Builds the second editor's definition tables and the one program-wide catalogue they are read
 * from. The built-in column rows are joined into one apostrophe-terminated text that seeds the
 * catalogue on first use and again on ResetCatalogue. AppendFieldRow and AppendColumnRow spread a
 * row that has already been split into values over the parallel vectors of SubdocDefinitions, so
 * index i of every vector describes the same row. PasswordFieldKeys reads the catalogue's field
 * text again only when it differs from the text read last time. The remaining helpers map section
 * keys to the key a section is built under and name the size file.
 */
#include "subdoc/subdoc_definitions.h"

#include "editor/size_file_read.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "startup/program_names.h"

namespace subdoc {

namespace {

// The composite tables of the second editor: section, table key, column key, caption, width, kind,
// format, maximum length, list (or nested section, or the print column of a hidden column), required
// flag, cadastral-number kind.
const char* const kColumnRows[][kSubdocColumnValues] = {
    {"Document", "Document/AppliedFiles", "Document/AppliedFiles/AppliedFile/@Kind",
     "! Вид файла по справочнику видов приложенных файлов", "30", "10", "", "", "dApplied_file_kind", "1", ""},
    {"Document", "Document/AppliedFiles", "Document/AppliedFiles/AppliedFile/@Name",
     "! Относительный путь к файлу с изображением/имя файла с изображением", "55", "10", "", "", "dVibrat", "1", ""},
    {"Documents", "Documents", "NotXML_Documents/Document", "! Реквизиты документа", "85", "20", "", "", "Document", "",
     ""},
    {"Documents", "Documents", "Documents/Document", "! Реквизиты документа", "0", "", "", "",
     "NotXML_Documents/Document", "1", ""},
    {"Requests_GZK_Realty", "Requests_GZK_Realty/ReqДокументы",
     "NotXML_Requests_GZK_Realty/ReqДокументы/Applied_Document/XMLText", "! Описание документа", "85", "20", "", "",
     "Applied_Document", "", ""},
    {"Requests_GZK_Realty", "Requests_GZK_Realty/ReqДокументы", "Requests_GZK_Realty/ReqДокументы/Applied_Document",
     "! Описание документа", "0", "", "", "", "NotXML_Requests_GZK_Realty/ReqДокументы/Applied_Document/XMLText", "1",
     ""},
    {"Requests_GZK_Realty", "Requests_GZK_Realty/Current_Changes",
     "Requests_GZK_Realty/Current_Changes/Cur_Change/Cur_Change",
     "! Код по классификатору характеристик текущих изменений", "30", "10", "", "", "dCurrentChanges", "1", ""},
    {"Requests_GZK_Realty", "Requests_GZK_Realty/Current_Changes",
     "Requests_GZK_Realty/Current_Changes/Cur_Change/Cur_Change_Text", "Текстовое описание изменения", "25", "", "",
     "2000", "", "", ""},
    {"Requests_GZK_Realty", "Requests_GZK_Realty/Current_Changes",
     "Requests_GZK_Realty/Current_Changes/Cur_Change/Text_Old", "Запись, содержащаяся в ГКН", "15", "", "", "2000", "",
     "", ""},
    {"Requests_GZK_Realty", "Requests_GZK_Realty/Current_Changes",
     "Requests_GZK_Realty/Current_Changes/Cur_Change/Text_New", "Запись, содержащаяся в документе", "15", "", "",
     "2000", "", "", ""},
    {"Applied_Document", "Applied_Document/Images", "Applied_Document/Images/Image/@Name", "Имя файла", "45", "10", "",
     "", "dVibrat", "", ""},
    {"Applied_Document", "Applied_Document/Images", "Applied_Document/Images/Image/@URL", "Электронный адрес", "40", "",
     "", "255", "", "", ""},
    {"Applied_Document", "Applied_Document/AppliedFiles", "Applied_Document/AppliedFiles/AppliedFile/@type",
     "! Тип файла по классификатору", "30", "10", "", "", "dApplied_file_kindReq", "1", ""},
    {"Applied_Document", "Applied_Document/AppliedFiles", "Applied_Document/AppliedFiles/AppliedFile/@name",
     "! Имя файла", "55", "10", "", "", "dVibrat", "1", ""},
};

} // namespace

// Assigning a default-constructed value resets the inherited editor tables and this window's own
// vectors in one step, so no vector keeps rows of an earlier section.
void SubdocDefinitions::Clear() {
    *this = SubdocDefinitions{};
}

// Each value of each row is followed by one apostrophe, with no separator between rows, so the 14
// rows of 11 values give 154 values; rows can only be told apart by counting 11 values each.
QString BuiltInColumnText() {
    QString text;
    for (const auto& row : kColumnRows) {
        // The literals are decoded as UTF-8 because several keys and captions hold Cyrillic text;
        // an empty cell still adds its apostrophe, so every row keeps its full value count.
        for (const char* value : row) text += QString::fromUtf8(value) + QLatin1Char('\'');
    }
    return text;
}

SubdocCatalogue& Catalogue() {
    // The function-local static is built on the first call with only the column text filled;
    // section, field and classifier entries stay empty until something stores them, and later
    // callers get the same object.
    static SubdocCatalogue catalogue = [] {
        SubdocCatalogue c;
        c.ColumnText = BuiltInColumnText();
        return c;
    }();
    return catalogue;
}

void ResetCatalogue() {
    // Assigning a fresh catalogue also empties ColumnText, so the built-in column text has to be
    // written again right after.
    Catalogue() = SubdocCatalogue{};
    Catalogue().ColumnText = BuiltInColumnText();
}

QStringList PasswordFieldKeys() {
    // The catalogue rarely changes: the keys of the last text read are kept.
    static QString readText;
    static QStringList keys;
    const QString& text = Catalogue().FieldText;
    // An empty field text gives no keys and leaves the cache as it is, so a later non-empty text
    // is still compared with the last text read.
    if (text.isEmpty()) return {};
    if (text != readText) {
        keys.clear();
        const std::vector<QString> v = editor::SplitDefinitionLiteral(text);
        // Only whole rows are read: a text split into 40 values gives rows starting at 0 and 17,
        // and the last 6 values are ignored. Value 4 is compared with the kind, and value 1 is the
        // key, so a password row with an empty key is skipped.
        for (size_t at = 0; at + kSubdocFieldValues <= v.size(); at += kSubdocFieldValues)
            if (v[at + 4] == QStringLiteral("Пароль") && !v[at + 1].isEmpty()) keys << v[at + 1];
        readText = text;
    }
    return keys;
}

void AppendFieldRow(SubdocDefinitions& d, const std::vector<QString>& values) {
    // Indexes past the end of the split row give empty strings, so a short row still pushes one
    // entry onto every vector and all vectors keep the same length.
    auto v = [&values](size_t i) { return i < values.size() ? values[i] : QString(); };
    d.sR.push_back(v(0));
    d.sI.push_back(v(1));
    d.sC.push_back(v(2));
    d.sh.push_back(v(3));
    d.sE.push_back(v(4));
    d.iH.push_back(v(5));
    d.iHr.push_back(v(5));
    d.iHt.push_back(v(5));
    d.iIt.push_back(-1);
    d.iCc.push_back(v(6));
    d.red.push_back(v(7));
    d.sXML.push_back(v(8));
    d.sXMLO.push_back(v(9));
    d.ior.push_back(v(10));
    d.kolSimv.push_back(v(11));
    d.idCS.push_back(v(12));
    d.VXML.push_back(v(13));
    d.sFCadN.push_back(v(14));
    d.sFiltr.push_back(v(15));
    d.sOkr.push_back(v(16));
}

void AppendColumnRow(SubdocDefinitions& d, const std::vector<QString>& values) {
    auto v = [&values](size_t i) { return i < values.size() ? values[i] : QString(); };
    d.sZt.push_back(v(0));
    d.sRt.push_back(v(1));
    d.sIt.push_back(v(2));
    d.sCt.push_back(v(3));
    d.iWt.push_back(v(4));
    d.iWtStart.push_back(v(4));
    d.ICm.push_back(v(5));
    d.iNm.push_back(v(6));
    d.kolSimvT.push_back(v(7));
    d.idCST.push_back(v(8));
    d.sXMLOT.push_back(v(9));
    d.sFCadNT.push_back(v(10));
    // sXMLT gets an empty entry so it stays as long as the other column vectors; no value of the
    // row feeds it.
    d.sXMLT.push_back(QString());
}

bool IsPlainSection(const QString& key) {
    return key == QStringLiteral("Declarant") || key == QStringLiteral("DeclarantD") ||
           key == QStringLiteral("Requests_GZK_Realty");
}

QString SectionAlias(const QString& key) {
    if (key == QStringLiteral("Applied_DocumentD")) return QStringLiteral("Applied_Document");
    static const QStringList documents{"DocumentOwner", "DocumentD", "DocumentP", "DocumentSimple", "DocumentAct"};
    if (documents.contains(key)) return QStringLiteral("Document");
    // Keys not listed here come back unchanged, so "Declarant" gives "Declarant".
    return key;
}

QString SizeFilePathM() {
    // The project code is lower-cased and placed between "iniM" and ".txt", so a code "AB" gives
    // iniMab.txt in the application folder.
    const QString name = QStringLiteral("iniM") + startup::Names().ProjectCode.toLower() + QStringLiteral(".txt");
    return platform::FileSystem().BuildPath(platform::AppFolder(), name);
}

} // namespace subdoc
