#include "address/kladr_import_ui.h"

#include "address/kladr_import.h"
#include "platform/progress_window.h"
#include "platform/msgbox_escape.h"
#include "platform/prompter.h"

namespace address {

bool ImportWithProgress(const QString& source, const QString& target) {
    platform::ProgressWindow progress(QString(), QStringLiteral("Импорт адресного классификатора из \"") + source +
                                                     QStringLiteral("\"..."));
    ImportResult r =
        ImportKladr(source, target, [&](qint64 done, qint64 total) { return progress.Update(done, total); });
    if (!r.ok && !r.cancelled) platform::MsgBox(r.message, platform::vbExclamation);
    if (r.cancelled) platform::MsgBox(r.message, platform::vbInformation);
    return r.ok;
}

QString OfferImport(const QString& source) {
    const QString target = DefaultImportTarget();
    const QString question = QStringLiteral("Файл \"") + source +
                             QStringLiteral("\" не является базой классификатора программы. Импортировать его в \"") +
                             target + QStringLiteral("\"?");
    if (platform::MsgBox(question, platform::vbYesNo | platform::vbQuestion | platform::vbEscapeNo) != platform::vbYes)
        return source;
    return ImportWithProgress(source, target) ? target : source;
}

} // namespace address
