#include "address/kladr_import_ui.h"

#include "address/kladr.h"
#include "address/kladr_import.h"
#include "platform/progress_window.h"
#include "platform/msgbox_escape.h"
#include "platform/prompter.h"
#include "platform/app.h"
#include "platform/settings_store.h"

#include <QFileInfo>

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

// The question names a folder as a folder; over an existing file it says that the file is replaced, and when.
bool AskToImport(const QString& source, const QString& target) {
    QString question =
        QFileInfo(source).isDir()
            ? QStringLiteral("Папка \"") + source +
                  QStringLiteral("\" не является базой классификатора программы. Импортировать "
                                 "классификатор из нее в \"")
            : QStringLiteral("Файл \"") + source +
                  QStringLiteral("\" не является базой классификатора программы. Импортировать его в \"");
    question += target + QStringLiteral("\"?");
    if (QFileInfo::exists(target))
        question += QStringLiteral(" Прежний классификатор будет заменен, когда импорт завершится успешно.");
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
    // A store that cannot be read holds nothing to keep: the source is offered over it at every opening. One that
    // another program holds is neither read nor replaced now: the dialog tells that it is in use.
    const platform::DbError check = StampOfSource(source).IsEmpty() ? platform::DbError{} : CheckStore(store);
    if (check.kind == platform::DbErrorKind::InUse) return false;
    const bool unreadable = bool(check);
    if (!unreadable && !IsNewerSourceThanStore(source, store, declined)) return false;
    if (!AskToImport(source, store)) {
        if (!unreadable)
            platform::SaveSetting(platform::ProgramName(), kKladrSection, kDeclinedKey, StampOfSource(source).Text());
        return false;
    }
    // A failed or cancelled import has told why and left the old store as it was.
    return ImportWithProgress(source, store);
}

} // namespace address
