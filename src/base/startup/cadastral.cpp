/*
 * Classifies and checks the cadastral numbers a user types, and builds the protocol messages about
 * them. CadastralNumberKind guesses a kind from 0 to 5 by counting colons, with the expected kind
 * deciding the ambiguous counts, and appends "1" when a part breaks its length rule.
 * CheckCadastralNumber takes that code and strips the characters that are not allowed. It then
 * builds a head with Message and a body with KindBody, and writes the results to the protocol when
 * asked. Its return value is either the value as typed or the cleaned value, depending on which
 * message came out.
 */
#include "startup/cadastral.h"

#include "startup/protocol.h"
#include "startup/text_routines.h"

#include <QStringList>

namespace startup {

namespace {

// Only digits, the colon, the slash and parentheses are kept. Blanks, letters and other signs are
// dropped by KeepCadastralChars.
bool IsCadastralChar(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u':' || c == u'/' || c == u'(' || c == u')';
}

// Whether part `index` of a number keeps its length rule; a part 6 or later has none and fails.
bool PartFits(const QStringList& parts, int index) {
    // A missing part fails. With "77:01" and an expected kind of 2, the kind falls to 0 and parts
    // 0 and 1 ("77", "01") are checked, both of length 2.
    if (index >= parts.size()) return false;
    const qsizetype length = parts.at(index).size();
    switch (index) {
    case 0:
    case 1:
        return length == 2;
    case 2:
        return length == 6 || length == 7;
    case 3:
    case 4:
    case 5:
        return length >= 1;
    default:
        return false;
    }
}

// Both tables are indexed by kind 0..5, and their accessors range-check that index. The UTF-8
// literals are decoded with fromUtf8.
const char* const kNominative[] = {
    "кадастровый район",
    "кадастровый квартал",
    "кадастровый номер земельного участка",
    "обозначение образуемого земельного участка или части",
    "кадастровый номер объекта недвижимости",
    "кадастровый номер помещения",
};
const char* const kGenitive[] = {
    "кадастрового района",
    "кадастрового квартала",
    "кадастрового номера земельного участка",
    "обозначения образуемого земельного участка или части",
    "кадастрового номера объекта недвижимости",
    "кадастрового номера помещения",
};

// What a message says after its head, for a found kind code; "" when the code has no message.
QString KindBody(const QString& code, int expected, const QString& cleaned, const QString& required) {
    // The quoted value is the cleaned one, not the value as typed.
    const QString v = QStringLiteral("\"") + cleaned + QStringLiteral("\"");
    const QString tail = QStringLiteral(". Требуется: ") + required;
    // For an expected building (4) or room (5), code "2" gives no body. Code "21" is then worded
    // as a building number written in the format of a land-parcel number.
    const bool building = expected == 4 || expected == 5;
    if (code == QLatin1String("0")) return QStringLiteral("введен кадастровый район ") + v + tail;
    if (code == QLatin1String("1")) return QStringLiteral("введен кадастровый квартал ") + v + tail;
    if (code == QLatin1String("2"))
        return building ? QString() : QStringLiteral("введен кадастровый номер земельного участка ") + v + tail;
    if (code == QLatin1String("3"))
        return QStringLiteral("введено обозначение образуемого земельного участка или части ") + v + tail;
    if (code == QLatin1String("4")) return QStringLiteral("введен кадастровый номер объекта недвижимости ") + v + tail;
    if (code == QLatin1String("5")) return QStringLiteral("введен кадастровый номер помещения ") + v + tail;
    if (code == QLatin1String("01"))
        return QStringLiteral("введен кадастровый район, при этом значение ") + v +
               QStringLiteral(" не соответствует формату кадастрового района ХХ:ХХ") + tail;
    if (code == QLatin1String("11"))
        return QStringLiteral("введен кадастровый квартал, при этом значение ") + v +
               QStringLiteral(" не соответствует формату кадастрового квартала ХХ:ХХ:ХХХХХХХ") + tail;
    if (code == QLatin1String("21"))
        return (building ? QStringLiteral("введен кадастровый номер ОН в формате номера земельного участка, при этом "
                                          "значение ")
                         : QStringLiteral("введен кадастровый номер земельного участка, при этом значение ")) +
               v + QStringLiteral(" не соответствует формату кадастрового номера земельного участка ХХ:ХХ:ХХХХХХХ:N") +
               tail;
    if (code == QLatin1String("31"))
        return QStringLiteral("введено обозначение образуемого земельного участка или части, при этом значение ") + v +
               QStringLiteral(" не соответствует формату ХХ:ХХ:ХХХХХХХ:N/Обозначение") + tail;
    if (code == QLatin1String("41"))
        return QStringLiteral("введен кадастровый номер объекта недвижимости, при этом значение ") + v +
               QStringLiteral(" не соответствует формату ХХ:ХХ:ХХХХХХХ:N:NОН") + tail;
    if (code == QLatin1String("51"))
        return QStringLiteral("введен кадастровый номер помещения, при этом значение ") + v +
               QStringLiteral(" не соответствует формату ХХ:ХХ:ХХХХХХХ:N:NОН:Nпом") + tail;
    return {};
}

// A whole message: the head for a field or a table cell, then the body.
QString Message(bool error, const QString& body, const QString& fieldName, int row, const QString& tableName) {
    const QString section = Protocol().MessageSection;
    // A row of -1 means a plain field. Any other row names a cell of the table, with its row
    // number in the text.
    if (row == -1) {
        return (error ? QStringLiteral("Некорректно заполнено поле \"")
                      : QStringLiteral("Возможно, некорректно заполнено поле \"")) +
               fieldName + QStringLiteral("\" в разделе \"") + section + QStringLiteral("\", ") + body;
    }
    return (error ? QStringLiteral("Некорректно заполнена таблица \"")
                  : QStringLiteral("Возможно, некорректно заполнена таблица \"")) +
           tableName + QStringLiteral("\" в разделе \"") + section + QStringLiteral("\". В поле \"") + fieldName +
           QStringLiteral("\" строки ") + QString::number(row) + QStringLiteral(" ") + body;
}

} // namespace

QString KeepCadastralChars(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (IsCadastralChar(c)) out.append(c);
    return out;
}

QString CadastralKindName(int kind) {
    return kind >= 0 && kind <= 5 ? QString::fromUtf8(kNominative[kind]) : QString();
}

QString CadastralKindGenitive(int kind) {
    return kind >= 0 && kind <= 5 ? QString::fromUtf8(kGenitive[kind]) : QString();
}

QString CadastralNumberKind(const QString& text, int expectedKind) {
    // No colon at all is always code "-1", whatever kind is expected.
    const qsizetype colons = text.count(u':');
    if (colons == 0) return QStringLiteral("-1");
    if (colons == 1) {
        // With one colon and nothing allowed before it, as in ":ЗУ1" or "ЗУ:1", the text is taken
        // as a designation, code "3".
        const QString head = text.left(text.indexOf(u':') + 1);
        bool plain = true;
        for (QChar c : head)
            if (c != u':' && IsCadastralChar(c)) plain = false;
        if (plain) return QStringLiteral("3");
    }
    const int c = static_cast<int>(colons);
    int kind = expectedKind;
    // The expected kind wins when the count suits it: kinds 0..3 need kind+1 colons and kinds 4..5
    // need as many colons as the kind. Otherwise, for example, 2 colons with an expected 4 give
    // kind 1, and 5 colons with an expected 2 give kind 5.
    const bool fits = (expectedKind <= 3 && c == expectedKind + 1) || (expectedKind >= 4 && c == expectedKind);
    if (!fits) kind = c <= 4 ? c - 1 : c;
    const QStringList parts = text.split(u':');
    // In "77:01:0001001:15:ЗУ1", a fifth part holding "зу" in any case turns kind 4 into the
    // designation kind 3.
    if (kind == 4 && parts.size() > 4 && parts.at(4).toLower().contains(QStringLiteral("зу"))) kind = 3;
    QString result = QString::number(kind);
    // Kinds 0 and 1 check one part more than their number. A quarter "77:01:0001001" (kind 1)
    // checks parts 0 to 2, with lengths 2, 2 and 7.
    const int last = kind <= 1 ? kind + 1 : kind;
    for (int i = 0; i <= last; ++i) {
        // Only the first failing part counts, so at most one "1" is appended. This gives the codes
        // "01" to "51" that KindBody knows.
        if (!PartFits(parts, i)) {
            result += QLatin1Char('1');
            break;
        }
    }
    return result;
}

QString CheckCadastralNumber(const QString& value, int expectedKind, const QString& fieldName, int row,
                             const QString& tableName, bool saveFlag, bool writeFlag) {
    const QString code = CadastralNumberKind(value, expectedKind);
    const QString required = CadastralKindName(expectedKind);
    // A field's body begins with the closing quote of the section and a comma (the head holds
    // them); a table cell's with a blank (also in the head).
    QString message;
    bool error = false;
    QString cleaned = value;
    QString charsWarning;

    // A value without a colon is an error, and its message quotes the value as typed.
    if (code == QLatin1String("-1")) {
        error = true;
        message = Message(true,
                          QStringLiteral("введено значение \"") + value +
                              QStringLiteral("\", не соответствующее формату ") + CadastralKindGenitive(expectedKind),
                          fieldName, row, tableName);
    } else {
        // For designations, only the text up to the last colon is stripped, and the tail after it
        // is kept as typed. ":ЗУ1" stays ":ЗУ1".
        if (code == QLatin1String("3") || code == QLatin1String("31")) {
            const QString trimmed = TrimBlanks(value);
            const qsizetype lastColon = trimmed.lastIndexOf(u':');
            cleaned = KeepCadastralChars(trimmed.left(lastColon + 1)) + trimmed.mid(lastColon + 1);
        } else {
            cleaned = KeepCadastralChars(value);
        }
        // A code with the appended "1" never equals a plain kind number, so every format failure
        // reaches KindBody.
        if (code != QString::number(expectedKind)) {
            const QString body = KindBody(code, expectedKind, cleaned, required);
            // An empty body leaves no kind message. This happens for code "2" when a building or
            // room is expected.
            if (!body.isEmpty()) message = Message(false, body, fieldName, row, tableName);
        }
        if (cleaned != value) {
            // The warning names the value that is kept: the cleaned one when the kind is wrong too.
            const QString stored = message.isEmpty() ? value : cleaned;
            charsWarning = Message(false,
                                   QStringLiteral("введено значение \"") + value +
                                       QStringLiteral("\", где найдены символы, не являющиеся цифрами или знаком "
                                                      "\":\". Сохраненное значение: ") +
                                       stored,
                                   fieldName, row, tableName);
        }
    }
    // The note about real-estate objects is appended to any kind-4 message, the no-colon error
    // included.
    if (expectedKind == 4 && !message.isEmpty()) {
        message += QStringLiteral(
            ". Кадастровый номер объекта недвижимости, расположенного на ЗУ, должен быть актуальным номером здания, "
            "сооружения или объекта незавершенного строительства. Условные номера, номера, содержащие буквы, номера "
            "помещений (например, квартир) не следует указывать в XML-документе. Эти номера можно указать в "
            "заключении кадастрового инженера");
    }
    if (writeFlag) {
        // The character warning is written before the kind message. The two calls differ only in
        // the fourth argument: 0 for the no-colon error and -1 otherwise.
        if (!charsWarning.isEmpty())
            WriteProtocol(false, charsWarning, 2, -1, false, !saveFlag, QString(), false, saveFlag, false);
        if (!message.isEmpty())
            WriteProtocol(false, message, 2, error ? 0 : -1, false, !saveFlag, QString(), false, saveFlag, false);
    }
    // No message gives the value as typed, even when characters were stripped. An error also gives
    // the value as typed. A kind warning gives the cleaned value.
    if (message.isEmpty()) return value;
    return error ? value : cleaned;
}

} // namespace startup
