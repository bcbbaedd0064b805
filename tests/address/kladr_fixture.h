// The small synthetic classifier (dBase files under fixtures/kladr/dbf) imported once per test run
// into a store in a temporary folder.
#pragma once

#include "address/kladr_import.h"
#include "support/source_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

inline QString SmallKladrDbf() {
    return testsupport::FixturePath("kladr/dbf");
}

// A copy of the small dBase set in the folder "dbf" below home, for tests that change or import it.
inline QString CopySmallKladrDbf(const QString& home) {
    const QString dir = home + "/dbf";
    QDir().mkpath(dir);
    for (const char* f : {"KLADR.DBF", "STREET.DBF", "DOMA.DBF"}) QFile::copy(SmallKladrDbf() + "/" + f, dir + "/" + f);
    return dir;
}

// Repeats the records of a dBase file until it holds `records` of them.
inline void EnlargeDbf(const QString& file, int records) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    const auto u16 = [&bytes](int at) { return int(quint8(bytes[at])) | int(quint8(bytes[at + 1])) << 8; };
    const int headerLength = u16(8), recordLength = u16(10), count = u16(4) | u16(6) << 16;
    const QByteArray body = bytes.mid(headerLength, qsizetype(count) * recordLength);
    QByteArray out = bytes.left(headerLength);
    for (int i = 0; i < records; ++i) {
        const int r = i % count;
        out += body.mid(qsizetype(r) * recordLength, recordLength);
    }
    out += '\x1A';
    for (int b = 0; b < 4; ++b) out[4 + b] = char((records >> (8 * b)) & 0xFF);
    f.resize(0);
    f.seek(0);
    f.write(out);
}

// The path of the imported small store; the import runs on the first call.
inline QString SmallKladrStore() {
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        const QString target = dir.path() + QStringLiteral("/small.sqlite");
        address::ImportResult r = address::ImportKladr(SmallKladrDbf(), target);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        path = target;
    }
    return path;
}

} // namespace testsupport
