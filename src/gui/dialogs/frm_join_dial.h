// The joining window frmJoinDial ("Печатная форма"): one check box per section instance whose printed
// file lies in the folder (the newest numbered copy of it), 15 to a column and two columns shown; OK
// writes JoinFlags and DialogResult true when at least one box is ticked.
#pragma once

#include "controls/fields/button.h"
#include "controls/control_array.h"
#include "controls/form.h"
#include "controls/fields/frame.h"

#include <QStringList>

namespace dialogs {

class frmJoinDial : public platform::Form {
public:
    frmJoinDial();
    QString sdir;      // folder of the printed files
    QString sfl;       // base name of the printed files
    bool isOO = false; // the files were printed for the office suite (named " в Writer" in the message)
    // The extension of the printed files: ".pdf", as the program prints them.
    QString Extension = QStringLiteral(".pdf");

    platform::Frame Frame1;
    platform::ControlArray<platform::CheckBox> Ch1;
    platform::ControlArray<platform::CommandButton> Cmd1;
    platform::ControlArray<platform::CommandButton> Отметить;
    platform::CommandButton OKButton;
    platform::CommandButton CancelButton;

    // The file name of instance v of section i before the newest copy is looked up.
    QString PrintedFileName(int section, int instance) const;
    // The printed file of instance v of section i in a folder: the base name, a blank, the tab caption without "*",
    // then a blank and v when v > 1, and the extension. The print to PDF writes its files under these names.
    static QString PrintedFile(const QString& folder, const QString& baseName, int section, int instance,
                               const QString& extension = QStringLiteral(".pdf"));
    void Form_Load();
    void Cmd1_Click(int index);
    void Отметить_Click(int index);
    void OKButton_Click();
    void CancelButton_Click();
    int BoxCount() const { return count_; }
    // The paths of the ticked boxes, in their order.
    QStringList ChosenFiles() const;

private:
    int count_ = 0;
    int first_ = 0;
    QStringList paths_;
};

} // namespace dialogs
