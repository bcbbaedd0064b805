// The browse buttons, the attached-file and picture choosers, the copy-from check, the declarant kind and
// the hidden folder lists of the second editor window.
#include "dialogs/folder_pickers.h"
#include "editor/editor_state.h"
#include "platform/prompter.h"
#include "settings/browse_buttons.h"
#include "settings/choosers.h"
#include "settings/template_chooser.h"
#include "subdoc/frm_md_multi.h"
#include "subdoc/subdoc_sidefiles.h"
#include "subdoc/subdoc_sidefiles_port.h"

namespace subdoc {

namespace {

// The window as the shared choosers see it.
class ChooserPort : public settings::ChooserWindow {
public:
    // Holds a reference to the window, so a port must not outlive the window it wraps.
    explicit ChooserPort(frmMDMulti& f) : f_(f) {}
    void ShowStatus(const QString& text) override { f_.Status(text); }
    // A negative id or a missing control gives an empty text.
    QString FieldText(int elementId) override {
        const platform::Control* field = elementId >= 0 ? f_.Элемент(elementId, 0) : nullptr;
        return field ? field->Text() : QString();
    }
    // The row is the field part of the id, e.g. 2005 gives row 5. A negative id or a row past the
    // field count gives an empty key instead of indexing sIM.
    QString FieldKey(int elementId) override {
        const int row = elementId % 1000;
        return elementId >= 0 && row < f_.DefsM.FieldCount() ? f_.sIM[row] : QString();
    }

private:
    frmMDMulti& f_;
};

// A missing control is skipped silently, so the choosers below never fail on an unplaced field.
void Write(frmMDMulti& f, int elementId, const QString& text) {
    if (platform::Control* field = f.Элемент(elementId, 0)) field->SetText(text);
}

// When one of these named controls has focus, CopyFrom uses FGIndexM instead of the control's own
// element.
bool IsCellEditor(const platform::Control* c) {
    static const QStringList names{"CmU2", "ICm1", "txtEdit", "CmT"};
    return c && names.contains(c->Name);
}

// Keys in imlToolbarIcons; ShowDeclarantKind adds each picture the first time it is needed and
// reuses it after that.
const QString kPersonPicture = QStringLiteral("keyDeclarantPerson");
const QString kOrganisationPicture = QStringLiteral("keyDeclarantOrganisation");

} // namespace

void frmMDMulti::Cmd_Click(int elementId) {
    const int row = elementId % 1000;
    // A negative id or a row past the definitions has no field, so the click does nothing.
    if (elementId < 0 || row >= DefsM.FieldCount()) return;
    ChooserPort window(*this);
    const QString current = window.FieldText(elementId);
    // The flag is reset before any chooser runs, so the Folder case reads the result of this click
    // only.
    dialogs::Picks().FolderDialogCancelled = false;
    switch (BrowseActionFor(sEM[row], redM[row])) {
    case BrowseAction::Image:
        InsertImage(elementId);
        break;
    case BrowseAction::AttachedFile:
        ChooseAttachedFile(elementId);
        break;
    case BrowseAction::Folder: {
        const QString chosen = settings::ChooseFolder(window, current, true, elementId);
        // A cancelled folder dialog writes back the text the field already had.
        Write(*this, elementId, dialogs::Picks().FolderDialogCancelled ? current : chosen);
        break;
    }
    case BrowseAction::Template: {
        const int section = НомерРаздела(sRM[row]);
        const std::vector<bool>& locks = DefsM.SectionTemplateLock;
        // A section that is not found, or whose index lies past the lock list, counts as unlocked.
        const bool locked = section >= 0 && static_cast<size_t>(section) < locks.size() && locks[section];
        if (TemplateLocked(locked, sIM[row], sRM[row])) return;
        if (const std::optional<QString> chosen = settings::ChooseTemplateFile(window, current, &SameFolder))
            Write(*this, elementId, *chosen);
        break;
    }
    case BrowseAction::Composite: {
        // The combo is removed first, so the nested editing below starts from a plain field.
        УбратьКомбо();
        const platform::Tab* tab = TS1.SelectedItem();
        // With no tab selected, instance 1 is used.
        const int instance = tab ? TabInstance(tab->Caption()) : 1;
        SubdocExchange& x = Exchange();
        x.FragmentElement = elementId;
        x.SummaryElement = -1;
        // Only rows after this one are searched, and the first row whose idCSM equals this field's
        // key becomes the summary. When no row matches, nothing is edited.
        for (int v = row + 1; v < static_cast<int>(idCSM.size()); ++v) {
            if (idCSM[v] != sIM[row]) continue;
            x.SummaryElement = ElementOf(instance, v);
            Редактирование(false);
            break;
        }
        // The exchange is reset after the nested edit returns, so no later command sees a stale
        // fragment or summary.
        x.FragmentElement = -1;
        x.SummaryElement = -1;
        break;
    }
    case BrowseAction::Font:
        // The picker starts from the field's current text and writes its choice back only when
        // DialogResult is set.
        dialogs::Picks().ChosenFont = current;
        settings::ShowFontPicker();
        if (editor::Dialogs().DialogResult) Write(*this, elementId, dialogs::Picks().ChosenFont);
        break;
    case BrowseAction::Colour:
        if (const std::optional<long> colour = platform::ShowColor())
            Write(*this, elementId, QString::number(*colour));
        else
            Status(QStringLiteral("Цвет не был выбран."));
        break;
    case BrowseAction::None:
        break;
    }
}

void frmMDMulti::ChooseAttachedFile(int elementId) {
    ChooserPort window(*this);
    // When the window has no "МППутьXMLПапка" field, the chooser gets an empty setting.
    const int settingRow = НомерЗакладки(QStringLiteral("МППутьXMLПапка"));
    const QString setting = settingRow >= 0 ? window.FieldText(settingRow) : QString();
    if (const std::optional<QString> chosen = ChooseAttachedFileValue(window, window.FieldText(elementId), setting))
        Write(*this, elementId, *chosen);
}

void frmMDMulti::InsertImage(int elementId) {
    ChooserPort window(*this);
    if (const std::optional<QString> chosen = InsertImageValue(window, window.FieldText(elementId)))
        Write(*this, elementId, *chosen);
}

void frmMDMulti::ClearTextList() {
    TextList.clear();
}

void frmMDMulti::CopyFrom(bool) {
    const platform::Control* focused = ActiveControl();
    // The message depends only on the sign of the element; a negative element also gets the
    // exclamation icon.
    const int element = IsCellEditor(focused) ? FGIndexM : ЭлементНомер(focused);
    platform::MsgBox(CopyFromMessage(element), element < 0 ? platform::vbExclamation : platform::vbInformation);
}

void frmMDMulti::ShowDeclarantKind(bool person) {
    // Menu item 0 stands for a person and item 1 for an organisation, so exactly one of them is
    // checked.
    if (platform::Menu* item = ОПФ1.at(0)) item->SetChecked(person);
    if (platform::Menu* item = ОПФ1.at(1)) item->SetChecked(!person);
    const QString key = person ? kPersonPicture : kOrganisationPicture;
    const platform::ListImage* picture = imlToolbarIcons.Item(key);
    // The picture is painted and added only when the list does not hold it yet.
    if (!picture) picture = imlToolbarIcons.Add(-1, key, DeclarantPicture(person));
    platform::ToolbarButton* button = Toolbar1.Buttons().Item(QStringLiteral("keyDeclarant"));
    // The image changes only when both the button and the picture exist; the tooltip needs only
    // the button.
    if (button && picture) button->SetImage(picture->Index);
    if (button)
        button->SetToolTipText(QStringLiteral("Вид заявителя: ") +
                               (person ? kDeclarantPerson : kDeclarantOrganisation));
}

void frmMDMulti::ОПФ1_Click(int index) {
    // Index 0 is the person kind; after the toolbar is updated, the current tab is laid out again.
    ShowDeclarantKind(index == 0);
    QString key = CurrentTabKey;
    int instance = CurrentTabInstance;
    LayoutTab(key, instance);
}

void frmMDMulti::MoveUp() {
    FolderLists.MoveUp();
}

std::optional<QString> frmMDMulti::LastPathPart(const QString& path) {
    return subdoc::LastPathPart(path);
}

} // namespace subdoc
