// The font picker frmFont ("Выбор шрифта"): the fonts of the system, sorted, with a preview; OK hands
// the chosen name back in ChosenFont with DialogResult true.
#pragma once

#include "controls/fields/button.h"
#include <QStringList>
#include "controls/form.h"
#include "controls/fields/label.h"
#include "controls/fields/listbox.h"

namespace dialogs {

class frmFont : public platform::Form {
public:
    frmFont();
    platform::ListBox List1;
    platform::Label Label1;
    platform::CommandButton OKButton;
    platform::CommandButton CancelButton;

    // The font names offered; the fonts of the system unless set before the load (tests).
    QStringList FontNames;

    void Form_Load();
    void List1_Click();
    void OKButton_Click();
    void CancelButton_Click();
};

} // namespace dialogs
