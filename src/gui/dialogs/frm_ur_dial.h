// The print selection window frmUrDial ("Печатная форма"): one check box per present section instance
// (or per drawing sheet in the sheet mode), 15 to a column and two columns shown; OK writes the print
// flags of the instances (or the chosen sheets) and DialogResult true.
#pragma once

#include "controls/fields/button.h"
#include "controls/control_array.h"
#include "controls/form.h"
#include "controls/fields/frame.h"

namespace dialogs {

class frmUrDial : public platform::Form {
public:
    frmUrDial();
    bool selectGraph = false; // the sheet mode
    QString razd;             // sheet mode: the text before each sheet's number
    int iKolGr = 0;           // sheet mode: the number of sheets

    platform::Frame Frame1;
    platform::ControlArray<platform::CheckBox> Ch1;
    platform::ControlArray<platform::CommandButton> Cmd1;
    platform::ControlArray<platform::CommandButton> Отметить;
    platform::CommandButton OKButton;
    platform::CommandButton CancelButton;
    platform::CheckBox Check1;

    void Form_Load();
    void Cmd1_Click(int index); // 0 "<", 1 ">", -1 lays out without a move
    void Отметить_Click(int index);
    void OKButton_Click();
    void CancelButton_Click();
    int BoxCount() const { return count_; }
    int FirstColumn() const { return first_; }

private:
    platform::CheckBox* AddBox(const QString& caption, const QString& tag, bool ticked);
    void Form_Resize();
    int count_ = 0;
    int first_ = 0;
};

} // namespace dialogs
