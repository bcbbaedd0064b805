// The program's modules: the libraries they need are not loaded when the program starts, each module
// loads and gives what its header declares, and a missing one is named for the user.
#include "gost_crypto/gost_crypto_module.h"
#include "pdf_join/pdf_join_module.h"
#include "platform/modules.h"
#include "zip_files/zip_files_module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The shared libraries the dynamic loader would load for a program or a library, as it lists them
// without running anything.
QString LoadedLibraries(const QString& file) {
    QProcess process;
    process.start(QStringLiteral("ldd"), {file});
    if (!process.waitForFinished(30000)) return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

TEST(ProgramModules, TheProgramStartsWithoutTheLibrariesOfItsModules) {
    const QString program = QCoreApplication::applicationDirPath() + "/zelentar";
    ASSERT_TRUE(QFileInfo::exists(program));
    const QString loaded = LoadedLibraries(program);
    ASSERT_TRUE(loaded.contains("libQt6Widgets")) << loaded.toStdString();
    for (const char* library : {"libqpdf", "libgnutls", "libzip", "libcrypto"})
        EXPECT_FALSE(loaded.contains(library)) << library << " is loaded with the program";
    // Each module brings its own.
    EXPECT_TRUE(LoadedLibraries(platform::ModuleFile("pdf_join")).contains("libqpdf"));
    EXPECT_TRUE(LoadedLibraries(platform::ModuleFile("zip_files")).contains("libzip"));
    EXPECT_TRUE(LoadedLibraries(platform::ModuleFile("gost_crypto")).contains("libcrypto"));
}

TEST(ProgramModules, EachModuleGivesWhatItsHeaderDeclares) {
    QString error;
    EXPECT_NE(ZELENTAR_MODULE_FUNCTION("pdf_join", ZelentarPdfJoin, &error), nullptr) << error.toStdString();
    EXPECT_NE(ZELENTAR_MODULE_FUNCTION("pdf_join", ZelentarPdfPageCount, &error), nullptr) << error.toStdString();
    EXPECT_NE(ZELENTAR_MODULE_FUNCTION("zip_files", ZelentarZipWrite, &error), nullptr) << error.toStdString();
    EXPECT_NE(ZELENTAR_MODULE_FUNCTION("zip_files", ZelentarZipNames, &error), nullptr) << error.toStdString();
    EXPECT_NE(ZELENTAR_MODULE_FUNCTION("gost_crypto", ZelentarGostUnavailableReason, &error), nullptr)
        << error.toStdString();
    EXPECT_NE(ZELENTAR_MODULE_FUNCTION("gost_crypto", ZelentarGostOpenKey, &error), nullptr) << error.toStdString();
    EXPECT_NE(ZELENTAR_MODULE_FUNCTION("gost_crypto", ZelentarGostCloseKey, &error), nullptr) << error.toStdString();
    EXPECT_NE(ZELENTAR_MODULE_FUNCTION("gost_crypto", ZelentarGostSign, &error), nullptr) << error.toStdString();
    EXPECT_NE(ZELENTAR_MODULE_FUNCTION("gost_crypto", ZelentarGostCheck, &error), nullptr) << error.toStdString();
}

TEST(ProgramModules, AMissingModuleOrFunctionIsNamedForTheUser) {
    QString error;
    EXPECT_EQ(platform::ModuleSymbol("no_such_part", "ZelentarNothing", &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("модуль программы \"libzelentar_no_such_part.so\" не найден в папке \"") +
                         QCoreApplication::applicationDirPath() + QStringLiteral("\""));
    EXPECT_EQ(platform::ModuleSymbol("pdf_join", "ZelentarNothing", &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("в модуле программы \"libzelentar_pdf_join.so\" нет функции ZelentarNothing"));
}

} // namespace
