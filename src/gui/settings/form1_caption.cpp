// The window caption, the snapshot of the XML-export parameters, the path settings of "Настройки" and
// the auto-save interval.
#include "editor/form1.h"

#include "document/document_folders.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "settings/xml_params.h"
#include "startup/program_names.h"

namespace editor {

namespace {

// The field control of a "Настройки" field in its first instance, or null.
platform::Control* SettingsField(Form1& form, const char* key, int part = 0) {
    const int row = НомерЗакладки(QString::fromUtf8(key));
    return row < 0 ? nullptr : form.Элемент(row, part);
}

void SetPathFieldEditable(Form1& form, const char* key, bool editable) {
    if (platform::Control* box = SettingsField(form, key)) box->SetLocked(!editable);
    if (platform::Control* button = SettingsField(form, key, 3)) button->SetEnabled(editable);
}

} // namespace

void Form1::ЗаголовокОкна() {
    SetCaption(settings::WindowCaptionText(TextFile.Text(), Flags().NoSave));
}

void Form1::запомнитьПараметрыXML() {
    auto& p = settings::XmlParameters();
    auto box = [this](const char* key) {
        const platform::Control* c = SettingsField(*this, key);
        return c && c->Value() != 0;
    };
    auto text = [this](const char* key) {
        const platform::Control* c = SettingsField(*this, key);
        return c ? c->Text().trimmed() : QString();
    };
    p.XmlUniqueFileName = box("МПГУИД");
    p.XmlFilePrefix = text("МПXMLПрефикс");
    p.XmlFileDate = text("МПXMLДата");
    p.XmlRecipientCode = settings::RecipientCode(Defs(), text("МПXMLПолучатель"));
    p.XmlSenderCode = text("МПXMLОтправитель");
    p.XmlDateInFileName = box("МПXMLДатаУказ");
}

void Form1::ApplyOnePathSetting(bool moveName) {
    const platform::Control* onePath = SettingsField(*this, "МПВсеФайлыОдинПуть");
    const bool set = !onePath || onePath->Value() != 0;
    platform::Control* planPath = SettingsField(*this, "МППутьПлана");

    SetPathFieldEditable(*this, "МППутьФайлМП", !set);
    SetPathFieldEditable(*this, "МППутьДокументы", !set);
    SetPathFieldEditable(*this, "МППутьXMLПапка", !set);
    SetPathFieldEditable(*this, "МППутьПлана", set);
    SetPathFieldEditable(*this, "МППутьНовыхПланов", set);
    if (!moveName) return;

    // The name box's text named its file by the placement before the change; it names the same file after it.
    const QString app = platform::AppFolder();
    document::FileFolderSettings before = document::FolderSettingsOf(*this);
    before.OneFolder = !set;
    const QString file = document::DocumentFileOfName(TextFile.Text(), before, app);
    if (set) {
        // The document's folder becomes the one folder, and the name is bare there.
        if (planPath)
            planPath->SetText(file.isEmpty() ? document::FolderOfFiles(document::FileKind::Document, before, app)
                                             : startup::TheFileSystem().GetParentFolderName(file));
    }
    // Without the one folder a name is bare in the registers folder only, and carries any other folder.
    if (!file.isEmpty()) TextFile.SetText(NameOfDocumentFile(file));
}

int Form1::СколькоМинут() {
    const auto& d = Defs();
    const int row = d.AutoFileFieldRow >= 0 ? d.AutoFileFieldRow : НомерЗакладки(QStringLiteral("МПАвтоФайл"));
    const platform::Control* field = row < 0 ? nullptr : Элемент(row, 0);
    return field ? settings::MinutesFromText(field->Text()) : 0;
}

} // namespace editor
