/*
 * Defines the text-encoding helpers and the TextStream and FileSystem members with fixed results:
 * each ignores its arguments, writes no out-parameter, touches no file and returns an empty value
 * or false, except IsAnsiRepresentable and AtEndOfStream, which return true.
 */
#include "platform/filesystem.h"

namespace platform {

// Returns an empty array and leaves the bool* flag as the caller set it.
QByteArray EncodeText(const QString&, TextEncoding, bool*) {
    return {};
}
QString DecodeText(const QByteArray&, TextEncoding) {
    return {};
}
// Returns true for any text.
bool IsAnsiRepresentable(const QString&) {
    return true;
}
QStringList SplitLines(const QString&) {
    return {};
}

TextStream::~TextStream() = default;
TextStream::TextStream(TextStream&&) noexcept = default;
TextStream& TextStream::operator=(TextStream&&) noexcept = default;
// Reports the end at once, so a read loop guarded by it runs zero times.
bool TextStream::AtEndOfStream() const {
    return true;
}
QString TextStream::ReadLine() {
    return {};
}
QString TextStream::ReadAll() {
    return {};
}
void TextStream::Write(const QString&) {}
void TextStream::WriteLine(const QString&) {}
// Returns false and does not write the flag.
bool TextStream::Close(bool*) {
    return false;
}

bool FileSystem::FileExists(const QString&) const {
    return false;
}
bool FileSystem::FolderExists(const QString&) const {
    return false;
}
bool FileSystem::CreateFolder(const QString&) const {
    return false;
}
bool FileSystem::CopyFile(const QString&, const QString&, bool) const {
    return false;
}
bool FileSystem::DeleteFile(const QString&) const {
    return false;
}
bool FileSystem::DeleteFolder(const QString&) const {
    return false;
}
bool FileSystem::MoveFile(const QString&, const QString&) const {
    return false;
}
QString FileSystem::GetFileName(const QString&) const {
    return {};
}
QString FileSystem::GetBaseName(const QString&) const {
    return {};
}
QString FileSystem::GetExtensionName(const QString&) const {
    return {};
}
QString FileSystem::GetParentFolderName(const QString&) const {
    return {};
}
QString FileSystem::BuildPath(const QString&, const QString&) const {
    return {};
}
QString FileSystem::GetAbsolutePathName(const QString&) const {
    return {};
}
bool FileSystem::HasExtension(const QString&, const QString&) const {
    return false;
}
QStringList FileSystem::ListFiles(const QString&) const {
    return {};
}
QStringList FileSystem::ListFolders(const QString&) const {
    return {};
}
QString FileSystem::ReadAll(const QString&, TextEncoding, bool*) const {
    return {};
}
QStringList FileSystem::ReadLines(const QString&, TextEncoding, bool*) const {
    return {};
}
bool FileSystem::WriteAll(const QString&, const QString&, TextEncoding, bool*) const {
    return false;
}
bool FileSystem::WriteLines(const QString&, const QStringList&, TextEncoding, bool*) const {
    return false;
}
bool FileSystem::AppendText(const QString&, const QString&, TextEncoding, bool*) const {
    return false;
}
bool FileSystem::AppendLine(const QString&, const QString&, TextEncoding, bool*) const {
    return false;
}
// Returns a default-constructed stream, as CreateTextFile does.
TextStream FileSystem::OpenTextFile(const QString&, IOMode, bool, TextEncoding) const {
    return {};
}
TextStream FileSystem::CreateTextFile(const QString&, bool, TextEncoding) const {
    return {};
}
// Writes nothing and returns false.
bool WriteFileAtomically(const QString&, const QByteArray&) {
    return false;
}

} // namespace platform
