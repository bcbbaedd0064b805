// Qt's own texts in Russian: the standard dialogs (print, file, folder, font, colour, progress) and
// the context menus of text fields speak the user's language whatever the machine's locale.
#pragma once

#include <QString>

namespace platform {

// Loads Qt's Russian translations ("qtbase_ru.qm") from a folder, by default Qt's translations folder,
// and installs them in the application. False, and nothing changes, when the file is missing or
// cannot be read: Qt then shows its texts in English and the program goes on.
bool LoadQtTranslations(const QString& folder = {});

} // namespace platform
