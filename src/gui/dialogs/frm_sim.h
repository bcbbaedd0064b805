// The symbol picker frmSim ("Вставка символа"): one of ten special symbols; OK (or a double click)
// hands its token back in ChosenSymbol with DialogResult true.
#pragma once

#include "controls/fields/button.h"
#include "controls/form.h"
#include "controls/fields/listbox.h"

namespace dialogs {

class frmSim : public platform::Form {
public:
    frmSim();
    platform::ListBox List1;
    platform::CommandButton OKButton;
    platform::CommandButton CancelButton;

    // The names shown and the tokens returned, in list order.
    static const QStringList& SymbolNamesShown();
    static const QStringList& SymbolTokens();

    void Form_Load();
    void OKButton_Click();
    void CancelButton_Click();
};

} // namespace dialogs
