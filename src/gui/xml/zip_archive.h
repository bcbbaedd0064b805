// The ZIP archive of the electronic document: the XML file at the archive's root and every attached file
// (the table "Вложить файлы в ZIP-архив" and the image columns of the present instances) in the folder
// "XMLВложПапка" (default "Images"), their signature files (name + ".sig") beside them when
// "XMLПодписьВключать" is ticked and each signs its file's very bytes; written to "XMLПапкаДляАрхива"
// (default "Архив" in the program folder). A missing attached file, or two different files of one name,
// is an error in the archive's protocol and no archive is written; a file is taken only when it exists
// as a regular file.
#pragma once

#include "startup/protocol.h"

#include <QString>
#include <QStringList>

namespace editor {
class Form1;
class OutputReading;
} // namespace editor

namespace xml {

struct ZipEntry {
    QString Source; // the file on disk
    QString Name;   // its path in the archive
};

// Writes the entries into a new archive through a temporary file and a rename; false (and no file)
// when a source cannot be read or the archive cannot be written.
bool WriteZip(const QString& archivePath, const std::vector<ZipEntry>& entries, QString* error);

// Whether a file is the signature beside another file: its name is that file's name + ".sig".
bool IsSignatureOfAFile(const QString& path);

// The names of the entries of an archive, in their order; empty when it cannot be read.
QStringList ZipEntryNames(const QString& archivePath);

// For tests: the archive is written as on a machine whose program folder lacks the ZIP module.
void SimulateZipModuleMissing(bool missing);

// A file the document names for the archive (a cell of the attachment table or of a file-name column of
// a present instance), read against the folder of the document's file when relative (whatever the name box
// shows of it: document::AttachedFilePath); a folder named in a cell
// stands for the regular files in it, in name order. A signature the program keeps beside a file
// (name + ".sig") is no attachment: it goes into the archive only as the signature of its file. The
// files in the folders of such a folder, at any depth, are no attachments either: with inSubFolders
// they are listed there, in path order, so that the archive and the signing can name them.
struct AttachedFile {
    QString Path;  // the file on disk; empty when what the cell names is neither a file nor a folder
    QString Named; // the text of the cell
    QString Where; // the table and the tab that name it, quoted: "Таблица" на вкладке "Раздел"
};
std::vector<AttachedFile> AttachedFiles(editor::Form1& form, const editor::OutputReading& reading,
                                        std::vector<AttachedFile>* inSubFolders = nullptr);

struct ZipResult {
    bool Written = false;
    bool Cancelled = false; // the user chose not to make the archive (or cancelled its signing)
    QString ArchivePath;
    QString XmlPath;
    QString Message;
    int Errors = 0;
    // With signatures included: the electronic document went in without its signature, and how many
    // attached files did.
    bool XmlUnsigned = false;
    int UnsignedFiles = 0;
    bool SigningErrors = false; // signing before packing wrote errors into the signature protocol
    // The counts of the protocol of the export packed, when it holds errors (the archive is made all
    // the same, and says so).
    int ExportErrors = 0;
    int ExportWarnings = 0;
    // The protocol that tells what happened: the archive's, or the export's when no XML file was made.
    startup::ProtocolJob Protocol = startup::ProtocolJob::Zip;
};

// The ZIP command's work: the export for the archive (the last export kept when the document still
// gives the same bytes, else a new one), packed by PackArchive. An export whose protocol holds errors
// is packed all the same; the archive's protocol and status name their count.
ZipResult MakeZipArchive(editor::Form1& form);

// Packs the XML file with the document's attached files; the archive's protocol is the ZIP job of the
// protocol writer. With "XMLПодписьВключать" ticked, a file's signature goes in only when it signs the
// very bytes packed. When a signature no longer matches its file, or the XML file is a new export in
// place of one that was signed (replacesSigned), the user is asked first: Yes signs those files anew
// and packs them with their signatures, No packs the archive without signatures, Cancel makes none.
// A new export held back by the ZIP command (it replaces a signed file of its name, or a signed last
// export) is written only after No, or after Yes once the key is open; a signature left beside it that
// does not sign it is removed and named in the protocol. Cancel, a signing cancelled, or a key that does
// not open (a wrong password, a container that cannot be read) makes no archive and changes nothing:
// the export is not written, the document names the last export as before, the last archive's protocol
// is left as it was, and the message says why; the next archive asks again. Every file packed without
// its signature is a warning in the protocol, written once the archive is; every file left out because
// it lies in a folder of an attached folder is a warning too, told again when a signing before packing
// starts the protocol anew. Without the ZIP module nothing is asked and no archive is made.
ZipResult PackArchive(editor::Form1& form, const QString& xmlFile, bool replacesSigned);

// The command of the toolbar and menu.
void ZipArchiveCommand(editor::Form1& form);

// The viewer's sign and ZIP commands over the shown electronic document, working for this window (the
// signing command, and PackArchive with the shown file); forgotten when the window goes.
void InstallViewerCommands(editor::Form1& form);
void ForgetViewerCommands(const editor::Form1& form);

} // namespace xml
