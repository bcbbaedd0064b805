/*
 * Routes the "Исправить" button of a hidden address field to the address dialog. OpenAddressDialog
 * checks the field's definition row and looks up its key among kPairs. It then fills the shared
 * address exchange values and calls RunAddressDialog. That call goes through whatever shower is
 * installed: the real dialog by default, or another function after SetAddressDialogShower.
 */
#include "settings/browse_address.h"

#include "address/frm_adres.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "startup/text_routines.h"

namespace settings {

namespace {

// Each pair is a hidden key and a visible key. OpenAddressDialog compares the hidden key with the
// clicked field's key and takes the first match.
const std::pair<const char*, const char*> kPairs[] = {
    {"ЗДАдресXML", "ЗДАдрес"},
    {"ПЩАдресXML", "ПЩАдрес"},
    {"КМАдресXML", "КМАдрес"},
    {"ОУАдресАг", "XMLАдресАг"},
    {"ОУАдресЮЛ", "XMLАдресЮЛ"},
    {"ОУАдрес", "ОУАдресЗемУч"},
    {"ЧАдресXML", "ХАдресЗд"},
    {"ИДАдресФЛXML", "ИДАдресФЛ"},
    {"ИДАдресФЛДовXML", "ИДАдресФЛДов"},
    {"ЮЛАдресЮЛXML", "ЮЛАдресЮЛ"},
    {"ЮЛАдресФЛДовXML", "ЮЛАдресФЛДов"},
    {"ГАдресФЛДовXML", "ГАдресФЛДов"},
    {"ЗУАдресСтароеXML", "ЗУАдресСтарое"},
    {"ЗУАдресНовоеXML", "ЗУАдресНовое"},
    {"НАдресСтароеXML", "НАдресСтарое"},
    {"НАдресНовоеXML", "НАдресНовое"},
    {"ПомАдресXML", "ПомАдресЗд"},
};

AddressDialogShower& Shower() {
    // Function-local static, so the shower is already the real dialog before the first call.
    static AddressDialogShower shower = &address::ShowAddressDialog;
    return shower;
}

} // namespace

const std::pair<const char*, const char*>* AddressFieldPairs(int& count) {
    count = int(std::size(kPairs));
    return kPairs;
}

void SetAddressDialogShower(AddressDialogShower shower) {
    // A null shower brings back the real dialog rather than leaving nothing to call.
    Shower() = shower ? shower : &address::ShowAddressDialog;
}

void RunAddressDialog(editor::Form1& window) {
    Shower()(window.Caption(), &window);
}

bool OpenAddressDialog(editor::Form1& window, int elementId) {
    const editor::Definitions& d = editor::Defs();
    const int row = elementId % 1000;
    if (row < 0 || row >= d.FieldCount() || d.sE[row] != QStringLiteral("Исправить")) return false;
    window.УбратьКомбо();
    int instance = 1;
    // The text element sits in the same tab instance: the digits of the selected tab's caption, or
    // 1 when there is no tab or the digits give 0.
    if (auto* tab = window.TS1.SelectedItem()) instance = int(startup::DigitsValue(tab->Caption()));
    if (instance == 0) instance = 1;
    for (const auto& [hidden, visible] : kPairs) {
        if (d.sI[row] != QString::fromUtf8(hidden)) continue;
        auto& x = editor::AddressValues();
        x.AddressValueElement = elementId;
        x.AddressTextElement = editor::ElementIdOf(instance, editor::НомерЗакладки(QString::fromUtf8(visible)));
        platform::Control* field = window.Элемент(elementId, 0);
        x.AddressSource = field ? field->Text() : QString();
        x.AddressCodesInText = false;
        x.AddressOkatoOnly = false;
        x.AddressTypePrefix = false;
        x.AddressTypePrefixForced = false;
        editor::Dialogs().DialogChoice = 0;
        RunAddressDialog(window);
        return true;
    }
    return false;
}

} // namespace settings
