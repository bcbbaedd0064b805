/*
 * Reads and writes text files in UTF-8 or Windows-1251 and offers path and folder helpers through
 * FileSystem. A file opened for reading is decoded whole into memory. A TextStream in a writing
 * mode gathers its text in memory and encodes it only on Close, which either replaces the file
 * through QSaveFile or appends to it with a cut back to the old length on failure. The 1251
 * conversion uses one table for both directions, built on first use from Qt's decoder. Lines read
 * end at CR, LF or CR LF, and lines written end with CR LF.
 */
#include "platform/filesystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>

namespace platform {

namespace {

const QLatin1String kCrLf("\r\n");

// Windows-1251 as Qt's converter gives it: the character of every byte, and the byte of every
// character the code page holds (0 for one it lacks: no character above ASCII has byte 0).
struct AnsiTable {
    // Indexed by byte value.
    char16_t toUnicode[256];
    // Indexed by UTF-16 code unit, 64 KB in all; zero-initialised, so 0 marks a character with no
    // byte.
    unsigned char toByte[0x10000] = {};

    AnsiTable() {
        QByteArray all(256, '\0');
        // All 256 byte values are decoded in one pass, giving the code page's character for each
        // byte.
        for (int i = 0; i < 256; ++i) all[i] = char(i);
        QStringDecoder decoder("windows-1251");
        const QString decoded = decoder.isValid() ? decoder.decode(all) : QString();
        for (int i = 0; i < 256; ++i) {
            // Without the converter only ASCII is known; the upper half then decodes to U+FFFD.
            const char16_t c = decoded.size() == 256 ? decoded.at(i).unicode() : (i < 128 ? char16_t(i) : u'\xFFFD');
            toUnicode[i] = c;
            // A byte that decodes to U+FFFD gets no reverse entry, so the encoder treats that
            // character as missing.
            if (c != u'\xFFFD') toByte[c] = static_cast<unsigned char>(i);
        }
    }
};

const AnsiTable& Ansi() {
    // Built once on first use; C++ initialises a function-local static only once, even with
    // several threads.
    static const AnsiTable table;
    return table;
}

// The path without trailing "/" (the root stays "/").
QString StripTrailingSlashes(const QString& path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
    return p;
}

// The folder a file lies in, for the checks before writing ("." for a bare name).
QString FolderOf(const QString& path) {
    const QString parent = QFileInfo(path).path();
    return parent.isEmpty() ? QStringLiteral(".") : parent;
}

bool ReadBytes(const QString& path, QByteArray& bytes) {
    QFile file(path);
    // A folder or other non-file fails before opening; errors of readAll show in file.error().
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// Adds the bytes at the end of the file (made when missing); when the write fails the file is cut
// back to its old length, so it never keeps a part of the new text.
bool AppendBytes(const QString& path, const QByteArray& bytes) {
    if (QFileInfo(path).isDir()) return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    // In append mode size() is the file's length before this write, the point to cut back to.
    const qint64 oldSize = file.size();
    // The flush pushes Qt's buffer to the file, so a full disk shows up here rather than on close.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.resize(oldSize);
        return false;
    }
    return true;
}

} // namespace

QByteArray EncodeText(const QString& text, TextEncoding encoding, bool* lossy) {
    if (lossy) *lossy = false;
    // UTF-8 holds every character, so lossy stays false.
    if (encoding == TextEncoding::Utf8) return text.toUtf8();
    QByteArray bytes;
    bytes.reserve(text.size());
    AppendEncodedText(bytes, text, encoding, lossy);
    return bytes;
}

void AppendEncodedText(QByteArray& bytes, QStringView text, TextEncoding encoding, bool* lossy) {
    if (encoding == TextEncoding::Utf8) {
        bytes.append(text.toUtf8());
        return;
    }
    const AnsiTable& table = Ansi();
    // Never longer than the text: a character gives one byte, a surrogate pair one "?". The room grows
    // by doubling, so a text built of many short pieces is not copied for every piece.
    const qsizetype n = text.size();
    const qsizetype start = bytes.size();
    // Appending 10 characters to a 100-byte array of capacity 104 reserves 208 bytes, not 110.
    if (bytes.capacity() < start + n) bytes.reserve(std::max(start + n, 2 * bytes.capacity()));
    // Sized for the worst case first, then cut back below to the bytes actually written; a
    // surrogate pair writes one byte for two code units.
    bytes.resize(start + n);
    const char16_t* in = text.utf16();
    char* out = bytes.data() + start;
    char* const first = bytes.data();
    bool replaced = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (c < 128) {
            *out++ = char(c);
            continue;
        }
        // A code unit with no byte in the table reads 0; ASCII, the only range that could use byte
        // 0, is handled above.
        if (const unsigned char b = table.toByte[c]; b != 0) {
            *out++ = char(b);
            continue;
        }
        // One "?" for every character the code page lacks, a surrogate pair being one character.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) ++i;
        *out++ = '?';
        replaced = true;
    }
    // out - first counts from the array's start, so bytes that were there before start are kept.
    bytes.truncate(out - first);
    // lossy is only ever set to true here, never cleared, so one flag can gather the result of
    // several appends.
    if (lossy && replaced) *lossy = true;
}

QString DecodeText(const QByteArray& bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) {
        QByteArrayView view(bytes);
        if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
        // One mark is skipped; the decoder must not skip a second one as well.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(view);
    }
    QString text;
    DecodeAnsiInto(text, bytes);
    return text;
}

void DecodeAnsiInto(QString& text, QByteArrayView bytes) {
    const AnsiTable& table = Ansi();
    // Each byte maps to exactly one UTF-16 unit, so the text is sized once and filled in place.
    text.resize(bytes.size());
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const uchar* in = reinterpret_cast<const uchar*>(bytes.data());
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i) out[i] = table.toUnicode[in[i]];
}

bool IsAnsiRepresentable(const QString& text) {
    bool lossy = false;
    // Encodes the whole text only to learn whether a '?' had to be put in.
    EncodeText(text, TextEncoding::Ansi, &lossy);
    return !lossy;
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n')) ++end;
        lines << text.mid(start, end - start);
        // CR LF counts as one break, and a lone CR or LF as one each. A break at the very end
        // starts no empty last line: "a\r\nb\r\n" gives two lines, "a\n\nb" gives three with an
        // empty middle one, and "" gives none.
        if (end < n && text.at(end) == QLatin1Char('\r') && end + 1 < n && text.at(end + 1) == QLatin1Char('\n'))
            end += 2;
        else if (end < n)
            end += 1;
        start = end;
    }
    return lines;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty() || QFileInfo(path).isDir()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // A short write cancels, so any old file stays as it was.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool WriteFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& produce) {
    if (path.isEmpty() || QFileInfo(path).isDir()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // produce reports its own failure by returning false; a write error recorded by the device
    // also cancels.
    if (!produce(file) || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// --- TextStream ---

TextStream::~TextStream() {
    // A stream still being written saves on destruction, without a way to report the result;
    // calling Close tells whether the save worked.
    if (mode_ == Mode::Writing || mode_ == Mode::Appending) Close();
}

TextStream::TextStream(TextStream&& other) noexcept
    : mode_(other.mode_), path_(std::move(other.path_)), encoding_(other.encoding_), text_(std::move(other.text_)),
      pos_(other.pos_), line_(other.line_) {
    // Only the mode is cleared on the source, which keeps it from saving the moved text a second
    // time when destroyed.
    other.mode_ = Mode::Closed;
}

TextStream& TextStream::operator=(TextStream&& other) noexcept {
    if (this != &other) {
        // A stream being overwritten saves its own pending text first.
        if (mode_ == Mode::Writing || mode_ == Mode::Appending) Close();
        mode_ = other.mode_;
        path_ = std::move(other.path_);
        encoding_ = other.encoding_;
        text_ = std::move(other.text_);
        pos_ = other.pos_;
        line_ = other.line_;
        other.mode_ = Mode::Closed;
    }
    return *this;
}

bool TextStream::AtEndOfStream() const {
    // Any mode but Reading counts as at the end, so ReadLine and ReadAll return the empty text on
    // a writing or closed stream.
    return mode_ != Mode::Reading || pos_ >= text_.size();
}

QString TextStream::ReadLine() {
    if (AtEndOfStream()) return {};
    const qsizetype n = text_.size();
    qsizetype end = pos_;
    while (end < n && text_.at(end) != QLatin1Char('\r') && text_.at(end) != QLatin1Char('\n')) ++end;
    const QString line = text_.mid(pos_, end - pos_);
    // Breaks are handled as in SplitLines: a text ending in a break ends the stream there, so no
    // empty last line is read.
    if (end < n && text_.at(end) == QLatin1Char('\r') && end + 1 < n && text_.at(end + 1) == QLatin1Char('\n'))
        end += 2;
    else if (end < n)
        end += 1;
    pos_ = end;
    // line_ counts the lines read so far.
    ++line_;
    return line;
}

QString TextStream::ReadAll() {
    if (AtEndOfStream()) return {};
    const QString rest = text_.mid(pos_);
    pos_ = text_.size();
    return rest;
}

void TextStream::Write(const QString& text) {
    // Text written to a reading or closed stream is dropped.
    if (mode_ == Mode::Writing || mode_ == Mode::Appending) text_ += text;
}

void TextStream::WriteLine(const QString& text) {
    if (mode_ == Mode::Writing || mode_ == Mode::Appending) {
        text_ += text;
        text_ += kCrLf;
    }
}

bool TextStream::Close(bool* lossy) {
    if (lossy) *lossy = false;
    const Mode mode = mode_;
    // The mode is cleared first, so a second Close returns false and the destructor does not save
    // again.
    mode_ = Mode::Closed;
    if (mode == Mode::Closed) return false;
    if (mode == Mode::Reading) {
        text_.clear();
        return true;
    }
    // Encoded only now, so lossy covers the whole text; the text is freed before the disk work
    // starts.
    const QByteArray bytes = EncodeText(text_, encoding_, lossy);
    text_.clear();
    // Appending adds the bytes at the file's current end; writing replaces the whole file and
    // leaves the old one as it was on failure.
    return mode == Mode::Appending ? AppendBytes(path_, bytes) : WriteFileAtomically(path_, bytes);
}

// --- FileSystem ---

bool FileSystem::FileExists(const QString& path) const {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool FileSystem::FolderExists(const QString& path) const {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool FileSystem::CreateFolder(const QString& path) const {
    if (path.isEmpty()) return false;
    if (QFileInfo(path).isDir()) return true;
    // mkpath makes every missing parent; the second check confirms that a folder, not a file, now
    // stands at the path.
    return QDir().mkpath(path) && QFileInfo(path).isDir();
}

bool FileSystem::CopyFile(const QString& source, const QString& destination, bool overwrite) const {
    if (!FileExists(source) || destination.isEmpty()) return false;
    QString target = destination;
    // A destination that ends in "/" or names an existing folder receives the source's file name:
    // copying "/d/a.txt" to "/e/" writes "/e/a.txt".
    if (destination.endsWith(QLatin1Char('/')) || QFileInfo(destination).isDir())
        target = BuildPath(destination, GetFileName(source));
    if (QFileInfo(target).isDir()) return false;
    if (QFileInfo::exists(target)) {
        if (!overwrite) return false;
        // A target that resolves to the source file itself is left untouched and counts as a
        // success.
        if (QFileInfo(target).canonicalFilePath() == QFileInfo(source).canonicalFilePath()) return true;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return false;
    while (!in.atEnd()) {
        // Copied in pieces of 1 << 20 bytes (1 MiB) into a save file, so a failure leaves any old
        // target as it was.
        const QByteArray chunk = in.read(1 << 20);
        if (in.error() != QFileDevice::NoError || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

bool FileSystem::DeleteFile(const QString& path) const {
    if (!FileExists(path)) return false;
    // Only files can be deleted here; a folder path fails the FileExists test.
    return QFile::remove(path);
}

bool FileSystem::DeleteFolder(const QString& path) const {
    if (!FolderExists(path)) return false;
    return QDir(path).removeRecursively();
}

bool FileSystem::MoveFile(const QString& source, const QString& destination) const {
    // Never replaces anything: a destination that exists, of any kind, fails.
    if (!FileExists(source) || destination.isEmpty() || QFileInfo::exists(destination)) return false;
    return QFile::rename(source, destination);
}

QString FileSystem::GetFileName(const QString& path) const {
    const QString p = StripTrailingSlashes(path);
    // The root has no file name.
    if (p == QLatin1String("/")) return {};
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FileSystem::GetBaseName(const QString& path) const {
    const QString name = GetFileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The last dot splits the name: "a.tar.gz" gives "a.tar", and ".profile" gives the empty text.
    return dot < 0 ? name : name.left(dot);
}

QString FileSystem::GetExtensionName(const QString& path) const {
    const QString name = GetFileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // ".profile" gives "profile", and a name with no dot gives the empty text.
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString FileSystem::GetParentFolderName(const QString& path) const {
    const QString p = StripTrailingSlashes(path);
    if (p == QLatin1String("/")) return {};
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return {};
    // A path directly under the root, such as "/a", has "/" as its parent; a bare name has none.
    if (slash == 0) return QStringLiteral("/");
    return StripTrailingSlashes(p.left(slash));
}

QString FileSystem::BuildPath(const QString& folder, const QString& name) const {
    if (folder.isEmpty()) return name;
    if (name.isEmpty()) return folder;
    QString left = folder;
    while (left.endsWith(QLatin1Char('/'))) left.chop(1);
    qsizetype start = 0;
    while (start < name.size() && name.at(start) == QLatin1Char('/')) ++start;
    // Slashes at the join are collapsed to one: "a/" and "/b" give "a/b".
    return left + QLatin1Char('/') + name.mid(start);
}

QString FileSystem::GetAbsolutePathName(const QString& path) const {
    // An empty path stands for the current folder; cleanPath removes "." and ".." parts.
    return QDir::cleanPath(QDir().absoluteFilePath(path.isEmpty() ? QStringLiteral(".") : path));
}

bool FileSystem::HasExtension(const QString& path, const QString& extension) const {
    QString wanted = extension;
    if (wanted.startsWith(QLatin1Char('.'))) wanted.remove(0, 1);
    // The extension matches without regard to case, with or without a leading dot: "x.TXT" has
    // both "txt" and ".txt".
    return GetExtensionName(path).compare(wanted, Qt::CaseInsensitive) == 0;
}

QString FileSystem::FindFileWithExtension(const QString& pathWithoutExtension, const QString& extension) const {
    QString wanted = extension;
    if (wanted.startsWith(QLatin1Char('.'))) wanted.remove(0, 1);
    const QString exact = pathWithoutExtension + QLatin1Char('.') + wanted;
    // The exact name is tried first. Otherwise the folder is scanned for a name of the same length
    // and the same base, with the extension in another case.
    if (FileExists(exact)) return exact;
    const QString folder = GetParentFolderName(exact);
    const QString name = GetFileName(exact);
    if (name.isEmpty() || !FolderExists(folder.isEmpty() ? QStringLiteral(".") : folder)) return {};
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // name ends with the wanted extension, so cutting off its length leaves the base with its dot:
    // "a.txt" less "txt" is "a.".
    const QString base = name.left(name.size() - wanted.size());
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        // The base still compares with case; only the extension is free of it.
        if (entry.size() == name.size() && entry.startsWith(base) && HasExtension(entry, wanted))
            return BuildPath(folder, entry);
    }
    return {};
}

QStringList FileSystem::ListFiles(const QString& folder) const {
    QStringList result;
    if (!FolderExists(folder)) return result;
    const QDir dir(folder);
    // Hidden and system files are included, sorted by name without regard to case.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase))
        result << BuildPath(folder, name);
    return result;
}

QStringList FileSystem::ListFolders(const QString& folder) const {
    QStringList result;
    if (!FolderExists(folder)) return result;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        result << BuildPath(folder, name);
    return result;
}

QString FileSystem::ReadAll(const QString& path, TextEncoding encoding, bool* ok) const {
    QByteArray bytes;
    const bool read = ReadBytes(path, bytes);
    // ok tells only whether the bytes were read; decoding never fails.
    if (ok) *ok = read;
    return read ? DecodeText(bytes, encoding) : QString();
}

QStringList FileSystem::ReadLines(const QString& path, TextEncoding encoding, bool* ok) const {
    return SplitLines(ReadAll(path, encoding, ok));
}

bool FileSystem::WriteAll(const QString& path, const QString& text, TextEncoding encoding, bool* lossy) const {
    return WriteFileAtomically(path, EncodeText(text, encoding, lossy));
}

bool FileSystem::WriteLines(const QString& path, const QStringList& lines, TextEncoding encoding, bool* lossy) const {
    QString text;
    // Every line ends with CR LF, the last one too.
    for (const QString& line : lines) text += line + kCrLf;
    return WriteAll(path, text, encoding, lossy);
}

bool FileSystem::AppendText(const QString& path, const QString& text, TextEncoding encoding, bool* lossy) const {
    // Opened with create set, so a missing file is made. A stream that fails to open is closed,
    // and Close then returns false.
    TextStream stream = OpenTextFile(path, ForAppending, true, encoding);
    stream.Write(text);
    return stream.Close(lossy);
}

bool FileSystem::AppendLine(const QString& path, const QString& line, TextEncoding encoding, bool* lossy) const {
    return AppendText(path, line + kCrLf, encoding, lossy);
}

TextStream FileSystem::OpenTextFile(const QString& path, IOMode mode, bool create, TextEncoding encoding) const {
    TextStream stream;
    // A failed open gives a closed stream, which drops its writes and whose Close returns false.
    if (path.isEmpty() || QFileInfo(path).isDir()) return stream;
    stream.path_ = path;
    stream.encoding_ = encoding;
    if (mode == ForReading) {
        QByteArray bytes;
        // The whole file is decoded here; reading then works on the text in memory.
        if (!ReadBytes(path, bytes)) return TextStream();
        stream.text_ = DecodeText(bytes, encoding);
        stream.mode_ = TextStream::Mode::Reading;
        return stream;
    }
    const bool exists = QFileInfo(path).isFile();
    // For writing, the file and its folder are only checked now; nothing touches the disk until
    // Close.
    if (!exists && !create) return TextStream();
    if (!QFileInfo(FolderOf(path)).isDir()) return TextStream();
    stream.mode_ = mode == ForAppending ? TextStream::Mode::Appending : TextStream::Mode::Writing;
    return stream;
}

TextStream FileSystem::CreateTextFile(const QString& path, bool overwrite, TextEncoding encoding) const {
    // Without overwrite, any existing path, even a folder, prevents creation.
    if (!overwrite && QFileInfo::exists(path)) return TextStream();
    return OpenTextFile(path, ForWriting, true, encoding);
}

} // namespace platform
