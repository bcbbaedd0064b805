/*
 * Builds the small texts and values the main window and the XML export need. These are the product
 * name and version from the platform, the window caption made from them, a recipient code looked
 * up among the "dRegions" rows of the definitions, and the auto-save minutes read from a field's
 * text. XmlParameters hands out a single function-local snapshot that callers fill and read. The
 * other functions keep no state and recompute on every call.
 */
#include "settings/xml_params.h"

#include "editor/definitions.h"
#include "platform/app.h"
#include "platform/runtime.h"

#include <cmath>

namespace settings {

XmlExportParameters& XmlParameters() {
    static XmlExportParameters parameters;
    return parameters;
}

QString ProductName() {
    const QString title = platform::AppTitle().trimmed();
    const int colon = title.indexOf(QLatin1Char(':'));
    // The colon must not be the last character. "Гранвел:Зелентарь" gives "Зелентарь", but a title
    // ending in ":" is returned whole.
    if (colon >= 0 && colon < title.size() - 1) return title.mid(colon + 1).trimmed();
    return title;
}

QString VersionText() {
    return QStringLiteral("%1.%2.%3")
        .arg(platform::VersionMajor())
        .arg(platform::VersionMinor())
        .arg(platform::VersionRevision());
}

QString WindowCaptionText(const QString& documentName, bool modified) {
    QString caption;
    const QString name = documentName.trimmed();
    if (!name.isEmpty()) {
        const int slash = name.lastIndexOf(QLatin1Char('/'));
        caption = slash >= 0 ? name.mid(slash + 1) : name;
        caption += modified ? QStringLiteral("* - ") : QStringLiteral(" - ");
    }
    return caption + ProductName() + QLatin1Char(' ') + VersionText();
}

QString RecipientCode(const editor::Definitions& defs, const QString& text) {
    const QString wanted = text.trimmed();
    if (wanted.isEmpty()) return wanted;
    const QString list = QStringLiteral("dRegions");
    const int rows = defs.ClassifierCount();
    // Only rows whose list id is "dRegions" are compared, and the first matching row decides the
    // result.
    for (int i = 0; i < rows; ++i) {
        if (defs.sIdSpr[i] != list) continue;
        const QString& code = defs.sKodXML[i];
        const QString& name = defs.sTSpr[i];
        // The joined forms are the length of their parts and three more: only then are they made.
        const bool joinedLength = wanted.size() == code.size() + name.size() + 3;
        if (wanted == code || wanted == name || (joinedLength && wanted == code + QStringLiteral(" - ") + name) ||
            (joinedLength &&
             wanted.compare(name + QStringLiteral(" (") + code + QLatin1Char(')'), Qt::CaseInsensitive) == 0)) {
            // A matching row whose code is empty or "-" gives back the trimmed text, not that
            // code.
            if (code.isEmpty() || code == QLatin1String("-")) return wanted;
            return code;
        }
    }
    return wanted;
}

int MinutesFromText(const QString& text) {
    // "0" before the text, then its leading number as the program reads numbers.
    bool ok = false;
    // The "0" prefix makes an empty text read as 0, which then returns 0. "15 мин" becomes "015
    // мин", which reads as 15.
    const double value = platform::Val(QStringLiteral("0") + text, &ok);
    if (!ok || !std::isfinite(value) || value <= 0) return 0;
    // Values of 60 and above are capped before rounding, so 75 gives 60.
    if (value >= 60) return 60;
    return static_cast<int>(platform::CIntRound(value));
}

} // namespace settings
