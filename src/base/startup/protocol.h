// The protocol writer: problems in the content of a document go as numbered lines into the text file
// of the running job (save, XML export, print, ZIP archive, electronic signature). A job starts its
// protocol once (which empties the file and writes its header); every problem is one more call that
// appends a numbered line. Files are Windows-1251 with CR LF line ends, in the program folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace startup {

// The program-wide state of the protocol being written and of the checks that fill it.
struct ProtocolState {
    int ErrorCount = 0;   // entries of severity 0 since the last start
    int WarningCount = 0; // entries of severity 1 or -1 since the last start
    int OtherCount = 0;   // entries of any other severity since the last start
    // The name of the section whose values are being checked; the check messages name it.
    QString MessageSection;
    // The whole protocol file as it stood after the last call that did not refuse the read-back.
    const QString& Text() const;

    // The read-back: the file's bytes, or bytes added at its end. The text is decoded when it is asked
    // for, so that a protocol of a hundred thousand lines is not decoded line by line into a growing text.
    void SetTextBytes(const QByteArray& bytes);
    void AppendTextBytes(const QByteArray& bytes);

private:
    std::vector<QByteArray> textParts_; // the file's bytes as read back, in the pieces they came in
    mutable QString text_;              // the pieces decoded so far
    mutable size_t decoded_ = 0;        // pieces that text_ holds
};
ProtocolState& Protocol();

enum class ProtocolJob { Save, XmlExport, Print, Zip, Signature };

// The job the four job flags name: signature, else print, else XML export, else save, else ZIP.
ProtocolJob ProtocolJobOf(bool xmlExport, bool print, bool save, bool signature);
// The protocol file of a job: "Протокол ошибок.txt" in the program folder (save) or in its XML
// folder "xmlQDX" (XML export, print); "Архив/Протокол формирования ZIP.txt" and
// "Архив/Протокол электронной подписи.txt" under the program folder.
QString ProtocolFilePath(ProtocolJob job);

// Severity 0 is an error, 1 and -1 a warning, anything else another entry.
// Kind 0: a required field is missing; 1: a table filled wrongly; 2: free text.
//
// With start set: zeroes the counters and writes the job's file anew with its header naming the job,
// the document name (save and ZIP jobs), the program and its version (the job's folder is made when
// missing). Otherwise: counts the entry by its severity and appends its numbered line (a file that is
// missing is made, so no entry is lost). Unless noReadBack is set the whole file is then read back
// into Protocol().Text(). Returns false when the header or the line could not be written; such an entry
// is not counted, so the counters always match the lines in the file.
//
// Errors are numbered by ErrorCount; every other entry is a warning numbered by the count of all
// entries that are not errors, so no two lines of one kind share a number.
bool WriteProtocol(bool start, const QString& text, int kind, int severity, bool noReadBack, bool xmlExport,
                   const QString& documentName, bool print, bool save, bool signature);

// While a batch lasts, the entries that read the file back are gathered and written into the file in
// large pieces (when they pass a megabyte, before any other call that needs the file as it stands, and
// when the batch ends) rather than one write each: for a job that writes a hundred thousand entries in
// one go (the XML export). Such an entry is counted when it is taken, and WriteProtocol answers true;
// when its piece cannot be written, its count is taken back, so that once the batch has ended the
// counters, the file and the read-back text agree as they do without a batch. Nothing may read the
// protocol file while a batch lasts. Batches nest; the outermost one writes.
class ProtocolBatch {
public:
    ProtocolBatch();
    ~ProtocolBatch();
    ProtocolBatch(const ProtocolBatch&) = delete;
    ProtocolBatch& operator=(const ProtocolBatch&) = delete;
};

} // namespace startup
