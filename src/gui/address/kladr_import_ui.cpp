#include "address/kladr_import_ui.h"

#include "address/kladr_import.h"
#include "platform/progress_window.h"
#include "platform/msgbox_escape.h"
#include "platform/prompter.h"
#include "platform/app.h"
#include "platform/settings_store.h"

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

namespace {

// The source whose import over the store the user declined last (a stamp's text), in the settings store.
const QString kKladrSection = QStringLiteral("Kladr");
const QString kDeclinedKey = QStringLiteral("DeclinedSource");

bool AskToImport(const QString& source, const QString& target) {
    const QString question = QStringLiteral("Файл \"") + source +
                             QStringLiteral("\" не является базой классификатора программы. Импортировать его в \"") +
                             target + QStringLiteral("\"?");
    return platform::MsgBox(question, platform::vbYesNo | platform::vbQuestion | platform::vbEscapeNo) ==
           platform::vbYes;
}

} // namespace

QString OfferImport(const QString& source) {
    const QString target = DefaultImportTarget();
    if (!AskToImport(source, target)) return source;
    return ImportWithProgress(source, target) ? target : source;
}

bool OfferNewerSource(const QString& source, const QString& store) {
    const QString declined = platform::GetSetting(platform::ProgramName(), kKladrSection, kDeclinedKey);
    if (!IsNewerSourceThanStore(source, store, declined)) return false;
    if (!AskToImport(source, store)) {
        platform::SaveSetting(platform::ProgramName(), kKladrSection, kDeclinedKey, StampOfSource(source).Text());
        return false;
    }
    // A failed or cancelled import has told why and left the old store as it was.
    return ImportWithProgress(source, store);
}

} // namespace address
