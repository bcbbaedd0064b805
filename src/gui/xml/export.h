// The export of the electronic document: the XML file NaturalObjectsToGKN built from the editor's
// definitions and the values of the present section instances, its protocol, and its file.
//
// Every field and table column carries its XML path; the walk makes the elements of every present
// instance in the order of the field rows (one Declarant per "Физлицо", "Юрлицо" and "ОрганВласти"
// instance, with its Agent when the agent's fields hold a value; one Parcel per "Участки" instance; one
// Applied_Document per "Документы" instance; one row element per filled table row), then fills them and
// prunes what stays empty. A required field or column left empty is an error in the protocol; a value
// that XML or the chosen code page cannot hold is a warning naming the field.
#pragma once

#include "platform/xml.h"
#include "startup/protocol.h"

#include <QDate>
#include <QString>

namespace editor {
class Form1;
class OutputReading;
} // namespace editor

namespace xml {

// The parts of the file name: prefix ("" gives "NaturalObjects"), recipient and sender codes (left out
// when empty), the date (empty: today) when dateInName, a new GUID when unique; joined by "_", ".xml".
QString XmlFileName(const QString& prefix, const QString& recipient, const QString& sender, const QString& date,
                    bool dateInName, bool unique, const QDate& today, const QString& guid);

struct ExportResult {
    bool Written = false;   // the file was written
    bool Unchanged = false; // (archive) the last export holds what the document gives now; it is kept
    // (archive) the new file would replace a signed file of the same name with other bytes: it is not
    // written yet, its bytes are held for WritePendingExport (the archive asks first).
    bool Pending = false;
    QByteArray PendingBytes;
    QString FilePath;     // the file (written, kept or meant)
    QString PreviousFile; // (archive) the last export, as "XMLПутьКФайлу" named it before
    QString Message;      // what went wrong, for the user
    int Errors = 0;
    int Warnings = 0;
};

// Builds the document from the window's present section instances into the document; starts and fills
// the export protocol. utf8 chooses the code page whose unrepresentable characters are warned about.
void BuildExportDocument(editor::Form1& form, platform::XmlDocument& document, bool utf8,
                         const editor::OutputReading& reading);

// The export command: the document built, its protocol, and (with writeFile) the file in the XML folder
// ("МППутьXMLПапка", else "Экспорт"; the one folder of all the document's files when "МПВсеФайлыОдинПуть" is
// ticked; a relative folder lies in the program folder), written atomically in UTF-8 or windows-1251 as
// "МПXMLКодировка" says; its path goes into "XMLПутьКФайлу" and "LastFileXML". A signature beside a file
// written with other bytes is removed unless it signs them, and a warning says so.
ExportResult ExportDocument(editor::Form1& form, bool writeFile);

// The export the ZIP archive packs: when the file named in "XMLПутьКФайлу" holds byte for byte what the
// document gives now, that file is kept as it is (Unchanged, its path in FilePath), so its signatures
// stay valid; when the new file would replace a signed file with other bytes, or take the place of a
// signed last export under a new name, it is held back (Pending) and nothing is written yet; otherwise a
// new file is written as ExportDocument writes it.
ExportResult ExportForArchive(editor::Form1& form);

// Writes an export held back into its file as ExportDocument writes one (atomically, in place of the
// file it replaces); false, with the message, when it cannot be written.
bool WritePendingExport(editor::Form1& form, ExportResult& result);

// A signature beside a file written anew is removed when it does not sign the file's bytes. Returns the
// protocol line that says so (or that it could not be removed); empty when no such signature is there.
QString RemoveStaleSignature(const QString& file);

// The command of the toolbar and menu: the export, then the offer to show its protocol when it holds
// entries, or a clean status. The document is checked in every case; write: the file is written too.
void XmlExportCommand(editor::Form1& form, bool check, bool write);

// When the protocol of the job that has just run holds errors or warnings: tells the user so, with the
// counts and the file, and offers to show it in the viewer. True when it was shown.
bool OfferProtocol(startup::ProtocolJob job);
// The same offer for a job whose protocol is not the last one written, with its counts.
bool OfferProtocol(startup::ProtocolJob job, int errors, int warnings);

} // namespace xml
