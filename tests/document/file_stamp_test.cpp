// The stamp of a document file: what was read or written last, and whether the file on disk still holds it.
#include "document/file_stamp.h"
#include "platform/filesystem.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(FileStamp, AFileIsTheRememberedOneWhileItHoldsTheSameBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("документ.qdx");
    const QByteArray bytes("\"Титульный\",\"1\",\"ТЛОтметки\",\"общий\"\r\n");
    struct Case {
        const char* name;
        std::function<void()> change;
        bool same;
    };
    const Case cases[] = {
        {"untouched", [] {}, true},
        {"the same bytes written again at a later time",
         [&] {
             Write(path, bytes);
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.setFileTime(QFileInfo(path).lastModified().addSecs(60), QFileDevice::FileModificationTime));
         },
         true},
        {"one byte changed, the size and time kept",
         [&] {
             const QDateTime time = QFileInfo(path).lastModified();
             QByteArray changed = bytes;
             changed[changed.size() - 4] = 'X';
             Write(path, changed);
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
         },
         false},
        {"a byte more", [&] { Write(path, bytes + "x"); }, false},
        {"emptied", [&] { Write(path, QByteArray()); }, false},
        {"removed", [&] { QFile::remove(path); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(path, bytes);
        const document::FileStamp read = document::StampOfBytes(bytes);
        ASSERT_TRUE(read.Known());
        c.change();
        EXPECT_EQ(document::StillTheSameFile(path, read), c.same);
    }
    // A stamp never taken says nothing against a file.
    EXPECT_TRUE(document::StillTheSameFile(path, document::FileStamp{}));
}

// The stamp of a file written through the stamping device is the stamp of the file as read back.
TEST(FileStamp, TheStampOfWhatIsWrittenIsTheStampOfTheFileWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("записанный.qdx");
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i) bytes += "\"Участки\",\"1\",\"ЗУПриродОб\",\"" + QByteArray::number(i) + "\"\r\n";
    document::FileStamp written;
    ASSERT_TRUE(platform::WriteFileAtomically(path, [&](QIODevice& file) {
        document::StampingDevice stamping(file);
        for (qsizetype at = 0; at < bytes.size(); at += 4096)
            if (stamping.write(bytes.mid(at, 4096)) < 0) return false;
        written = stamping.Stamp();
        return true;
    }));
    const std::optional<document::FileStamp> onDisk = document::ReadFileStamp(path);
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(written.Size, bytes.size());
    EXPECT_EQ(written.Size, onDisk->Size);
    EXPECT_EQ(written.Digest, onDisk->Digest);
    EXPECT_EQ(written.Digest, document::StampOfBytes(bytes).Digest);
    EXPECT_TRUE(document::StillTheSameFile(path, written));
    // The file is read a piece at a time: a byte changed far into it, the size kept, is told all the same.
    QByteArray changed = bytes;
    changed[changed.size() - 3] = 'X';
    Write(path, changed);
    EXPECT_FALSE(document::StillTheSameFile(path, written));
    EXPECT_FALSE(document::ReadFileStamp(dir.filePath("нет.qdx")).has_value());
}

} // namespace
