/*
 * Maps the kind words of the definition tables to FieldKind and back through one table of pairs,
 * searched linearly in both directions, and sorts kinds into the groups the control-building code
 * asks about. Unknown has no entry in the table, so any unmatched word gives Unknown and Unknown
 * gives an empty word.
 */
#include "editor/field_kind.h"

#include <array>
#include <utility>

namespace editor {

namespace {

using K = FieldKind;

// Built once on first call; each kind but Unknown appears exactly once, so either lookup finds at
// most one match.
const std::array<std::pair<FieldKind, const char16_t*>, 19>& Words() {
    static const std::array<std::pair<FieldKind, const char16_t*>, 19> words{{
        {K::Текст, u"Текст"},
        {K::ТекстДата, u"ТекстДата"},
        {K::ТекстН, u"ТекстН"},
        {K::Обзор, u"Обзор"},
        {K::Шрифт, u"Шрифт"},
        {K::Цвет, u"Цвет"},
        {K::Исправить, u"Исправить"},
        {K::ИсправитьОКАТО, u"ИсправитьОКАТО"},
        {K::Комбо, u"Комбо"},
        {K::ГалочкаДа, u"ГалочкаДа"},
        {K::ГалочкаНет, u"ГалочкаНет"},
        {K::Дата, u"Дата"},
        {K::Время, u"Время"},
        {K::Таблица, u"Таблица"},
        {K::Разделитель, u"Разделитель"},
        {K::Надпись, u"Надпись"},
        {K::Расчет, u"Расчет"},
        {K::Пароль, u"Пароль"},
        {K::Выбор, u"Выбор"},
    }};
    return words;
}

} // namespace

FieldKind FieldKindOf(const QString& word) {
    for (const auto& [kind, text] : Words())
        if (word == QStringView(text)) return kind;
    return K::Unknown;
}

QString FieldKindWord(FieldKind kind) {
    for (const auto& [k, text] : Words())
        if (k == kind) return QString::fromUtf16(text);
    return {};
}

// Комбо, the check and date kinds, Таблица, Разделитель, Надпись, Расчет and Unknown give false.
bool IsTextKind(FieldKind kind) {
    switch (kind) {
    case K::Текст:
    case K::ТекстДата:
    case K::ТекстН:
    case K::Обзор:
    case K::Шрифт:
    case K::Цвет:
    case K::Исправить:
    case K::ИсправитьОКАТО:
    case K::Пароль:
    case K::Выбор:
        return true;
    default:
        return false;
    }
}

// Each browse kind is also a text kind; Текст, ТекстДата, ТекстН and Пароль are text kinds without
// the button.
bool IsBrowseKind(FieldKind kind) {
    switch (kind) {
    case K::Обзор:
    case K::Шрифт:
    case K::Цвет:
    case K::Исправить:
    case K::ИсправитьОКАТО:
    case K::Выбор:
        return true;
    default:
        return false;
    }
}

bool IsCheckKind(FieldKind kind) {
    return kind == K::ГалочкаДа || kind == K::ГалочкаНет;
}

bool IsDateKind(FieldKind kind) {
    return kind == K::Дата || kind == K::Время;
}

} // namespace editor
