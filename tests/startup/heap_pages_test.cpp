// The program's heap in transparent huge pages: the desktop entry the program writes starts it with the
// allocator's setting, so that a large document opens with far fewer page faults where the system gives
// huge pages only to programs that ask for them; the program itself never starts again for it.
#include "platform/registry.h"
#include "support/fresh_env.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The words of a desktop entry's Exec value as the desktop runs them, the file in place of %f.
QStringList ExecWords(const QString& value, const QString& file) {
    QString text; // the value's own escapes undone
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            text += next == 's' ? QChar(' ') : next == 'n' ? QChar('\n') : next == 't' ? QChar('\t') : next;
        } else {
            text += value[i];
        }
    }
    QStringList words;
    QString word;
    bool inWord = false, quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '\\' && i + 1 < text.size() && QStringLiteral("\"`$\\").contains(text[i + 1]))
                word += text[++i];
            else if (c == '"')
                quoted = false;
            else
                word += c;
        } else if (c == ' ') {
            if (inWord) words << word;
            word.clear();
            inWord = false;
        } else {
            inWord = true;
            if (c == '"')
                quoted = true;
            else
                word += c;
        }
    }
    if (inWord) words << word;
    for (QString& w : words)
        w = w == QStringLiteral("%f") ? file : w.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return words;
}

class HugePageHeap : public testsupport::FreshEnvironment {};

TEST_F(HugePageHeap, TheDesktopEntryStartsTheProgramWithItsHeapAskingForHugePages) {
    const QString probe = QCoreApplication::applicationDirPath() + "/heap_pages_probe";
    ASSERT_TRUE(QFileInfo::exists(probe));
    const platform::DesktopRegistration reg =
        platform::RegisterDesktopFileType(".qdx", QStringLiteral("Гранвел: Зелентарь"), probe, QString(), false);
    QFile entry(reg.desktopFile);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    QString exec;
    for (const QString& line : QString::fromUtf8(entry.readAll()).split('\n'))
        if (line.startsWith(QStringLiteral("Exec="))) exec = line.mid(5);
    const QString document = QStringLiteral("/tmp/Мои документы/Реестр 1.qdx");
    QStringList words = ExecWords(exec, document);
    ASSERT_GE(words.size(), 2) << exec.toStdString();

    QFile mode("/sys/kernel/mm/transparent_hugepage/enabled");
#if defined(__SANITIZE_ADDRESS__)
    const bool huge = false; // the sanitizers' allocator takes no such setting
#else
    // The allocator asks for huge pages where the system gives them only on request.
    const bool huge = mode.open(QIODevice::ReadOnly) && mode.readAll().contains("[madvise]");
#endif
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("GLIBC_TUNABLES");
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(words.takeFirst(), words);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    const QString expected =
        QStringLiteral("tunables=glibc.malloc.hugetlb=1\nhuge=%1\nargument=%2\n").arg(huge ? 1 : 0).arg(document);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).toStdString(), expected.toStdString());
}

} // namespace
