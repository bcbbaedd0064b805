// Which folder holds which kind of file the program writes for a document: the document file itself, its
// printed files and its exported XML. The "Настройки" section decides. With "Сохранять все формируемые файлы
// в одной папке" ("МПВсеФайлыОдинПуть") ticked every kind goes into the one folder "МППутьПлана", or, while
// that field is empty, into the registers folder, where the document's bare name lies. Without the tick each
// kind has its own folder: a document's bare name lies in the registers folder, printed files go into
// "МППутьДокументы", exported XML into "МППутьXMLПапка", an empty field meaning the working folder of the
// kind ("Документы ЗЛТ", "Экспорт"). A relative folder, in a setting or in a name, lies in the program folder,
// whatever folder the program was started in. The protocols are kept where their writer keeps them.
#pragma once

#include <QString>

namespace document {

enum class FileKind { Document, PrintedFile, ExportedXml };

// The "Настройки" fields that place the files, as their controls hold them.
struct FileFolderSettings {
    bool OneFolder = false; // "МПВсеФайлыОдинПуть"
    QString OneFolderPath;  // "МППутьПлана"
    QString DocumentsPath;  // "МППутьДокументы"
    QString XmlPath;        // "МППутьXMLПапка"
};

// The folder of a kind of file, absolute and clean (blanks around a field's text do not count).
QString FolderOfFiles(FileKind kind, const FileFolderSettings& settings, const QString& appFolder);

// The document file that a text of the name box names: the project extension appended unless the text's file
// name has it (in any case); a bare name in the folder of documents, a relative folder in the program folder.
// Empty for an empty text.
QString DocumentFileOfName(const QString& name, const FileFolderSettings& settings, const QString& appFolder);

// The name box's text for a document file, always one that leads back to that very file: its base name alone
// when that bare name does, else its folder and base name when they do, else the whole path with the extension
// as it is written.
QString DocumentNameOfFile(const QString& path, const FileFolderSettings& settings, const QString& appFolder);

// The recent-files entry of a name box's text: with the one folder ticked and named, a bare name gets that
// folder before it, so that the entry names the same file whatever document is open when it is chosen
// (an entry is read as a name without the tick).
QString RecentEntryOfName(const QString& name, const FileFolderSettings& settings);

} // namespace document
