/*
 * Text for captions and XML export: a process-wide XmlExportParameters, the product name and
 * version from the platform, the window caption built from them, recipient codes looked up in the
 * dRegions classifier rows, and a minutes value parsed and clamped to 0..60.
 */
#include "settings/xml_params.h"

#include "editor/definitions.h"
#include "platform/app.h"

#include <cmath>

namespace settings {

XmlExportParameters& XmlParameters() {
    // One instance for the whole program, built on first call and shared by every caller.
    static XmlExportParameters parameters;
    return parameters;
}

QString ProductName() {
    const QString title = platform::AppTitle().trimmed();
    const int colon = title.indexOf(QLatin1Char(':'));
    // Only the text after the first colon counts: "Suite: Editor" gives "Editor"; a colon at the
    // very end keeps the whole title.
    if (colon >= 0 && colon < title.size() - 1) return title.mid(colon + 1).trimmed();
    return title;
}

QString VersionText() {
    return QStringLiteral("%1.%2.%3")
        .arg(platform::VersionMajor())
        .arg(platform::VersionMinor())
        .arg(platform::VersionRevision());
}

// Only the part after the last '/' is shown, with an asterisk when modified: "a/b.xml" gives
// "b.xml* - " followed by product and version; an empty name gives product and version alone.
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

// Scans dRegions rows for one whose code, name, "code - name" or, ignoring case, "name (code)"
// equals the trimmed text, and gives that row's code; with no match, or a matching row whose code
// is empty or "-", the trimmed text itself.
QString RecipientCode(const editor::Definitions& defs, const QString& text) {
    const QString wanted = text.trimmed();
    if (wanted.isEmpty()) return wanted;
    const QString list = QStringLiteral("dRegions");
    const int rows = defs.ClassifierCount();
    for (int i = 0; i < rows; ++i) {
        if (defs.sIdSpr[i] != list) continue;
        const QString& code = defs.sKodXML[i];
        const QString& name = defs.sTSpr[i];
        if (wanted == code || wanted == name || wanted == code + QStringLiteral(" - ") + name ||
            wanted.compare(name + QStringLiteral(" (") + code + QLatin1Char(')'), Qt::CaseInsensitive) == 0) {
            if (code.isEmpty() || code == QLatin1String("-")) return wanted;
            return code;
        }
    }
    return wanted;
}

int MinutesFromText(const QString& text) {
    // "0" before the text, then its leading number as the platform reads one: blanks, tabs and line
    // feeds skipped, a sign, digits with one decimal point, an exponent.
    QString s = QStringLiteral("0") + text;
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('\t'));
    s.remove(QLatin1Char('\n'));
    qsizetype i = 0;
    QString number;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) number += s[i++];
    bool point = false;
    while (i < s.size() && (s[i].isDigit() || (s[i] == QLatin1Char('.') && !point))) {
        if (s[i] == QLatin1Char('.')) point = true;
        if (s[i].unicode() > 127) break;
        number += s[i++];
    }
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        QString exponent = QStringLiteral("e");
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) exponent += s[j++];
        const qsizetype digitsStart = j;
        while (j < s.size() && s[j].unicode() < 128 && s[j].isDigit()) exponent += s[j++];
        if (j > digitsStart) number += exponent;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    // Unreadable, zero or negative values give 0; "90" gives 60 and "7.5" gives 8.
    if (!ok || !std::isfinite(value) || value <= 0) return 0;
    if (value >= 60) return 60;
    return static_cast<int>(std::nearbyint(value)); // the default rounding mode: halves to even
}

} // namespace settings
