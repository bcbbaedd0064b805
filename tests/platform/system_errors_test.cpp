// A failure that carries a library's own text: the message gives the program's Russian description
// first, the library's text after it in brackets, never the library's English alone.
#include "platform/printer.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool StartsInRussian(const QString& text) {
    return text.contains(QRegularExpression(QStringLiteral("^[А-Яа-яЁё]")));
}

TEST(SystemErrors, AFileThatIsNoPdfIsDescribedInRussianBeforeTheLibrarysText) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bad = dir.path() + QStringLiteral("/плохой.pdf");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a pdf");
    f.close();
    QString error;
    EXPECT_FALSE(platform::JoinPdfFiles({bad}, dir.path() + QStringLiteral("/все.pdf"), &error));
    EXPECT_TRUE(StartsInRussian(error)) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("плохой.pdf"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/все.pdf")));
}

} // namespace
