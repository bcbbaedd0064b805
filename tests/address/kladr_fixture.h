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
