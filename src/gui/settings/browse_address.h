// The address branch of the main editor's browse buttons: the "Заполнить" button of a hidden address
// field opens the address dialog over the field's address string; the dialog writes the new string
// and its readable text into the field pair itself.
#pragma once

#include <QString>
#include <utility>

namespace editor {
class Form1;
}

namespace settings {

// The 17 pairs of field keys: the hidden field that holds an address string, the visible field of the
// same section that shows its readable text.
const std::pair<const char*, const char*>* AddressFieldPairs(int& count);

// The address branch for the field of an ElementId: true when the field's key is a hidden address key
// (the dialog was shown), false when it is not (nothing happens).
bool OpenAddressDialog(editor::Form1& window, int elementId);

// Shows the address dialog modally over the main window, as its owner, with the exchange values as
// they stand.
void RunAddressDialog(editor::Form1& window);

// Shows the address dialog; tests replace it. The default shows the modal dialog.
using AddressDialogShower = void (*)(const QString& owner, editor::Form1* mainEditor);
void SetAddressDialogShower(AddressDialogShower shower);

} // namespace settings
