/*
 * ЗагрузитьЛист and СохранитьЛист take a section key and a first and last key and ignore them,
 * reading and writing nothing.
 */
#include "editor/form1.h"

namespace editor {

void Form1::ЗагрузитьЛист(const QString& sectionKey, const QString& firstKey, const QString& lastKey) {
    (void)sectionKey;
    (void)firstKey;
    (void)lastKey;
}

void Form1::СохранитьЛист(const QString& sectionKey, const QString& firstKey, const QString& lastKey) {
    (void)sectionKey;
    (void)firstKey;
    (void)lastKey;
}

} // namespace editor
