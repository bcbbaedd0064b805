/*
 * Finds a module's functions: ModuleFile names the library in the program's folder, and
 * ModuleSymbol loads it under one lock shared by every caller, keeps its handle per module name
 * and looks the symbol up, putting a clause for the user in `error` when a step fails.
 */
#include "platform/modules.h"

#include "platform/app.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string>

namespace platform {

QString ModuleFile(const char* module) {
    return ProgramFileFolder() + QStringLiteral("/libzelentar_") + QString::fromLatin1(module) + QStringLiteral(".so");
}

void* ModuleSymbol(const char* module, const char* symbol, QString* error) {
    static std::mutex lock;
    static std::map<std::string, void*> loaded;
    const std::lock_guard<std::mutex> hold(lock);
    const QString file = ModuleFile(module);
    const QString name = QFileInfo(file).fileName();
    // The entry is made on first lookup and stays null when loading fails, so a later call tries
    // to load again.
    void*& handle = loaded[module];
    if (!handle) {
        if (!QFileInfo(file).isFile()) {
            if (error)
                *error = QStringLiteral("модуль программы \"") + name + QStringLiteral("\" не найден в папке \"") +
                         QFileInfo(file).path() + QLatin1Char('"');
            return nullptr;
        }
        // Clears any older message, so that what dlerror gives below comes from this dlopen.
        dlerror();
        handle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            if (error)
                *error = QStringLiteral("модуль программы \"") + name + QStringLiteral("\" не загружается (") +
                         QString::fromLocal8Bit(why ? why : "") + QLatin1Char(')');
            return nullptr;
        }
    }
    dlerror();
    void* address = dlsym(handle, symbol);
    if (!address && error)
        *error = QStringLiteral("в модуле программы \"") + name + QStringLiteral("\" нет функции ") +
                 QString::fromLatin1(symbol);
    return address;
}

} // namespace platform
