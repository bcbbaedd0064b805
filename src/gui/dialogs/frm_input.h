// The section-instance picker frmInput (use 2): a drop-down list whose entries carry an instance
// number; OK hands the chosen entry's number back in DialogChoice with DialogResult true.
#pragma once

#include "controls/fields/button.h"
#include "controls/fields/combobox.h"
#include "controls/form.h"
#include "controls/fields/frame.h"

namespace dialogs {

class frmInput : public platform::Form {
public:
    frmInput();
    platform::Frame Frame6;
    platform::ComboBox Est;
    platform::CommandButton bPrint;
    platform::CommandButton bCancel;
    platform::CommandButton Комманда2;

    // The load: with DialogChoice 2 clears DialogResult and lays out the frame with the list.
    void Form_Load();
    // The caption; the window, its frame and its list grow as wide as the caption needs in the title bar.
    bool SetCaption(const QString& caption) override;
    void bPrint_Click();
    void bCancel_Click();
    void Комманда2_Click();
};

} // namespace dialogs
