// The folder of the sources this build was made from, for tests and benchmarks that read files kept
// beside the sources (fixtures, classifier data). The folder comes from one small generated source,
// so that it enters no other compile: a clone at another path takes every other object from the
// compiler cache.
#pragma once

#include <QString>

namespace testsupport {

// The source folder as the build was configured (generated into the build folder).
const char* SourceFolder();

inline QString SourcePath(const QString& relative) {
    return QString::fromUtf8(SourceFolder()) + QLatin1Char('/') + relative;
}
inline QString FixturePath(const QString& relative) {
    return SourcePath(QStringLiteral("tests/fixtures/") + relative);
}

} // namespace testsupport
