#include "document/file_stamp.h"

#include <QFile>
#include <QFileInfo>
#include <xxhash.h>

namespace document {

namespace {

// The hash in its canonical bytes (big-endian), the same on every machine.
QByteArray DigestOf(XXH128_hash_t hash) {
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, hash);
    return QByteArray(reinterpret_cast<const char*>(canonical.digest), sizeof canonical.digest);
}

QByteArray DigestOf(const char* data, qint64 size) {
    return DigestOf(XXH3_128bits(data, static_cast<size_t>(size)));
}

// The hash of the file's bytes, read a piece at a time (not mapped: another program may shorten the file
// while it is read); none when a read fails.
std::optional<QByteArray> DigestOfFile(QFile& file) {
    std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state(XXH3_createState(), &XXH3_freeState);
    if (!state || XXH3_128bits_reset(state.get()) != XXH_OK) return std::nullopt;
    QByteArray piece(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(piece.data(), piece.size());
        if (read < 0) return std::nullopt;
        if (read == 0) break;
        XXH3_128bits_update(state.get(), piece.constData(), static_cast<size_t>(read));
    }
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return DigestOf(XXH3_128bits_digest(state.get()));
}

} // namespace

FileStamp StampOfBytes(const QByteArray& bytes) {
    return FileStamp{bytes.size(), DigestOf(bytes.constData(), bytes.size())};
}

std::optional<FileStamp> ReadFileStamp(const QString& path) {
    if (!QFileInfo(path).isFile()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    FileStamp stamp;
    stamp.Size = file.size();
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

void StampingDevice::FreeState::operator()(XXH3_state_s* state) const {
    XXH3_freeState(state);
}

StampingDevice::StampingDevice(QIODevice& target) : target_(target), hash_(XXH3_createState()) {
    if (hash_) XXH3_128bits_reset(hash_.get());
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

StampingDevice::~StampingDevice() = default;

FileStamp StampingDevice::Stamp() const {
    // Without a hash state (no memory for it) the stamp stays unknown and says nothing against the file.
    if (!hash_) return FileStamp{};
    return FileStamp{written_, DigestOf(XXH3_128bits_digest(hash_.get()))};
}

qint64 StampingDevice::readData(char*, qint64) {
    return -1;
}

qint64 StampingDevice::writeData(const char* data, qint64 size) {
    const qint64 taken = target_.write(data, size);
    if (taken > 0) {
        if (hash_) XXH3_128bits_update(hash_.get(), data, static_cast<size_t>(taken));
        written_ += taken;
    }
    return taken;
}

} // namespace document
