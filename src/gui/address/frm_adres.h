// The address dialog frmAdres: edits one address (an AddressString of seventeen parts) in a modal
// window whose level lists (region, district, city, locality, street) are filled from the KLADR
// classifier; the postal index, OKATO and KLADR codes follow the choice and the typed house. Without
// a classifier the caption says so and every field takes typed text.
//
// The caller sets the address exchange values (editor::AddressValues()), DialogChoice (the mode:
// 0 for an address field, 1 and 2 with an OKTMO field) and isOwner, then shows the dialog. OK builds
// AddressResult and AddressTextResult and, when the main editor opened it, writes them into that
// editor's two fields; Cancel and Esc leave everything as it was. The dialog stays open when the user
// switches to another window; a choice at a level clears the levels below it; a hand-typed address
// survives moving through the fields.
//
// The event routines are public so that tests drive them as the views do.
#pragma once

#include "address/kladr.h"
#include "controls/fields/button.h"
#include "controls/fields/combobox.h"
#include "controls/form.h"
#include "controls/fields/frame.h"
#include "controls/fields/label.h"
#include "controls/fields/textbox.h"

#include <array>
#include <vector>

namespace editor {
class Form1;
}

namespace address {

class frmAdres : public platform::Form {
public:
    static constexpr int kLevels = 11;
    frmAdres();
    ~frmAdres() override;

    // ---- controls ----
    platform::Frame Frame1;
    std::array<platform::Label, 19> Labels; // the captions left of the fields
    platform::TextBox Index1;
    std::array<platform::ComboBox, kLevels> Com;
    platform::TextBox Other{QStringLiteral("Other"), true};
    platform::TextBox Note{QStringLiteral("Note"), true};
    platform::TextBox Txt1, Txt2, txt3;
    platform::TextBox Name_Cons{QStringLiteral("Name_Cons"), true};
    platform::Label Label2;
    platform::CommandButton clear, PasteOther, Command1, Command2;

    // ---- state ----
    QString isOwner;                     // caption of the window that opened the dialog
    editor::Form1* MainEditor = nullptr; // the main editor whose fields OK writes (default: the main window)
    KladrStore BDB;
    bool DatabaseOpen = false;
    int Mode = 0; // DialogChoice at load
    CodeParts Parts;
    QString LastLookupKey;
    // Per level 0..6 the rows of its list as the last fill left them.
    std::array<std::vector<KladrRow>, 7> LevelRows;
    // The path the classifier was looked for at (the settings field's value when it names one).
    QString KladrPath;

    // ---- window (frm_adres.cpp) ----
    void Form_Load();
    void Form_Unload(int& Cancel);
    void SpreadIncoming(const QString& incoming);
    void clear_Click();
    void Command2_Click();
    // Unloads the dialog without touching DialogResult (Esc).
    void CloseByEsc();
    bool Closed() const { return closed_; }
    static constexpr const char* kCaption = "Адрес";
    static constexpr const char* kCaptionNoClassifier = "Адрес (классификатор не найден)";
    static constexpr const char* kCaptionClassifierInUse = "Адрес (классификатор занят другой программой)";
    static constexpr const char* kCaptionClassifierUnreadable = "Адрес (классификатор не удается прочитать)";

    // ---- level lists (frm_adres_lists.cpp) ----
    void ZapCombo(int level, const LevelQuery& query);
    void Autozap(int level);
    void RefreshLevelList(int level);
    void Com_GotFocus(int level);
    void Com_Change(int level);
    void Com_Click(int level);
    void Com_KeyDown(int level, int& KeyCode);
    void Com_KeyPress(int level, int& KeyAscii);
    // Leaving a level list: sets its code part (and clears the levels below a new choice), then looks
    // the index and codes up.
    void Com_Validate(int level);

    // ---- lookups and result (frm_adres_result.cpp) ----
    void ZapIndex();
    void PasteOther_Click();
    void Command1_Click();
    // The layout with or without the house note.
    void ApplyHouseNoteLayout();

private:
    void BuildControls();
    void PlaceField(int labelIndex, const QString& caption, platform::Control& field, int left, int top, int width,
                    int height);
    void SetTextQuiet(platform::ComboBox& combo, const QString& text);
    void ClearBelow(int level);
    QString SettingsFieldText(const QString& key) const;
    // After an import from the dialog: the setting names the new store, and the user is told so.
    void UseImportedStore(const QString& store);
    // The setting names a source that is not there, and the program's store is used instead: the status bar of the
    // main editor says so, once for each such setting.
    void TellMissingSource(const QString& opened);
    // Tells why the store refused to be read, as it is told when the store is opened: in use with the information
    // icon, any other failure with the exclamation icon.
    void TellStoreRefusal(const platform::DbError& error, const QString& path);
    // A lookup that the open store could not answer: its refusal is told, each distinct one once while the dialog is
    // open; the dialog goes on with the classifier.
    void TellLookupRefusal();
    editor::Form1* Editor() const;
    bool closed_ = false;
    QStringList lookupRefusalsTold_;
    bool autozapping_ = false;
    // The text each level list had when it was last left (or when the dialog loaded).
    std::array<QString, kLevels> leftText_;
};

// What the dialog has told in this run of the program, so that it is told once: the setting whose missing source
// the status bar reported.
struct AddressNotes {
    QString MissingSourceTold;
};
AddressNotes& Notes();

// Shows the dialog modally with the exchange values as they stand; returns when it has closed.
void ShowAddressDialog(const QString& owner, editor::Form1* mainEditor);

} // namespace address
