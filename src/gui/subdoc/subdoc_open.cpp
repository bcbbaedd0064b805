// Opening the value of a second editor from its owner: the window emptied, the print-only fields taken
// from the owner, the stored value read safely into the fields and grids of every instance, the tabs
// laid out; the classifier lists and the address text of the window; the reload command.
#include "editor/lookups.h"
#include "platform/prompter.h"
#include "settings/setting_keys.h"
#include "startup/text_routines.h"
#include "subdoc/frm_md_multi.h"
#include "subdoc/subdoc_fragment.h"
#include "subdoc/subdoc_open_read.h"
#include "subdoc/subdoc_text.h"
#include "subdoc/subdoc_text_lists.h"

namespace subdoc {

namespace {

// Marks a print-only field; the rest of its key names a field or column of the owner.
const QString kNotXml = QStringLiteral("NotXML_");

} // namespace

SubdocModel frmMDMulti::FragmentModel() {
    SubdocModel m;
    const int fields = DefsM.FieldCount();
    // Rows that an array lacks read as empty text, so arrays shorter than the counts are never
    // overrun.
    auto at = [](const std::vector<QString>& v, int i) { return i < static_cast<int>(v.size()) ? v[i] : QString(); };
    for (int i = 0; i < fields; ++i) {
        FieldDef f;
        f.section = at(sRM, i);
        f.key = at(sIM, i);
        f.label = at(sCM, i);
        f.kind = at(sEM, i);
        f.mode = at(redM, i);
        f.required = at(sXMLOM, i);
        f.lengthRule = at(kolSimvM, i);
        f.list = at(idCSM, i);
        f.cadKind = at(sFCadNM, i);
        f.numberFormat = at(sOkrM, i);
        m.fields.push_back(f);
    }
    for (int k = 0; k < DefsM.ColumnCount(); ++k) {
        ColumnDef c;
        c.table = at(sRtM, k);
        c.key = at(sItM, k);
        c.caption = at(sCtM, k);
        c.editorKind = at(ICmm, k);
        c.maxLength = at(kolSimvTM, k);
        c.list = at(idCSTM, k);
        c.required = at(sXMLOTM, k);
        c.cadKind = at(sFCadNTM, k);
        m.columns.push_back(c);
    }
    const size_t classifiers = static_cast<size_t>(std::max(0, DefsM.ClassifierCount()));
    // The spans view the window's own vectors and are capped at the classifier count. They are
    // valid only while those vectors are not resized.
    auto span = [classifiers](const std::vector<QString>& v) {
        return std::span<const QString>(v.data(), std::min(classifiers, v.size()));
    };
    m.classifiers = {span(sIdSprM), span(sKodXMLM), span(sTSprM), span(sKTM)};
    // Only the first section is described, and the instance callbacks ask about section 0.
    m.sectionKey = DefsM.SectionKeys.empty() ? QString() : DefsM.SectionKeys.front();
    m.sectionCaption = DefsM.SectionCaptions.empty() ? QString() : DefsM.SectionCaptions.front();
    m.sectionMultiple = !DefsM.SectionMultiple.empty() && DefsM.SectionMultiple.front();
    m.instanceCount = [this] { return InstancesM.Count(0); };
    m.instancePresent = [this](int e) { return InstancesM.Present(e, 0); };
    m.control = [this](int id) { return Элемент(id, 0); };
    return m;
}

void frmMDMulti::ResetForm() {
    for (int k = 1; k <= 10; ++k) {
        Text[k].UnloadAll();
        TextM[k].UnloadAll();
        Label[k].UnloadAll();
        LabelH[k].UnloadAll();
        FG[k].UnloadAll();
        Line[k].UnloadAll();
        Cm[k].UnloadAll();
        DT[k].UnloadAll();
        Ch[k].UnloadAll();
        Cmd[k].UnloadAll();
        // After the unload, each grid template is set back to 2 rows and 1 column.
        FG[k].Template().SetRows(2);
        FG[k].Template().SetCols(1);
    }
    CmT.UnloadAll();
    CmT.Template().SetVisible(false);
    CmT.Template().Clear();
    InstancesM.Reset(DefsM);
    УбратьКомбо();
    HideBrowseButtons();
    TS1.Clear();
    // One tab is made per section caption. Its tag is the matching section key, or empty when
    // there are fewer keys than captions.
    for (size_t s = 0; s < DefsM.SectionCaptions.size(); ++s) {
        if (platform::Tab* tab = TS1.Add(-1, QString(), DefsM.SectionCaptions[s]))
            tab->Tag = s < DefsM.SectionKeys.size() ? DefsM.SectionKeys[s] : QString();
    }
}

QString frmMDMulti::StoredOwnerText() const {
    // A rowMain of -1 means the value sits in the owner's field qMain, taken from the main form or
    // else from the owner window. Otherwise it sits in the last column of owner grid row rowMain,
    // and a row outside 1 to Rows - 1 gives empty text.
    if (rowMain == -1) {
        platform::Control* c =
            OwnerMain ? OwnerMain->Элемент(qMain, 0) : (OwnerWindow ? OwnerWindow->Элемент(qMain, 0) : nullptr);
        return c ? c->Text() : QString();
    }
    if (!OwnerGrid || rowMain < 1 || rowMain >= OwnerGrid->Rows()) return {};
    return OwnerGrid->TextMatrix(rowMain, OwnerGrid->Cols() - 1);
}

void frmMDMulti::LoadFromOwner() {
    Status(QStringLiteral("Открытие"));
    BusyM = true;
    ResetForm();
    StoredValueUnread = false;
    bool failed = false;
    // Starts as itsCopy and ends up in NoSaveM.
    bool modified = itsCopy;

    // The stored value, read before any control is made so that every instance it holds gets its tab.
    QString stored = StoredOwnerText();
    const QString section = DefsM.SectionKeys.empty() ? QString() : DefsM.SectionKeys.front();
    // An empty declarant value falls back to the saved setting. If the setting has text, the
    // window counts as modified; if not, ShowDeclarantKind is called with true.
    if (section == QStringLiteral("Declarant") && stored.trimmed().isEmpty()) {
        stored = settings::SettingKey(QStringLiteral("Settings"), QStringLiteral("МПЗаявительСведXML")).Read();
        if (!stored.trimmed().isEmpty())
            modified = true;
        else
            ShowDeclarantKind(true);
    }
    platform::XmlDocument document;
    const FragmentLoad load = LoadFragment(stored, document);
    SubdocModel model = FragmentModel();
    if (load == FragmentLoad::Loaded) {
        const int instances = InstancesInFragment(model, document);
        for (int e = 1; e <= instances; ++e) InstancesM.SetPresent(e, 0, true);
        // Instances are marked present before BuildControls so that their controls get made; the
        // count is set only when there is more than one.
        if (instances > 1) InstancesM.SetCount(0, instances);
    }
    BuildControls(false, 0);

    // Print-only fields from the owner.
    if (OwnerGrid || rowMain == -1) {
        const editor::Definitions* od = OwnerMain ? &editor::Defs() : (OwnerWindow ? &OwnerWindow->DefsM : nullptr);
        for (int r = 0; r < DefsM.FieldCount(); ++r) {
            // od is non-null only when the main form or an owner window exists, so the source
            // lookups below always have an owner.
            if (!sIM[r].startsWith(kNotXml) || !od) continue;
            const QString mirror = sIM[r].mid(kNotXml.size());
            platform::Control* field = Элемент(r, 0);
            if (!field) continue;
            if (rowMain == -1) {
                if (kMain < 0) continue;
                platform::Control* source = OwnerMain ? OwnerMain->Элемент(kMain, 0) : OwnerWindow->Элемент(kMain, 0);
                if (source) field->SetText(source->Text());
            } else {
                // kMain % 1000 is the owner's table field row, and the rest of the key is looked
                // up as a column of that table. For example, "NotXML_Name" looks for "Name"; a
                // column number of 0 means not found and is skipped.
                const int row = kMain % 1000;
                const QString table = row >= 0 && row < od->FieldCount() ? od->sI[row] : QString();
                const int column =
                    OwnerMain ? editor::НомерГрафы(table, mirror) : OwnerWindow->НомерГрафы(table, mirror);
                if (column > 0 && rowMain >= 1 && rowMain < OwnerGrid->Rows() && column < OwnerGrid->Cols())
                    field->SetText(OwnerGrid->TextMatrix(rowMain, column));
            }
        }
    }

    if (load == FragmentLoad::Loaded) {
        if (section == QStringLiteral("Declarant")) {
            ShowDeclarantKind(DeclarantIsPerson(document));
        }
        const ReadResult read = ReadFragment(model, document);
        // Set when any element of the value was left unread, and read.unreadElements also goes
        // into the warning.
        StoredValueUnread = !read.unreadElements.isEmpty();
        const QString warning = ReadWarningMessage(read);
        if (!warning.isEmpty()) platform::MsgBox(warning, platform::vbExclamation);
    } else if (load != FragmentLoad::Empty) {
        // Nothing of the value is read; the owner keeps it until a save replaces it after a question.
        StoredValueUnread = true;
        failed = true;
        platform::MsgBox(FragmentLoadMessage(load), platform::vbExclamation);
        Status(QStringLiteral("При открытии возникли ошибки."));
        BusyM = false;
    }

    // Final steps.
    nadomneM = true;
    for (int i = 1; i <= TS1.Count(); ++i) {
        if (platform::Tab* tab = TS1.Item(i)) {
            QString key = tab->Tag;
            // Unlike CurrentGridWidth, a caption without digits is passed here as instance 0.
            int instance = static_cast<int>(startup::DigitsValue(tab->Caption()));
            LayoutTab(key, instance);
        }
    }
    nadomneM = false;
    RenumberAllGrids();
    // Selecting the first tab offers no section: the load's own tab change does that once.
    const bool offer = bezvoprM;
    // bezvoprM is forced true only while the first tab is selected, and then restored.
    bezvoprM = true;
    if (platform::Tab* first = TS1.Item(1)) TS1.SetSelectedItem(first);
    bezvoprM = offer;
    bool keepWidths = false;
    if (editor::Form1* main = editor::MainForm()) {
        const int row = editor::НомерЗакладки(QStringLiteral("МПШиринаГраф"));
        if (row >= 0)
            if (platform::Control* c = main->Элемент(row, 0)) keepWidths = c->Value() != 0;
    }
    // The reset to the starting percentages happens here only when the main form's width box is
    // off or missing.
    if (!keepWidths) FitColumnWidths(-1, true, false);
    NoSaveM = modified;
    ЗаголовокОкна();
    Status(failed ? QStringLiteral("Открыто с ошибками: сведения не прочитаны.") : QStringLiteral("Открыто."));
    BusyM = false;
}

void frmMDMulti::ReloadCommand() {
    УбратьКомбо();
    const QVariant answer = СохранитьСпросить();
    // Only a Cancel answer stops the reload; an invalid answer or any other answer reloads.
    if (answer.isValid() && answer.toInt() == platform::vbCancel) return;
    LoadFromOwner();
}

void frmMDMulti::ЗаполнитьСправочник(platform::ComboBox& combo, const QString& listName) {
    combo.Clear();
    QString prefix = filtrDoc;
    const int row = editor::НомерЗакладки(QStringLiteral("МПФильтр"));
    // The filtrDoc prefix applies only when the main form's "МПФильтр" field has the value 1, or
    // when no such field row exists. If the row exists but the main form does not, the prefix is
    // empty.
    if (row != -1) {
        platform::Control* c = editor::MainForm() ? editor::MainForm()->Элемент(row, 0) : nullptr;
        prefix = c && c->Value() == 1 ? filtrDoc : QString();
    }
    // A model is built only to get at the classifier spans for the list.
    const SubdocModel model = FragmentModel();
    for (const QString& item : ClassifierItems(model.classifiers, listName, prefix)) combo.AddItem(item);
}

QString frmMDMulti::LocationText(const QString& text) {
    return subdoc::LocationText(text);
}

} // namespace subdoc
