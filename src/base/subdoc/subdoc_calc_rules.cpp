/*
 * Decides how the calculate command builds its joined text. CalcRuleFor picks the target's rule,
 * TakesPart filters each field row with that rule, JoinValue cleans each raw value, and
 * AppendJoined adds it to the result. A caller gets the rule first and passes the same rule to the
 * other three.
 */
#include "subdoc/subdoc_calc.h"

#include "platform/runtime.h"
#include "startup/text_routines.h"

namespace subdoc {

namespace {
const QString kRequisites = QStringLiteral("NotXML_ИДДРеквДокумента");
const QString kDocumentName = QStringLiteral("NotXML_ИДДНаимДокумента");
} // namespace

CalcRule CalcRuleFor(const QString& key, const QString& calculatedFlag) {
    if (key == kRequisites || key == kDocumentName) return CalcRule::Document;
    // A blank flag is ruled out before its number is read.
    if (!calculatedFlag.trimmed().isEmpty() && platform::Val(calculatedFlag) == 1) return CalcRule::CalculatedField;
    return CalcRule::None;
}

QString LeftOutKey(const QString& targetKey) {
    if (targetKey == kRequisites) return QStringLiteral("Input_Data/Documents/Document/Name");
    if (targetKey == kDocumentName) return QStringLiteral("Document/IssueOrgan&Document/DocI3:IssueOrgan");
    return {};
}

bool TakesPart(CalcRule rule, const QString& targetKey, int targetRow, int row, const QString& key,
               const QString& kind) {
    // The target row and rows of a target without a rule are never joined; table and left-out-key
    // exclusions apply only to the document rule.
    if (rule == CalcRule::None || row == targetRow) return false;
    if (key.isEmpty() || key.startsWith(QStringLiteral("NotXML_"))) return false;
    if (kind == QStringLiteral("Исправить") || kind == QStringLiteral("Пароль")) return false;
    if (rule == CalcRule::Document) return key != LeftOutKey(targetKey) && kind != QStringLiteral("Таблица");
    return true;
}

QString JoinValue(CalcRule rule, const QString& raw) {
    QString text = raw;
    // CleanText rewrites its argument, so it works on a copy; its return value is kept, so "- -"
    // comes back as "-" and is then cleared below.
    QString value = startup::CleanText(text, false);
    // Only "\r\n" pairs become blanks; a lone "\n" stays.
    if (rule == CalcRule::CalculatedField) value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    if (value == QStringLiteral("-")) value.clear();
    return value;
}

void AppendJoined(QString& result, const QString& value) {
    if (value.isEmpty()) return;
    // The first value is taken as it is; later ones follow the trimmed result: "A" then "B" gives
    // "A, B".
    result = result.isEmpty() ? value : result.trimmed() + QStringLiteral(", ") + value;
}

} // namespace subdoc
