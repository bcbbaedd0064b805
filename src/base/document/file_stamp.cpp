#include "document/file_stamp.h"

#include <QFile>
#include <QFileInfo>

namespace document {

namespace {

constexpr auto kDigest = QCryptographicHash::Sha256;

// The digest of the file's bytes, read a piece at a time; none when a read fails.
std::optional<QByteArray> DigestOfFile(QFile& file) {
    QCryptographicHash hash(kDigest);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError) return std::nullopt;
    return hash.result();
}

} // namespace

FileStamp StampOfBytes(const QByteArray& bytes, const QDateTime& modified) {
    return FileStamp{bytes.size(), modified, QCryptographicHash::hash(bytes, kDigest)};
}

std::optional<FileStamp> ReadFileStamp(const QString& path) {
    if (!QFileInfo(path).isFile()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    FileStamp stamp;
    stamp.Size = file.size();
    stamp.Modified = file.fileTime(QFileDevice::FileModificationTime);
    const std::optional<QByteArray> digest = DigestOfFile(file);
    if (!digest) return std::nullopt;
    stamp.Digest = *digest;
    return stamp;
}

bool StillTheSameFile(const QString& path, const FileStamp& remembered) {
    if (!remembered.Known()) return true;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != remembered.Size) return false;
    const std::optional<FileStamp> now = ReadFileStamp(path);
    return now && now->Size == remembered.Size && now->Digest == remembered.Digest;
}

StampingDevice::StampingDevice(QIODevice& target) : target_(target), hash_(kDigest) {
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

FileStamp StampingDevice::Stamp() const {
    return FileStamp{written_, QDateTime(), hash_.result()};
}

qint64 StampingDevice::readData(char*, qint64) {
    return -1;
}

qint64 StampingDevice::writeData(const char* data, qint64 size) {
    const qint64 taken = target_.write(data, size);
    if (taken > 0) {
        hash_.addData(QByteArrayView(data, taken));
        written_ += taken;
    }
    return taken;
}

} // namespace document
