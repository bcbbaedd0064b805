// What the program last read from a document file or wrote into it: the size and a hash of the bytes. A
// save looks again before it replaces the file: when another window or another program has written the
// file since, its bytes are no longer the remembered ones.
//
// Two files are the same file here when they hold the same bytes: a different size tells at once, an equal
// size is decided by a 128-bit hash of the content (XXH3, made to tell changed data apart at memory speed;
// nobody forges a collision against the program's own file). The time decides nothing: a file rewritten with
// the same bytes is still the same file, and a second writer within the file system's time resolution
// leaves the time as it was.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>
#include <optional>

struct XXH3_state_s;

namespace document {

struct FileStamp {
    qint64 Size = -1;
    QByteArray Digest;
    // False for a stamp never taken (no file read or written yet).
    bool Known() const { return Size >= 0; }
};

// The stamp of bytes read from a file (or written to it).
FileStamp StampOfBytes(const QByteArray& bytes);

// The stamp of the file as it is now; none when it cannot be read.
std::optional<FileStamp> ReadFileStamp(const QString& path);

// Whether the file at the path still holds the bytes the stamp remembers. An unknown stamp says nothing
// against the file (true); a file that is not there or cannot be read is not the remembered one (false).
bool StillTheSameFile(const QString& path, const FileStamp& remembered);

// A device that passes every byte written to it on to the target device and counts and hashes what the
// target took: the stamp of a file written through it, without reading the file again.
class StampingDevice : public QIODevice {
public:
    explicit StampingDevice(QIODevice& target);
    ~StampingDevice() override;
    // The size and hash of what was written.
    FileStamp Stamp() const;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    struct FreeState {
        void operator()(XXH3_state_s* state) const;
    };
    QIODevice& target_;
    std::unique_ptr<XXH3_state_s, FreeState> hash_;
    qint64 written_ = 0;
};

} // namespace document
