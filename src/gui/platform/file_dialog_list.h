// The list of Qt's own file dialog in Russian. The dialog formats sizes and dates with the machine's
// locale ("128 bytes", "1 Dec 2025") and calls a folder "Folder"; the dialogs of the program show them in
// Russian whatever the locale, and widen the size, type and date columns to their texts.
#pragma once

#include <QString>
#include <memory>

class QFileDialog;
class QWidget;

namespace platform {

// Qt's own file dialog (not the desktop's), not yet shown, whose list shows sizes ("128 байт", "292,97 КБ"),
// types ("Папка") and dates ("01.12.2025 09:05") in Russian in columns wide enough for them. While it
// lives the default locale is Russian, so that the names of file types are Russian too; then it is as it
// was.
std::unique_ptr<QFileDialog> MakeRussianFileDialog(QWidget* parent = nullptr, const QString& caption = {});

// The size of a file as the dialogs show it: bytes below 1024, else КБ, МБ, ГБ or ТБ of 1024 with two
// decimals and a decimal comma.
QString FileSizeText(qint64 bytes);

} // namespace platform
