/*
 * Loads Qt's Russian qtbase translation from the given folder, or from Qt's own translations path,
 * and installs it in the running application.
 */
#include "platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace platform {

bool LoadQtTranslations(const QString& folder) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto translator = std::make_unique<QTranslator>(app);
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          from))
        return false;
    if (!QCoreApplication::installTranslator(translator.get())) return false;
    // The application is the translator's Qt parent, so once it is installed the unique_ptr lets
    // go of it; on any earlier failure it is deleted.
    translator.release();
    return true;
}

} // namespace platform
