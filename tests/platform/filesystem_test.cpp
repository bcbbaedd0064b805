/*
 * Tests for FileSystem and its text streams: the parts and joining of paths, extension checks and
 * lookups, folder and file operations, and the Ansi (Windows-1251) and UTF-8 encodings, with their
 * line ends. Tests in the FileSystemTest fixture work in a fresh QTemporaryDir and read or write
 * raw bytes through Bytes and PutBytes, so the encoding can be checked byte by byte. AnsiEncoding
 * compares EncodeText against Qt's own Windows-1251 converter for every character of the basic
 * plane. Failure cases check that a refused open, write or copy returns false and leaves the files
 * already on disk as they were.
 */
#include "platform/filesystem.h"
#include "editor/program_state.h"
#include "support/permissions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::FileSystem;
using platform::TextEncoding;

namespace {

class FileSystemTest : public ::testing::Test {
protected:
    // Runs before each test, so program state left by an earlier test is reset.
    void SetUp() override { editor::ResetProgramState(); }
    // A new folder for each test, removed with its contents when the fixture is destroyed.
    QTemporaryDir dir;
    FileSystem fs;

    QString Path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QByteArray Bytes(const QString& name) const {
        QFile f(Path(name));
        // A missing file yields "<missing>", which differs from any expected content, the empty
        // one included.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // ASSERT_TRUE inside a void helper returns only from the helper, so the calling test carries
    // on after a failed open.
    void PutBytes(const QString& name, const QByteArray& bytes) const {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

struct NameCase {
    const char* path;
    const char* fileName;
    const char* baseName;
    const char* extension;
    const char* parent;
};

TEST(FileSystemNames, PartsOfPaths) {
    // Trailing slashes are ignored, a leading dot is an extension with an empty base, a trailing
    // dot is no extension, and a backslash is an ordinary character.
    const NameCase cases[] = {
        {"/home/u/Реестры ЗЛТ/Реестр 1.qdx", "Реестр 1.qdx", "Реестр 1", "qdx", "/home/u/Реестры ЗЛТ"},
        {"/a/b/x.tar.gz", "x.tar.gz", "x.tar", "gz", "/a/b"},
        {"/a/b/", "b", "b", "", "/a"},
        {"/a/b//", "b", "b", "", "/a"},
        {"/a", "a", "a", "", "/"},
        {"/", "", "", "", ""},
        {"name.TXT", "name.TXT", "name", "TXT", ""},
        {"dir/noext", "noext", "noext", "", "dir"},
        {"/a/.hidden", ".hidden", "", "hidden", "/a"},
        {"/a/trail.", "trail.", "trail", "", "/a"},
        {"", "", "", "", ""},
        {"/a/back\\slash.txt", "back\\slash.txt", "back\\slash", "txt", "/a"},
    };
    FileSystem fs;
    for (const NameCase& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fs.GetFileName(path), QString::fromUtf8(c.fileName));
        EXPECT_EQ(fs.GetBaseName(path), QString::fromUtf8(c.baseName));
        EXPECT_EQ(fs.GetExtensionName(path), QString::fromUtf8(c.extension));
        EXPECT_EQ(fs.GetParentFolderName(path), QString::fromUtf8(c.parent));
    }
}

TEST(FileSystemNames, BuildPathJoinsWithOneSlash) {
    FileSystem fs;
    EXPECT_EQ(fs.BuildPath("/a", "b.txt"), "/a/b.txt");
    EXPECT_EQ(fs.BuildPath("/a/", "b.txt"), "/a/b.txt");
    // A slash on both sides is folded into one.
    EXPECT_EQ(fs.BuildPath("/a/", "/b.txt"), "/a/b.txt");
    EXPECT_EQ(fs.BuildPath("/", "b"), "/b");
    EXPECT_EQ(fs.BuildPath("", "b"), "b");
    EXPECT_EQ(fs.BuildPath("/a", ""), "/a");
}

TEST(FileSystemNames, ExtensionComparisonIgnoresCase) {
    FileSystem fs;
    EXPECT_TRUE(fs.HasExtension("/a/Реестр.QDX", "qdx"));
    EXPECT_TRUE(fs.HasExtension("/a/Реестр.qdx", ".QDX"));
    // Only the last extension counts, so .qdx.bak does not match qdx.
    EXPECT_FALSE(fs.HasExtension("/a/Реестр.qdx.bak", "qdx"));
    // An empty extension matches a name that has none.
    EXPECT_TRUE(fs.HasExtension("/a/noext", ""));
}

TEST_F(FileSystemTest, FindsAFileWhoseExtensionDiffersOnlyInCase) {
    PutBytes("Реестр 2.QDX", "");
    PutBytes("Реестр 3.Qdx", "");
    PutBytes("Реестр 4.qdx.bak", "");
    PutBytes("реестр 5.qdx", "");
    QDir(dir.path()).mkdir("Реестр 6.qdx");
    struct Case {
        const char* base;
        const char* extension;
        const char* found;
    } cases[] = {
        {"Реестр 2", "qdx", "Реестр 2.QDX"},
        {"Реестр 3", "QDX", "Реестр 3.Qdx"},
        {"Реестр 4", "qdx", ""}, // another extension
        {"Реестр 5", "qdx", ""}, // the name itself keeps its case
        {"Реестр 6", "qdx", ""}, // a folder is no file
        {"Реестр 7", "qdx", ""}, // none at all
        {"Реестр 2", ".qdx", "Реестр 2.QDX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        const QString found = fs.FindFileWithExtension(Path(QString::fromUtf8(c.base)), QString::fromUtf8(c.extension));
        // An empty found means no match, so the lookup must return a null QString.
        EXPECT_EQ(found, *c.found ? Path(QString::fromUtf8(c.found)) : QString());
    }
    EXPECT_EQ(fs.FindFileWithExtension(Path("нет папки/Реестр 2"), "qdx"), QString());
}

TEST_F(FileSystemTest, TestsCreatesCopiesAndDeletes) {
    const QString folder = Path("Реестры ЗЛТ/Архив");
    EXPECT_FALSE(fs.FolderExists(folder));
    // Both folder levels are made, and doing it again still reports success.
    EXPECT_TRUE(fs.CreateFolder(folder));
    EXPECT_TRUE(fs.CreateFolder(folder)); // already there
    EXPECT_TRUE(fs.FolderExists(folder));
    EXPECT_FALSE(fs.FileExists(folder));

    ASSERT_TRUE(fs.WriteAll(Path("a.txt"), "один"));
    EXPECT_TRUE(fs.FileExists(Path("a.txt")));
    EXPECT_FALSE(fs.FolderExists(Path("a.txt")));

    EXPECT_TRUE(fs.CopyFile(Path("a.txt"), folder + "/b.txt"));
    EXPECT_EQ(fs.ReadAll(folder + "/b.txt"), "один");
    // Into a folder under the file's own name.
    EXPECT_TRUE(fs.CopyFile(Path("a.txt"), folder + "/"));
    EXPECT_TRUE(fs.FileExists(folder + "/a.txt"));

    ASSERT_TRUE(fs.WriteAll(Path("a.txt"), "два"));
    // The third argument false refuses to overwrite, so b.txt keeps its old text; true replaces
    // it.
    EXPECT_FALSE(fs.CopyFile(Path("a.txt"), folder + "/b.txt", false));
    EXPECT_EQ(fs.ReadAll(folder + "/b.txt"), "один");
    EXPECT_TRUE(fs.CopyFile(Path("a.txt"), folder + "/b.txt", true));
    EXPECT_EQ(fs.ReadAll(folder + "/b.txt"), "два");
    EXPECT_FALSE(fs.CopyFile(Path("missing.txt"), folder + "/c.txt"));
    EXPECT_FALSE(fs.FileExists(folder + "/c.txt"));

    EXPECT_TRUE(fs.DeleteFile(folder + "/b.txt"));
    EXPECT_FALSE(fs.FileExists(folder + "/b.txt"));
    EXPECT_FALSE(fs.DeleteFile(folder + "/b.txt"));
    EXPECT_FALSE(fs.DeleteFile(folder)); // a folder is no file

    // Listings return full paths and only their own kind: files or folders.
    EXPECT_EQ(fs.ListFiles(folder), QStringList{folder + "/a.txt"});
    EXPECT_EQ(fs.ListFolders(Path("Реестры ЗЛТ")), QStringList{folder});
    EXPECT_TRUE(fs.ListFiles(Path("nowhere")).isEmpty());
}

TEST_F(FileSystemTest, AnsiRoundTripsCyrillicAsWindows1251) {
    const QString text = QStringLiteral("Ёлка ёж Щука №5 «кавычки» — тире\r\n");
    ASSERT_TRUE(fs.WriteAll(Path("ansi.txt"), text));
    // "Ё" is A8, "ё" B8, "№" B9, "«" AB, "—" 97 in Windows-1251.
    const QByteArray bytes = Bytes("ansi.txt");
    EXPECT_EQ(bytes.left(2), QByteArray("\xA8\xEB"));
    EXPECT_TRUE(bytes.contains('\xB9'));
    EXPECT_TRUE(bytes.contains('\x97'));
    // One byte per character, so the byte count equals the text length.
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(fs.ReadAll(Path("ansi.txt")), text);
}

TEST_F(FileSystemTest, CharactersWindows1251LacksBecomeQuestionMarks) {
    bool lossy = false;
    ASSERT_TRUE(fs.WriteAll(Path("lossy.txt"), QStringLiteral("é中😀x"), TextEncoding::Ansi, &lossy));
    EXPECT_TRUE(lossy);
    EXPECT_EQ(Bytes("lossy.txt"), QByteArray("???x")); // one "?" for the emoji's two code units
    // "€" exists in Windows-1251, so the lossy flag stays false.
    ASSERT_TRUE(fs.WriteAll(Path("fine.txt"), QStringLiteral("Привет €"), TextEncoding::Ansi, &lossy));
    EXPECT_FALSE(lossy);
    EXPECT_TRUE(platform::IsAnsiRepresentable(QStringLiteral("Привет €")));
    EXPECT_FALSE(platform::IsAnsiRepresentable(QStringLiteral("ü")));
    // In UTF-8 nothing is lost.
    ASSERT_TRUE(fs.WriteAll(Path("utf8.txt"), QStringLiteral("é中😀x"), TextEncoding::Utf8, &lossy));
    EXPECT_FALSE(lossy);
    EXPECT_EQ(fs.ReadAll(Path("utf8.txt"), TextEncoding::Utf8), QStringLiteral("é中😀x"));
}

// Every character of the basic plane, alone and in one long text, is encoded as Qt's own Windows-1251
// converter encodes it when the code page holds it, or as one "?" with the loss reported; a lone surrogate is a lost
// character too.
TEST(AnsiEncoding, EveryCharacterMatchesQtsConverter) {
    QStringEncoder reference("windows-1251");
    QStringDecoder back("windows-1251");
    ASSERT_TRUE(reference.isValid() && back.isValid());
    QString all;
    QByteArray expected;
    for (int code = 0; code <= 0xFFFF; ++code) {
        const QChar c(static_cast<char16_t>(code));
        // Lone surrogates are skipped here and tested on their own at the end.
        if (c.isSurrogate()) continue;
        const QByteArray theirs = reference.encode(QString(c));
        // Known when it is a byte of the code page: not a substitute, not a look-alike.
        const bool known = theirs.size() == 1 && back.decode(theirs) == QString(c);
        bool lossy = false;
        const QByteArray ours = platform::EncodeText(QString(c), TextEncoding::Ansi, &lossy);
        ASSERT_EQ(ours, known ? theirs : QByteArray("?")) << code;
        ASSERT_EQ(lossy, !known) << code;
        all += c;
        expected += ours;
    }
    bool lossy = false;
    // The whole plane in one text must encode to the same bytes as the characters one by one.
    EXPECT_EQ(platform::EncodeText(all, TextEncoding::Ansi, &lossy), expected);
    EXPECT_TRUE(lossy);
    const QString surrogates =
        QString(QChar(0xD83D)) + QStringLiteral("я") + QString(QChar(0xDE00)) + QStringLiteral("😀");
    // A lone high surrogate, "я", a lone low surrogate and a full pair give "?", 0xFF, "?" and a
    // single "?" for the pair.
    EXPECT_EQ(platform::EncodeText(surrogates, TextEncoding::Ansi, &lossy), QByteArray("?\xFF??"));
    EXPECT_TRUE(lossy);
    EXPECT_EQ(platform::EncodeText(QStringLiteral("abc"), TextEncoding::Ansi, &lossy), QByteArray("abc"));
    // The lossy flag is set back to false for a text with nothing lost, not merely left unchanged.
    EXPECT_FALSE(lossy);
}

TEST_F(FileSystemTest, Utf8ReadSkipsByteOrderMark) {
    PutBytes("bom.txt", QByteArray("\xEF\xBB\xBF") + QStringLiteral("Да").toUtf8());
    EXPECT_EQ(fs.ReadAll(Path("bom.txt"), TextEncoding::Utf8), QStringLiteral("Да"));
    ASSERT_TRUE(fs.WriteAll(Path("nobom.txt"), QStringLiteral("Да"), TextEncoding::Utf8));
    EXPECT_EQ(Bytes("nobom.txt"), QStringLiteral("Да").toUtf8());
    // Only the first mark is skipped: a second one is part of the text.
    EXPECT_EQ(platform::DecodeText("\xEF\xBB\xBF\xEF\xBB\xBF", TextEncoding::Utf8), QString(QChar(0xFEFF)));
    EXPECT_EQ(platform::DecodeText("\xEF\xBB\xBF\xEF\xBB\xBF"
                                   "a",
                                   TextEncoding::Utf8),
              QString(QChar(0xFEFF)) + "a");
    EXPECT_EQ(platform::DecodeText("a\xEF\xBB\xBF", TextEncoding::Utf8), "a" + QString(QChar(0xFEFF)));
}

TEST_F(FileSystemTest, ReadingAcceptsEveryLineEnd) {
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"", {}},
        {"\r\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
        {"\xC4\xE0\r\n\xCD\xE5\xF2", {"Да", "Нет"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().constData());
        PutBytes("lines.txt", c.bytes);
        bool ok = false;
        EXPECT_EQ(fs.ReadLines(Path("lines.txt"), TextEncoding::Ansi, &ok), c.lines);
        EXPECT_TRUE(ok);
        // The stream must split the text into the same lines as ReadLines.
        platform::TextStream stream = fs.OpenTextFile(Path("lines.txt"));
        ASSERT_TRUE(stream.IsOpen());
        QStringList read;
        while (!stream.AtEndOfStream()) read << stream.ReadLine();
        EXPECT_EQ(read, c.lines);
        EXPECT_EQ(stream.ReadLine(), ""); // past the end
    }
}

TEST_F(FileSystemTest, WrittenLinesEndInCrLf) {
    {
        platform::TextStream out = fs.CreateTextFile(Path("out.txt"));
        ASSERT_TRUE(out.IsOpen());
        out.WriteLine("Раздел");
        // Write keeps the bare LF as it is; only WriteLine adds CR LF.
        out.Write("a\nb");
        out.WriteLine();
        EXPECT_FALSE(fs.FileExists(Path("out.txt"))); // nothing is in the file before Close
        EXPECT_TRUE(out.Close());
    }
    // The Windows-1251 bytes of the first line and CR LF, then a, LF, b, and the CR LF of the
    // empty WriteLine.
    EXPECT_EQ(Bytes("out.txt"), QByteArray("\xD0\xE0\xE7\xE4\xE5\xEB\r\na\nb\r\n"));
    ASSERT_TRUE(fs.WriteLines(Path("lines.txt"), {"1", "2"}));
    EXPECT_EQ(Bytes("lines.txt"), QByteArray("1\r\n2\r\n"));
    // A stream that goes out of scope without Close still writes its text.
    { fs.CreateTextFile(Path("scope.txt")).WriteLine("x"); }
    EXPECT_EQ(Bytes("scope.txt"), QByteArray("x\r\n"));
}

TEST_F(FileSystemTest, AppendKeepsTheOldBytes) {
    PutBytes("log.txt", QByteArray("\xC0\r\n")); // "А" in Windows-1251
    EXPECT_TRUE(fs.AppendLine(Path("log.txt"), "Б"));
    // AppendText adds no line end, unlike AppendLine.
    EXPECT_TRUE(fs.AppendText(Path("log.txt"), "В"));
    EXPECT_EQ(Bytes("log.txt"), QByteArray("\xC0\r\n\xC1\r\n\xC2"));
    EXPECT_TRUE(fs.AppendLine(Path("new.txt"), "x")); // made when missing
    EXPECT_EQ(Bytes("new.txt"), QByteArray("x\r\n"));
    // With the third argument false a missing file is not created, so the open fails.
    EXPECT_FALSE(fs.OpenTextFile(Path("missing.txt"), FileSystem::ForAppending, false).IsOpen());
}

TEST_F(FileSystemTest, FailedOpensAndWritesLeaveFilesAlone) {
    EXPECT_FALSE(fs.OpenTextFile(Path("missing.txt")).IsOpen());
    platform::TextStream none = fs.OpenTextFile(Path("missing.txt"));
    // A stream that failed to open reads as empty, and Close on it reports false.
    EXPECT_TRUE(none.AtEndOfStream());
    EXPECT_EQ(none.ReadLine(), "");
    EXPECT_FALSE(none.Close());

    bool ok = true;
    EXPECT_EQ(fs.ReadAll(Path("missing.txt"), TextEncoding::Ansi, &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_FALSE(fs.WriteAll(Path("no/such/folder/x.txt"), "x"));
    EXPECT_FALSE(fs.CreateTextFile(Path("no/such/folder/x.txt")).IsOpen());
    EXPECT_FALSE(fs.WriteAll(dir.path(), "x")); // a folder is not replaced

    ASSERT_TRUE(fs.WriteAll(Path("keep.txt"), "old"));
    // The second argument false refuses to replace a file that exists, and the old text stays.
    EXPECT_FALSE(fs.CreateTextFile(Path("keep.txt"), false).IsOpen());
    EXPECT_EQ(fs.ReadAll(Path("keep.txt")), "old");
}

TEST_F(FileSystemTest, FailedWriteLeavesTheOldFileWhole) {
    // A read-only folder: the write fails and the old file stays whole, with no temporary left.
    ASSERT_TRUE(fs.CreateFolder(Path("ro")));
    ASSERT_TRUE(fs.WriteAll(Path("ro/doc.txt"), "старое"));
    testsupport::PermissionsApply permissions;
    QFile::setPermissions(Path("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The test stops here unless the folder really refuses new files, so the checks below do test
    // a refused write.
    ASSERT_TRUE(testsupport::FolderRefusesNewFiles(Path("ro")));
    EXPECT_FALSE(fs.WriteAll(Path("ro/doc.txt"), "новое"));
    EXPECT_FALSE(fs.CopyFile(Path("ro/doc.txt"), Path("ro/copy.txt")));
    EXPECT_EQ(fs.ReadAll(Path("ro/doc.txt")), "старое");
    // Only doc.txt is left in the folder: no copy and no temporary file.
    EXPECT_EQ(QDir(Path("ro")).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // Write access to the folder comes back, so the next step tests the file's own read-only
    // permission.
    QFile::setPermissions(Path("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A read-only file: appending fails and leaves it as it was.
    QFile::setPermissions(Path("ro/doc.txt"), QFileDevice::ReadOwner);
    EXPECT_FALSE(fs.AppendLine(Path("ro/doc.txt"), "новое"));
    EXPECT_EQ(fs.ReadAll(Path("ro/doc.txt")), "старое");
}

TEST_F(FileSystemTest, ReadAllReturnsTheTextAsItStands) {
    PutBytes("raw.txt", "a\r\nb\nc\r");
    EXPECT_EQ(fs.ReadAll(Path("raw.txt")), "a\r\nb\nc\r");
    platform::TextStream in = fs.OpenTextFile(Path("raw.txt"));
    EXPECT_EQ(in.ReadLine(), "a");
    // Line counts from 1, so after one line has been read it is 2.
    EXPECT_EQ(in.Line(), 2);
    // ReadAll returns the rest of the text with its mixed line ends unchanged.
    EXPECT_EQ(in.ReadAll(), "b\nc\r");
    EXPECT_TRUE(in.AtEndOfStream());
}

} // namespace
