// The kinds of field rows, read once from the words of the definition tables. The words themselves
// ("Текст", "Таблица", ...) stay what the size file, the document file and the messages use; the
// code that decides by kind switches on FieldKind.
#pragma once

#include <QString>

namespace editor {

enum class FieldKind {
    Unknown, // a word no kind has: the row makes no control
    Текст,
    ТекстДата,
    ТекстН, // always one line
    Обзор,
    Шрифт,
    Цвет,
    Исправить,
    ИсправитьОКАТО,
    Комбо,
    ГалочкаДа,
    ГалочкаНет,
    Дата,
    Время,
    Таблица,
    Разделитель,
    Надпись,
    Расчет,
    Пароль, // a text shown as asterisks
    Выбор,  // a text filled by the button "Выбрать..."
};

// The kind a word names; Unknown for any other word (words are compared exactly).
FieldKind FieldKindOf(const QString& word);
// The word of a kind; "" for Unknown.
QString FieldKindWord(FieldKind kind);

// Kinds shown in a text box: the texts, the browse kinds and the fix kinds.
bool IsTextKind(FieldKind kind);
// Kinds with a browse button beside their text box.
bool IsBrowseKind(FieldKind kind);
bool IsCheckKind(FieldKind kind);
bool IsDateKind(FieldKind kind);

} // namespace editor
