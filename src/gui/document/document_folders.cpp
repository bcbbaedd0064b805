#include "document/document_folders.h"

#include "editor/form1.h"
#include "platform/app.h"

#include <QDir>
#include <QFileInfo>

namespace document {

namespace {

QString FieldText(editor::Form1& form, const char* key) {
    const platform::Control* field = form.FirstInstanceField(key);
    return field ? field->Text() : QString();
}

} // namespace

FileFolderSettings FolderSettingsOf(editor::Form1& form) {
    FileFolderSettings settings;
    settings.OneFolder = form.FieldTicked("МПВсеФайлыОдинПуть");
    settings.OneFolderPath = FieldText(form, "МППутьПлана");
    settings.DocumentsPath = FieldText(form, "МППутьДокументы");
    settings.XmlPath = FieldText(form, "МППутьXMLПапка");
    return settings;
}

QString FolderOf(editor::Form1& form, FileKind kind) {
    return FolderOfFiles(kind, FolderSettingsOf(form), platform::AppFolder());
}

QString AttachedFilePath(editor::Form1& form, const QString& name) {
    QString path = name.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || !QDir::isRelativePath(path)) return path;
    const QString document = form.DocumentPathOfName(form.TextFile.Text());
    const QString folder = document.isEmpty() ? FolderOf(form, FileKind::Document) : QFileInfo(document).absolutePath();
    const QString beside = QDir::cleanPath(folder + QLatin1Char('/') + path);
    if (path.contains(QLatin1Char('/'))) return beside;
    // A bare name is a picture of the picture folder, where the program copies the pictures it names so; a
    // file of that name beside the document is taken when the picture folder has none.
    const QString picture = platform::AppFolder() + QStringLiteral("/Растры/") + path;
    return !QFileInfo::exists(picture) && QFileInfo::exists(beside) ? beside : picture;
}

} // namespace document
