// The small synthetic classifier (dBase files under fixtures/kladr/dbf) imported once per test run
// into a store in a temporary folder.
#pragma once

#include "address/kladr_import.h"
#include "support/source_paths.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

inline QString SmallKladrDbf() {
    return testsupport::FixturePath("kladr/dbf");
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
