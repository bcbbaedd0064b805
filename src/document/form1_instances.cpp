/*
 * Section and tab-strip handlers of Form1. Each body takes its arguments and returns with no
 * effect on the form, so adding, removing or clearing a section changes nothing.
 */
#include "editor/form1.h"

namespace editor {

void Form1::TS1_Click() {}
void Form1::TS1_BeforeClick() {}
void Form1::VS1_Change() {}
void Form1::ДобавитьРаздел(const QString& sectionKey, bool quiet) {
    (void)sectionKey;
    (void)quiet;
}
void Form1::УдалитьРаздел(const QString& sectionKey) {
    (void)sectionKey;
}
void Form1::очиститьВкладку(const QString& sectionKey, int instance) {
    (void)sectionKey;
    (void)instance;
}
void Form1::OfferOptionalSection(int section, int& instance) {
    (void)section;
    (void)instance;
}

} // namespace editor
