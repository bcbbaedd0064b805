// The file-system object: tests, copies and deletes files and folders, takes path names apart and
// reads and writes text files in the ANSI code page (Windows-1251) or UTF-8.
//
// Paths use "/" as separator; only "/" separates (a backslash is an ordinary character of a name).
//
// Text files:
// - Encoding: Windows-1251 ("ANSI", the default) or UTF-8 on request. UTF-8 is written without a
//   byte-order mark; one at the start of a UTF-8 file is skipped when reading.
// - A character that Windows-1251 cannot hold (a Latin letter with accent, "€" is fine, a Chinese
//   character or an emoji is not) is written as "?", one "?" per character, as the Windows ANSI
//   conversion does; the write still succeeds, and the optional flag `lossy` tells the caller that
//   some character was replaced.
// - Line ends: WriteLine and AppendLine end each line with CR LF; Write, WriteAll and AppendText
//   write the text as given. ReadLine and ReadLines accept CR LF, LF and a lone CR as line ends;
//   ReadAll returns the text as it stands in the file.
// - A write that replaces a file goes to a temporary file in the same folder, which is then renamed
//   over the old one, so a failure never leaves a half-written file. Appending adds the bytes at
//   the end of the file and, when that fails, cuts the file back to its old length: the old content
//   is never touched.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;

namespace platform {

enum class TextEncoding {
    Ansi, // Windows-1251
    Utf8,
};

// The bytes of a text in the encoding; `lossy` (when given) is set true when a character had to be
// written as "?".
QByteArray EncodeText(const QString& text, TextEncoding encoding, bool* lossy = nullptr);
// Adds the bytes of a text in the encoding, as EncodeText gives them, at the end of `bytes`; sets `lossy`
// (when given) true when a character had to be written as "?" and leaves it as it was otherwise.
void AppendEncodedText(QByteArray& bytes, QStringView text, TextEncoding encoding, bool* lossy = nullptr);
QString DecodeText(const QByteArray& bytes, TextEncoding encoding);
// The Windows-1251 bytes decoded into `text`, which keeps its room: a reader of many lines decodes each into one
// text without a new one per line.
void DecodeAnsiInto(QString& text, QByteArrayView bytes);
// True when every character of the text can be written in Windows-1251.
bool IsAnsiRepresentable(const QString& text);
// The text's lines: split at CR LF, LF or a lone CR; a line end at the very end gives no empty last
// line ("a\r\nb\r\n" gives "a", "b"; "" gives no line; "\r\n" gives one empty line).
QStringList SplitLines(const QString& text);

// A text stream on one file, as the file-system object opens it: for reading (ReadLine, ReadAll,
// AtEndOfStream), or for writing or appending (Write, WriteLine). A stream that could not be opened
// is not open: reading gives "" and AtEndOfStream is true, writing does nothing, Close gives false.
// A writing stream keeps what is written and puts it into the file at Close (or when it is
// destroyed), through a temporary file and a rename.
class TextStream {
public:
    enum class Mode { Closed, Reading, Writing, Appending };

    TextStream() = default;
    ~TextStream();
    TextStream(TextStream&& other) noexcept;
    TextStream& operator=(TextStream&& other) noexcept;
    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;

    bool IsOpen() const { return mode_ != Mode::Closed; }
    Mode StreamMode() const { return mode_; }

    // Reading.
    bool AtEndOfStream() const;
    // The next line without its line end; "" at the end of the stream.
    QString ReadLine();
    // The rest of the stream as it stands.
    QString ReadAll();
    // The number of the line ReadLine gives next (1 for the first).
    int Line() const { return line_; }

    // Writing.
    void Write(const QString& text);
    void WriteLine(const QString& text = {});
    // Puts what was written into the file. True on success; `lossy` as for EncodeText.
    // Closing a reading stream only closes it (true).
    bool Close(bool* lossy = nullptr);

private:
    friend class FileSystem;
    Mode mode_ = Mode::Closed;
    QString path_;
    TextEncoding encoding_ = TextEncoding::Ansi;
    QString text_; // reading: the whole file; writing: what was written so far
    qsizetype pos_ = 0;
    int line_ = 1;
};

class FileSystem {
public:
    // Tests.
    bool FileExists(const QString& path) const;
    bool FolderExists(const QString& path) const;

    // Makes the folder and any missing folders above it; true when the folder exists afterwards.
    bool CreateFolder(const QString& path) const;
    // Copies a file. The destination is a file path, or a folder (an existing folder, or a path
    // ending in "/") into which the file is copied under its own name. Without overwrite an existing
    // destination is kept and the copy fails. The copy goes through a temporary file and a rename.
    bool CopyFile(const QString& source, const QString& destination, bool overwrite = true) const;
    // Deletes a file; true when it is gone (false when it was not there or cannot be deleted).
    bool DeleteFile(const QString& path) const;
    // Deletes a folder with everything in it; true when it is gone.
    bool DeleteFolder(const QString& path) const;
    // Renames or moves a file; fails when the destination exists.
    bool MoveFile(const QString& source, const QString& destination) const;

    // Name parts. Trailing "/" of a folder path are ignored (but "/" alone is the root).
    // "/a/b/c.txt": GetFileName "c.txt", GetBaseName "c", GetExtensionName "txt" (without the
    // point; "" when there is none; the text after the last point, so "x.tar.gz" gives "gz"),
    // GetParentFolderName "/a/b" (no trailing "/"; "/" for "/a"; "" for a bare name).
    QString GetFileName(const QString& path) const;
    QString GetBaseName(const QString& path) const;
    QString GetExtensionName(const QString& path) const;
    QString GetParentFolderName(const QString& path) const;
    // The folder and the name joined with exactly one "/" ("" folder gives the name).
    QString BuildPath(const QString& folder, const QString& name) const;
    // The absolute, cleaned path (relative paths against the current folder).
    QString GetAbsolutePathName(const QString& path) const;
    // True when the path's extension is the given one (without the point), ignoring case.
    bool HasExtension(const QString& path, const QString& extension) const;
    // The path of an existing file named as the given path followed by "." and the extension, the
    // extension in any case ("/a/Реестр 2" and "qdx" find "/a/Реестр 2.QDX"); "" when there is none.
    // The name before the extension is matched as it stands.
    QString FindFileWithExtension(const QString& pathWithoutExtension, const QString& extension) const;

    // The full paths of the files (or subfolders) of a folder, sorted by name regardless of case;
    // hidden ones included, "." and ".." not. Empty when the folder cannot be read.
    QStringList ListFiles(const QString& folder) const;
    QStringList ListFolders(const QString& folder) const;

    // Whole files. `ok` (when given) is set false when the file cannot be read.
    QString ReadAll(const QString& path, TextEncoding encoding = TextEncoding::Ansi, bool* ok = nullptr) const;
    QStringList ReadLines(const QString& path, TextEncoding encoding = TextEncoding::Ansi, bool* ok = nullptr) const;
    // Replaces the file by the text (made when missing; its folder must exist).
    bool WriteAll(const QString& path, const QString& text, TextEncoding encoding = TextEncoding::Ansi,
                  bool* lossy = nullptr) const;
    // Replaces the file by the lines, each ending in CR LF.
    bool WriteLines(const QString& path, const QStringList& lines, TextEncoding encoding = TextEncoding::Ansi,
                    bool* lossy = nullptr) const;
    // Adds the text (AppendLine: the text and CR LF) at the end of the file, made when missing.
    bool AppendText(const QString& path, const QString& text, TextEncoding encoding = TextEncoding::Ansi,
                    bool* lossy = nullptr) const;
    bool AppendLine(const QString& path, const QString& line, TextEncoding encoding = TextEncoding::Ansi,
                    bool* lossy = nullptr) const;

    // Streams. OpenTextFile opens for reading (a missing file: not open) or for appending
    // (`create`: a missing file is made at Close; without it a missing file is not opened);
    // CreateTextFile opens for writing a new content (without `overwrite` an existing file is
    // not opened).
    enum IOMode { ForReading = 1, ForWriting = 2, ForAppending = 8 };
    TextStream OpenTextFile(const QString& path, IOMode mode = ForReading, bool create = false,
                            TextEncoding encoding = TextEncoding::Ansi) const;
    TextStream CreateTextFile(const QString& path, bool overwrite = true,
                              TextEncoding encoding = TextEncoding::Ansi) const;
};

// Writes the bytes into the file through a temporary file in the same folder and a rename.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);
// The same for a file whose bytes `produce` writes to the device it is given, piece by piece; the file is left
// as it was when `produce` returns false or a write fails.
bool WriteFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& produce);

} // namespace platform
