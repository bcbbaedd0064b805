// Program-wide state of the main editor that its windows share: one struct per concern, each reached
// through one accessor.
#pragma once

#include <QString>
#include <unordered_map>

namespace editor {

// Sets a flag for a scope and gives it its resting value when the scope ends, by whatever way it
// ends (the program's routines set Loading, Busy, nadomne and ybrat so, not back to what they were).
//   const ScopedFlag loading(Flags().Loading, true, false);
template <class T> class ScopedFlag {
public:
    ScopedFlag(T& flag, T during, T after) : flag_(flag), after_(after) { flag_ = during; }
    ~ScopedFlag() { flag_ = after_; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    T& flag_;
    T after_;
};

// Flags the editor's own routines set around the fills they make, so that the field and grid handlers
// can tell the program's writes from the user's.
struct EditorFlags {
    bool Loading = false; // the program itself fills controls
    bool Busy = false;    // the program itself changes the contents or the current cell of grids
    bool NoSave = false;  // the document is modified
    bool tbl = false;     // a grid field was reached through the element model (read by the sheet saving)
};
EditorFlags& Flags();

// Values that a modal dialog takes before it is shown and hands back when it closes.
struct DialogExchange {
    bool DialogResult = false; // true for OK, false for Cancel
    int DialogChoice = 0;      // the purpose of a dialog before its show, a chosen number after it
    QString ChosenValue;       // a classifier list name into the search window, the chosen node text out
    QString ClassifierPrefix;  // code prefix of the classifier search
};
DialogExchange& Dialogs();

// The values that the address dialog exchanges with the field or cell it was opened from.
struct AddressExchange {
    QString AddressSource;                // the address string to edit
    int AddressValueElement = -1;         // ElementId of the hidden field that receives the address string
    int AddressTextElement = -1;          // ElementId of the visible field that receives the readable text
    QString AddressResult;                // the new address string
    QString AddressTextResult;            // its readable, comma-joined form
    bool AddressOkatoOnly = false;        // the dialog edits and returns the OKATO code alone
    bool AddressCodesInText = false;      // the readable form begins with the codes; no field is written
    bool AddressTypePrefix = false;       // the "Иное" command puts type words in front
    bool AddressTypePrefixForced = false; // ... and keeps only the part before them
};
AddressExchange& AddressValues();

// What the tab layout is told by the tab and section commands, and which tab it laid out last.
struct LayoutState {
    int nadomne = 0;            // -1: the layout hides every element it processes
    int ybrat = 0;              // -1: the layout also processes absent instances numbered 2 or more
    QString CurrentTabKey;      // section key of the tab laid out last
    int CurrentTabInstance = 0; // its instance number
};
LayoutState& Layout();

// The "User" folders and values that the main window reads at load and writes back at unload.
struct UserValues {
    QString sOpenPath;    // start folder of the open command
    QString sOpenRisPath; // start folder of the file and picture choosers
    QString sImpPath;
    QString sExpPath;
    QString sTmpPath;     // start folder of the template chooser
    QString sOpenXMLPath; // start folder of the XML file chooser
    QString sTxtLineW;    // line width in millimetres offered by the line-type picture combo
};
UserValues& User();

// The texts that stand in for the control of a field of kind "Расчет", one for each ElementId from 0 to
// 300000; empty until written.
class CalculationStore {
public:
    static constexpr int kLast = 300000;
    static bool Holds(int id) { return id >= 0 && id <= kLast; }
    // The text at an id; empty for an id that was never written or lies outside the store.
    QString Text(int id) const;
    // False (and nothing kept) for an id outside the store.
    bool SetText(int id, const QString& text);
    void Clear() { texts_.clear(); }

private:
    std::unordered_map<int, QString> texts_;
};
CalculationStore& Calculations();

} // namespace editor
