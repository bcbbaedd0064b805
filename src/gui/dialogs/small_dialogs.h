// What the small modal windows (symbol and font pickers, section-instance picker, print selection and
// joining windows, folder and drive pickers) hand back to their callers, and the one way they are shown modally.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace platform {
class Form;
}

namespace dialogs {

// Program-wide values the small windows exchange with their callers.
struct PickerValues {
    QString ChosenSymbol;              // the token of the chosen symbol; "" after a load and without a choice
    int ChosenSymbolIndex = 0;         // the list position of the symbol chosen last
    QString ChosenFont;                // in: the font to preselect ("" for "Times New Roman"); out: the chosen font
    std::vector<bool> SheetPrintFlags; // sheet mode of the print selection: the ticked sheets
    bool PrintEmptySheets = false;     // sheet mode: "Печатать пустые листы" was ticked
    // [instance 0..300][section 0..20]: "1" when the printed file of the instance is to be joined.
    std::array<std::array<QString, 21>, 301> JoinFlags{};
    bool FolderDialogCancelled = false; // the folder browser was cancelled
    QString ChosenDrive;                // in: the drive to preselect; out: the chosen drive
};
PickerValues& Picks();

// Shows a loaded small window modally and returns when it has closed. Tests install their own
// shower, which works the window by program; nullptr puts the modal show back.
using ModalShower = std::function<void(platform::Form& window)>;
void SetModalShower(ModalShower shower);
void ShowModal(platform::Form& window);

} // namespace dialogs
