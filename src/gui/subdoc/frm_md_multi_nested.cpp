// Nested editing: the second editor opens a further second editor for a composite field or a grid row
// of its own, or the address dialog for an address field, and hands itself over as the opener.
#include "address/frm_adres.h"
#include "platform/prompter.h"
#include "platform/runtime.h"
#include "startup/text_routines.h"
#include "subdoc/frm_md_multi.h"

namespace subdoc {

namespace {

// Function-local static so every nested window shares one shower. It stays empty until
// SetSubEditorShower is called, and ShowNested then falls back to a modal window.Show(true).
SubEditorShower& Shower() {
    static SubEditorShower shower;
    return shower;
}

// The default calls address::ShowAddressDialog with the owner caption and no parent form.
// SetSubdocAddressShower can replace it but never leaves it empty.
AddressShower& AddressDialog() {
    static AddressShower shower = [](const QString& owner) { address::ShowAddressDialog(owner, nullptr); };
    return shower;
}

QString Collapsed(QString text) {
    return startup::CollapseSpaces(text);
}

// A null control counts as a cell editor, so the grid FGIndexM is taken as current. Otherwise only
// a control with one of these four names counts.
bool IsCellEditor(const platform::Control* c) {
    if (!c) return true; // no focus known: the grid whose cell was entered last
    static const QStringList names{"CmU2", "ICm1", "txtEdit", "CmT"};
    return names.contains(c->Name);
}

const QString kNoEditor = QStringLiteral("Извините, но для данного показателя редактирование не предусмотрено.");

} // namespace

// Passing an empty shower brings back the modal window.Show(true) path in ShowNested.
void SetSubEditorShower(SubEditorShower shower) {
    Shower() = std::move(shower);
}

// An empty shower restores the default lambda, so AddressDialog() can be called in Редактирование
// without a check.
void SetSubdocAddressShower(AddressShower shower) {
    AddressDialog() =
        shower ? std::move(shower) : [](const QString& owner) { address::ShowAddressDialog(owner, nullptr); };
}

// DialogResult is reset before showing, so a nested window closed without saving reports false.
// СохранитьСпросить sets it true only after a successful save into the opener. A window still
// loaded after the shower returns is unloaded here.
bool ShowNested(frmMDMulti& window, platform::Form& opener) {
    window.Opener = &opener;
    editor::Dialogs().DialogResult = false;
    if (Shower()) {
        Shower()(window);
    } else {
        window.Show(true);
    }
    if (window.IsLoaded()) window.Unload();
    return editor::Dialogs().DialogResult;
}

void frmMDMulti::Редактирование(bool copy) {
    // 1. The current grid: the one whose cell editor has the focus.
    const int gridId = IsCellEditor(ActiveControl()) ? FGIndexM : -1;
    const SubdocExchange& x = Exchange();
    const int fragment = x.FragmentElement;
    const int summary = x.SummaryElement;
    const QString tabCaption = TS1.SelectedItem() ? TS1.SelectedItem()->Caption() : QString();
    // Element ids carry the instance in the thousands: fragment 2005 gives field row fr = 5.
    const int fr = fragment < 0 ? -1 : fragment % 1000;

    // 2. A composite or an address field.
    if (summary >= 0 && fragment >= 0 && fr < DefsM.FieldCount() && sEM[fr] == QStringLiteral("Исправить")) {
        // Both ids go to the dialog through editor::AddressValues(): the fragment element holds
        // the value and the summary element holds the readable text.
        if (idCSM[fr] == QStringLiteral("Адрес")) {
            editor::AddressExchange& a = editor::AddressValues();
            a.AddressValueElement = fragment;
            a.AddressTextElement = summary;
            const platform::Control* value = Элемент(fragment, 0);
            a.AddressSource = LocationText(value ? value->Text() : QString());
            // Reset so that a dialog closed without confirming leaves both fields untouched.
            editor::Dialogs().DialogResult = false;
            editor::Dialogs().DialogChoice = 0;
            AddressDialog()(Collapsed(Caption()));
            if (editor::Dialogs().DialogResult) {
                if (platform::Control* c = Элемент(a.AddressValueElement, 0)) c->SetText(a.AddressResult);
                // The text result loses outer spaces and one trailing comma, for example "A, B,"
                // becomes "A, B".
                a.AddressTextResult = a.AddressTextResult.trimmed();
                if (a.AddressTextResult.endsWith(QLatin1Char(','))) a.AddressTextResult.chop(1);
                if (platform::Control* c = Элемент(a.AddressTextElement, 0)) c->SetText(a.AddressTextResult);
            }
            return;
        }
        // rowMain -1 marks a field edit rather than a grid row. qMain and kMain carry the value
        // and text element ids, and the filter comes from the field's own definition.
        frmMDMulti window;
        window.sRVers = idCSM[fr];
        window.formname = Collapsed(tabCaption + QStringLiteral(" - ") + sCM[fr]);
        window.qMain = fragment;
        window.kMain = summary;
        window.rejim = 0;
        window.rowMain = -1;
        window.filtrDoc = sFiltrM[fr];
        window.isOwner = Collapsed(Caption());
        window.itsCopy = copy;
        // The combos are removed only when the nested window reports a save.
        if (ShowNested(window, *this)) УбратьКомбо();
        return;
    }

    // 3. A grid row with a composite value.
    const int q = gridId < 0 ? -1 : gridId % 1000;
    // An element that is not a FlexGrid gives null and ends with the message.
    auto* grid = q < 0 ? nullptr : dynamic_cast<platform::FlexGrid*>(Элемент(gridId, 0));
    if (!grid || q >= DefsM.FieldCount()) {
        platform::MsgBox(kNoEditor, platform::vbInformation);
        return;
    }
    const QString table = sIM[q];
    // An unknown table starts the scan at column definition 0.
    const int first = НомерНачальныйТаблицы(table).value_or(0);
    int print = -1;
    for (int i = first; i < DefsM.ColumnCount() && sRtM[i] == table; ++i) {
        // Prefixing "0" makes an empty or non-numeric ICmm read as 0 instead of failing.
        if (platform::Val(QStringLiteral("0") + ICmm[i]) == 20) {
            print = i;
            break;
        }
    }
    bool xmlColumn = false;
    if (print >= 0) {
        const QString key = sItM[print];
        for (int i = first; i < DefsM.ColumnCount() && sRtM[i] == table; ++i) {
            const QString& list = idCSTM[i];
            // The table counts only if some column's list equals the key, or contains it with a
            // space before or after it.
            if (list == key || list.contains(key + QLatin1Char(' ')) || list.contains(QLatin1Char(' ') + key)) {
                xmlColumn = true;
                break;
            }
        }
    }
    if (!xmlColumn) {
        platform::MsgBox(kNoEditor, platform::vbInformation);
        return;
    }
    frmMDMulti window;
    window.sRVers = idCSTM[print];
    // Example: tab "T", field "F", row 3, column "C" gives "T - F - строка 3 - C", with runs of
    // spaces collapsed.
    window.formname = Collapsed(tabCaption + QStringLiteral(" - ") + sCM[q] + QStringLiteral(" - строка ") +
                                QString::number(grid->Row()) + QStringLiteral(" - ") + sCtM[print]);
    window.qMain = q;
    window.kMain = gridId;
    window.rejim = 0;
    window.rowMain = grid->Row();
    window.isOwner = Collapsed(Caption());
    window.itsCopy = copy;
    // The filter is inherited from this window, unlike the field path, which uses the field's own
    // filter.
    window.filtrDoc = filtrDoc;
    ShowNested(window, *this);
    // Unlike the field path, the combos are removed whatever the nested window returned.
    УбратьКомбо();
}

} // namespace subdoc
