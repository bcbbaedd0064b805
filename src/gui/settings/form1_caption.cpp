// The window caption, the snapshot of the XML-export parameters, the path settings of "Настройки" and
// the auto-save interval.
#include "editor/form1.h"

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

// The base name of a document path: the name without folder and without the project extension.
QString DocumentBaseName(const QString& path) {
    platform::FileSystem& fs = startup::TheFileSystem();
    const QString code = startup::Names().ProjectCode;
    QString full = path;
    if (!fs.HasExtension(full, code)) full += QLatin1Char('.') + code;
    return fs.GetBaseName(full);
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
    platform::FileSystem& fs = startup::TheFileSystem();
    const QString registers = fs.BuildPath(platform::AppFolder(), startup::Names().RegistersFolder);
    const platform::Control* onePath = SettingsField(*this, "МПВсеФайлыОдинПуть");
    const bool set = !onePath || onePath->Value() != 0;
    platform::Control* planPath = SettingsField(*this, "МППутьПлана");

    SetPathFieldEditable(*this, "МППутьФайлМП", !set);
    SetPathFieldEditable(*this, "МППутьДокументы", !set);
    SetPathFieldEditable(*this, "МППутьXMLПапка", !set);
    SetPathFieldEditable(*this, "МППутьПлана", set);
    SetPathFieldEditable(*this, "МППутьНовыхПланов", set);
    if (!moveName) return;

    if (set) {
        // The document's folder goes into "МППутьПлана", its bare name stays in the name box.
        QString name = TextFile.Text();
        if (fs.GetParentFolderName(name).isEmpty()) name = fs.BuildPath(registers, name);
        if (planPath) planPath->SetText(fs.GetParentFolderName(name));
        TextFile.SetText(DocumentBaseName(name));
    } else {
        // The folder of "МППутьПлана" comes back before the name, unless it is the registers folder.
        QString folder = planPath ? planPath->Text() : QString();
        if (folder == registers) folder.clear();
        if (!folder.isEmpty()) folder += QLatin1Char('/');
        TextFile.SetText(folder + DocumentBaseName(TextFile.Text()));
    }
}

int Form1::СколькоМинут() {
    const auto& d = Defs();
    const int row = d.AutoFileFieldRow >= 0 ? d.AutoFileFieldRow : НомерЗакладки(QStringLiteral("МПАвтоФайл"));
    const platform::Control* field = row < 0 ? nullptr : Элемент(row, 0);
    return field ? settings::MinutesFromText(field->Text()) : 0;
}

} // namespace editor
