// The built-in table columns of the main editor, 11 values a row: section key, table key, column key, caption,
// width, editor kind, number format, maximum length, classifier list, XML path and required flag.
// Every value is followed by an apostrophe; each row stands on a line of its own, and the line breaks are
// not part of the text.
#include "editor/definitions.h"

namespace editor {

namespace {

// The whole column table as one raw string of 20 lines, one row per line. Each value ends with an
// apostrophe, so an empty value shows as two apostrophes in a row. The first row reads: width 85,
// editor kind 10, empty number format and maximum length, classifier list "dFXMLVibrat", and empty
// XML path and required flag. In the third row, "20'''2000''" is width 20, an empty editor kind
// and number format, maximum length 2000, then an empty classifier list. A caption starting with
// "! " carries the required flag "1" in the last value, as in "! Вид изменения".
const char* const kPieces[] = {
    R"zl(Титульный'XMLДопФайлы'XMLФайлик'Путь к файлу или папке с файлами'85'10'''dFXMLVibrat'''
Титульный'ТЛИзмененияТ'ТЛИВид'! Вид изменения'35'10'''dCurrentChanges'NaturalObjectsToGKN/Request_NaturalObjects/Title/Current_Changes/Cur_Change/Cur_Change'1'
Титульный'ТЛИзмененияТ'ТЛИОписание'Описание изменения'20'''2000''NaturalObjectsToGKN/Request_NaturalObjects/Title/Current_Changes/Cur_Change/Cur_Change_Text''
Титульный'ТЛИзмененияТ'ТЛИЗаписьГКН'Запись ГКН'15'''2000''NaturalObjectsToGKN/Request_NaturalObjects/Title/Current_Changes/Cur_Change/Text_Old''
Титульный'ТЛИзмененияТ'ТЛИЗаписьНовая'Запись в документе'15'''2000''NaturalObjectsToGKN/Request_NaturalObjects/Title/Current_Changes/Cur_Change/Text_New''
Физлицо'ИДДокументИзоТ'ИДДИИмя'Имя файла'35'10''255'dVibrat'NaturalObjectsToGKN/Request_NaturalObjects/Declarants/Declarant/Person/Document/Images/Image/@Name''
Физлицо'ИДДокументИзоТ'ИДДИURL'Электронный адрес'50'''255''NaturalObjectsToGKN/Request_NaturalObjects/Declarants/Declarant/Person/Document/Images/Image/@URL''
Физлицо'ИДДокументИзоТДов'ИДДИИмяДов'Имя файла'35'10''255'dVibrat'NaturalObjectsToGKN/Request_NaturalObjects/Declarants/Declarant/Agent/Document/Images/Image/@Name''
Физлицо'ИДДокументИзоТДов'ИДДИURLДов'Электронный адрес'50'''255''NaturalObjectsToGKN/Request_NaturalObjects/Declarants/Declarant/Agent/Document/Images/Image/@URL''
Юрлицо'ЮЛДокументИзоТ'ЮЛДИИмя'Имя файла'35'10''255'dVibrat'NaturalObjectsToGKN/Request_NaturalObjects/Declarants/Declarant/Organization/Document/Images/Image/@Name''
Юрлицо'ЮЛДокументИзоТ'ЮЛДИURL'Электронный адрес'50'''255''NaturalObjectsToGKN/Request_NaturalObjects/Declarants/Declarant/Organization/Document/Images/Image/@URL''
Юрлицо'ЮЛДокументИзоТДов'ЮЛДИИмяДов'Имя файла'35'10''255'dVibrat'NaturalObjectsToGKN/Request_NaturalObjects/Declarants/Declarant/Agent/Document/Images/Image/@Name''
Юрлицо'ЮЛДокументИзоТДов'ЮЛДИURLДов'Электронный адрес'50'''255''NaturalObjectsToGKN/Request_NaturalObjects/Declarants/Declarant/Agent/Document/Images/Image/@URL''
ОрганВласти'ГДокументИзоТДов'ГДИИмяДов'Имя файла'35'10''255'dVibrat'NaturalObjectsToGKN/Request_NaturalObjects/Declarants/Declarant/Agent/Document/Images/Image/@Name''
ОрганВласти'ГДокументИзоТДов'ГДИURLДов'Электронный адрес'50'''255''NaturalObjectsToGKN/Request_NaturalObjects/Declarants/Declarant/Agent/Document/Images/Image/@URL''
Участки'ЗУПриродОб'ЗУВидО'! Вид объекта'15'10'''dNatural_Objects'NaturalObjectsToGKN/Request_NaturalObjects/Parcels/Parcel/NaturalObjects/NaturalObject/Name'1'
Участки'ЗУПриродОб'ЗУЦел'Целевое назначение лесов или вид водного объекта'35'''255''NaturalObjectsToGKN/Request_NaturalObjects/Parcels/Parcel/NaturalObjects/NaturalObject/Use''
Участки'ЗУПриродОб'ЗУКатЗем'Категория защитных лесов или наименование водного объекта'35'''255''NaturalObjectsToGKN/Request_NaturalObjects/Parcels/Parcel/NaturalObjects/NaturalObject/Type''
Документы'ДокументИзоТ'ДокументИИмя'Имя файла'35'10''255'dVibrat'NaturalObjectsToGKN/Request_NaturalObjects/Applied_Documents/Applied_Document/Images/Image/@Name''
Документы'ДокументИзоТ'ДокументИURL'Электронный адрес'50'''255''NaturalObjectsToGKN/Request_NaturalObjects/Applied_Documents/Applied_Document/Images/Image/@URL'')zl",
};

} // namespace

QString ColumnDefinitionLiteral() {
    QString text;
    // The newlines of the raw string are removed, so the rows run together. SplitDefinitionLiteral
    // then counts values straight through, and BuildColumns cuts every 11 values into a row. The
    // text after the final apostrophe is empty, so nothing is lost. The pieces are decoded as
    // UTF-8 because keys and captions hold Cyrillic letters.
    for (const char* piece : kPieces) text += QString::fromUtf8(piece).remove(QLatin1Char('\n'));
    return text;
}

} // namespace editor
