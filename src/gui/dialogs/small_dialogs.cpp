/*
 * Keeps the program-wide picker values and the installed modal shower as function-local statics;
 * ShowModal uses the installed shower if one is set, else calls window.Show(true).
 */
#include "dialogs/small_dialogs.h"

#include "controls/form.h"

namespace dialogs {

PickerValues& Picks() {
    static PickerValues values;
    return values;
}

namespace {
ModalShower& Shower() {
    static ModalShower shower;
    return shower;
}
} // namespace

void SetModalShower(ModalShower shower) {
    Shower() = std::move(shower);
}

void ShowModal(platform::Form& window) {
    if (Shower())
        Shower()(window);
    else
        window.Show(true);
}

} // namespace dialogs
