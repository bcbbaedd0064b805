/*
 * Turns one libxml2 error, as gathered in an XmlParserError, into an XmlIssue with a Russian
 * message for the user. DescribeXmlError copies the line, element, attribute and the parser's own
 * words, then words the error by its domain. Parser errors and schema validity errors each have
 * their own switch over the error code; namespace and encoding errors are worded in place. Parser
 * errors about names are refined by looking at the text just before and after the place where the
 * parser stopped. Schema errors are refined by pulling names, types and the attribute out of the
 * parser's English message with regular expressions. Any error still without words gets a general
 * message.
 */
#include "platform/xml_error_text.h"

#include <QRegularExpression>

#include <libxml/xmlerror.h>

namespace platform {

namespace {

// Every name and value in the messages is shown in straight double quotes.
QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The names a schema error lists as expected ("Expected is ( {urn:x}A, B )"), without their namespaces.
QString ExpectedNames(const QString& message) {
    // The optional "one of " lets both wordings match. The greedy group runs to the last " )". For
    // example, "Expected is one of ( {urn:x}A, B )." captures "{urn:x}A, B".
    static const QRegularExpression list(QStringLiteral("Expected is (?:one of )?\\( (.*) \\)"));
    const QRegularExpressionMatch m = list.match(message);
    if (!m.hasMatch()) return {};
    // Removes every "{namespace}" part, so "{urn:x}A, B" becomes "A, B". trimmed() then drops the
    // blanks left at either end.
    static const QRegularExpression ns(QStringLiteral("\\{[^}]*\\}"));
    return m.captured(1).remove(ns).trimmed();
}

// The type a schema error names ("... of the atomic type 'xs:decimal'"); "" when it names none.
QString TypeName(const QString& message) {
    // Only the first name quoted after "atomic type", "list type" or "union type" is taken. For
    // example, "atomic type 'xs:decimal'" gives "xs:decimal".
    static const QRegularExpression type(QStringLiteral("(?:atomic|list|union) type '([^']*)'"));
    const QRegularExpressionMatch m = type.match(message);
    return m.hasMatch() ? m.captured(1) : QString();
}

// What a value of a built-in type looks like, in words; "" for other types.
QString TypeInWords(const QString& type) {
    // The map is keyed by local type name. Names it does not hold give an empty string from
    // value(), and the caller then names the type as written.
    static const QHash<QString, QString> words = {
        {QStringLiteral("decimal"), QStringLiteral("десятичное число (с точкой, без пробелов)")},
        {QStringLiteral("integer"), QStringLiteral("целое число")},
        {QStringLiteral("int"), QStringLiteral("целое число")},
        {QStringLiteral("long"), QStringLiteral("целое число")},
        {QStringLiteral("short"), QStringLiteral("целое число")},
        {QStringLiteral("byte"), QStringLiteral("целое число")},
        {QStringLiteral("positiveInteger"), QStringLiteral("целое положительное число")},
        {QStringLiteral("nonNegativeInteger"), QStringLiteral("целое неотрицательное число")},
        {QStringLiteral("unsignedInt"), QStringLiteral("целое неотрицательное число")},
        {QStringLiteral("unsignedLong"), QStringLiteral("целое неотрицательное число")},
        {QStringLiteral("double"), QStringLiteral("число")},
        {QStringLiteral("float"), QStringLiteral("число")},
        {QStringLiteral("date"), QStringLiteral("дата в виде ГГГГ-ММ-ДД")},
        {QStringLiteral("dateTime"), QStringLiteral("дата и время в виде ГГГГ-ММ-ДДTчч:мм:сс")},
        {QStringLiteral("time"), QStringLiteral("время в виде чч:мм:сс")},
        {QStringLiteral("gYear"), QStringLiteral("год из четырех цифр")},
        {QStringLiteral("boolean"), QStringLiteral("логическое значение (true, false, 1 или 0)")},
    };
    // Any prefix is dropped, so "xs:decimal" and "xsd:decimal" both look up "decimal". A name with
    // no colon is looked up as it stands.
    const qsizetype colon = type.indexOf(QLatin1Char(':'));
    return words.value(colon < 0 ? type : type.mid(colon + 1));
}

// The attribute a schema error is about ("Element 'x', attribute 'a': ..."); "" when none.
QString AttributeOf(const QString& message) {
    // The pattern is anchored at the start, so only a message that opens this way yields an
    // attribute. For example, "Element 'x', attribute 'a': ..." gives "a".
    static const QRegularExpression attribute(QStringLiteral("^Element '[^']*', attribute '([^']*)'"));
    const QRegularExpressionMatch m = attribute.match(message);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Whether a character may stand inside an XML name, as the parser reads names (either half of a surrogate
// pair may: every character beyond the Basic Plane up to U+EFFFF can).
bool IsNameCharacter(QChar c) {
    // Both halves of a surrogate pair pass one by one, so a character beyond the Basic Plane keeps
    // a name going as a whole. The BMP ranges leave out characters such as U+00D7 and U+00F7.
    const char16_t u = c.unicode();
    const auto in = [u](char16_t from, char16_t to) { return u >= from && u <= to; };
    return in(u'a', u'z') || in(u'A', u'Z') || in(u'0', u'9') || u == u'_' || u == u':' || u == u'-' || u == u'.' ||
           u == 0xB7 || in(0xC0, 0xD6) || in(0xD8, 0xF6) || in(0xF8, 0x37D) || in(0x37F, 0x1FFF) ||
           in(0x200C, 0x200D) || in(0x203F, 0x2040) || in(0x2070, 0x218F) || in(0x2C00, 0x2FEF) || in(0x3001, 0xD7FF) ||
           c.isSurrogate() || in(0xF900, 0xFDCF) || in(0xFDF0, 0xFFFD);
}

// The first character of a text (both halves of a surrogate pair); "" for an empty text.
QString FirstCharacter(const QString& text) {
    if (text.isEmpty()) return {};
    // Takes two code units only when a high surrogate is followed by a low one. A lone surrogate
    // is returned on its own.
    return text.left(text[0].isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate() ? 2 : 1);
}

// A name the parser broke off at a character no name may hold: the part read, and whether it is an
// element's name (right after "<") or an attribute's.
struct BrokenName {
    QString read;
    bool element = false;
};
BrokenName NameBefore(const QString& textBefore) {
    // Walks back from the end over name characters, so read is the part of the name the parser had
    // passed. For example, "<a b" gives read "b" with element false, and "<ab" gives "ab" with
    // element true.
    qsizetype start = textBefore.size();
    while (start > 0 && IsNameCharacter(textBefore[start - 1])) --start;
    BrokenName name;
    name.read = textBefore.mid(start);
    // An attribute name follows a blank, so only a "<" right before the name marks an element
    // name. An empty read at the very start gives false.
    name.element = start > 0 && textBefore[start - 1] == QLatin1Char('<');
    return name;
}

// "The name holds a character that no name may hold", with the name as written up to its end.
QString BadCharacterText(const BrokenName& name, const QString& textAfter) {
    // The name goes on to the first blank or piece of tag punctuation, so the bad character and
    // what follows it are shown as part of the name. For example, textBefore "<ab" with textAfter
    // "§c>" gives the element name "ab§c" and the character "§".
    qsizetype end = 0;
    while (end < textAfter.size()) {
        const QChar c = textAfter[end];
        if (IsBlank(c) || QStringView(u"<>/=\"'?").contains(c)) break;
        ++end;
    }
    return (name.element ? QStringLiteral("Имя элемента ") : QStringLiteral("Имя атрибута ")) +
           Quoted(name.read + textAfter.left(end)) + QStringLiteral(" содержит недопустимый в имени знак ") +
           Quoted(FirstCharacter(textAfter));
}

// An attribute's name could not be read where the parser stopped.
QString MalformedAttributeText(const XmlParserError& e) {
    // A "/" at the stopping place is worded as a broken end of an empty-element tag: "/" must be
    // followed at once by ">".
    const QString at = FirstCharacter(e.textAfter);
    if (at == QLatin1String("/"))
        return QStringLiteral("Атрибут или конец тега записан с ошибкой: за знаком \"/\" должен сразу следовать "
                              "знак \">\"");
    const BrokenName name = NameBefore(e.textBefore);
    // When a name was being read and the text goes on, the name was broken off at a bad character.
    // Otherwise the attribute began with a bad character, or the text ended there.
    if (!name.read.isEmpty() && !at.isEmpty()) return BadCharacterText(name, e.textAfter);
    return at.isEmpty()
               ? QStringLiteral("Атрибут записан с ошибкой")
               : QStringLiteral("Атрибут записан с ошибкой: имя атрибута не может начинаться со знака ") + Quoted(at);
}

// Whether the tag the parser was reading is an end tag: the last "<" before the place is "</".
bool InEndTag(const QString& textBefore) {
    // Only the last "<" counts. "<a></a" is in an end tag; "<a><b" is not, and neither is a text
    // with no "<" at all.
    const qsizetype open = textBefore.lastIndexOf(QLatin1Char('<'));
    return open >= 0 && QStringView(textBefore).mid(open).startsWith(u"</");
}

// Fills in the message, and for some codes the element or attribute, of an issue that already
// carries the line and the parser's words. Codes not listed leave the message empty, so
// DescribeXmlError's general text takes over.
XmlIssue DescribeParserError(const XmlParserError& e, XmlIssue issue) {
    // Errors about the text inside an element name the element being read; errors about a start tag do not,
    // as the parser is then still inside the tag's parent.
    const auto inside = [&] { issue.element = e.inElement; };
    switch (e.code) {
    case XML_ERR_DOCUMENT_EMPTY:
        issue.message = QStringLiteral("Документ пуст или не начинается с элемента: не найден знак \"<\"");
        break;
    case XML_ERR_DOCUMENT_END:
    case XML_ERR_EXTRA_CONTENT:
        issue.message = QStringLiteral("Лишнее содержимое после закрывающего тега корневого элемента: в документе "
                                       "может быть только один корневой элемент");
        break;
    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_ENCODING:
        inside();
        // A str1 starting with "Bytes:" is worded as undecodable bytes, as
        // XML_ERR_INVALID_ENCODING is. Any other invalid character is worded as a character XML
        // does not allow.
        issue.message = e.str1.startsWith(QLatin1String("Bytes:")) || e.code == XML_ERR_INVALID_ENCODING
                            ? QStringLiteral("Байты файла не являются текстом в кодировке документа (UTF-8, если "
                                             "объявление XML не называет другую)")
                            : QStringLiteral("Недопустимый в XML символ");
        break;
    case XML_ERR_ENTITYREF_SEMICOL_MISSING:
        inside();
        issue.message = QStringLiteral("Ссылка на сущность не закончена знаком \";\" (знак \"&\" в тексте "
                                       "записывается как &amp;)");
        break;
    case XML_ERR_UNDECLARED_ENTITY:
        inside();
        // str1 is the entity name, shown back as it was written: "nbsp" becomes "&nbsp;".
        issue.message = QStringLiteral("Сущность \"&") + e.str1 +
                        QStringLiteral(";\" не объявлена (знак \"&\" в тексте записывается как &amp;)");
        break;
    case XML_ERR_UNKNOWN_ENCODING:
    case XML_ERR_UNSUPPORTED_ENCODING:
        // str1 carries the encoding name taken from the declaration.
        issue.message = QStringLiteral("Кодировка ") + Quoted(e.str1) +
                        QStringLiteral(", указанная в объявлении XML, не поддерживается");
        break;
    case XML_ERR_LT_IN_ATTRIBUTE:
        issue.message = QStringLiteral("Знак \"<\" в значении атрибута не допускается (записывается как &lt;)");
        break;
    case XML_ERR_ATTRIBUTE_NOT_STARTED:
        issue.message = QStringLiteral("Значение атрибута не заключено в кавычки");
        break;
    case XML_ERR_ATTRIBUTE_NOT_FINISHED:
        issue.message = QStringLiteral("Значение атрибута не закрыто кавычкой");
        break;
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE: {
        // A name broken off at a character no name may hold is no attribute without a value.
        const QString at = FirstCharacter(e.textAfter);
        const BrokenName name = NameBefore(e.textBefore);
        // A blank, "/", ">", a quote or "<" after the name marks a real attribute without a value,
        // and those fall through to the message naming str1. Any other following character means
        // the name itself broke.
        if (!name.read.isEmpty() && !at.isEmpty() && !IsBlank(at[0]) && !QStringView(u"/>\"'<").contains(at[0])) {
            issue.message = BadCharacterText(name, e.textAfter);
            break;
        }
        issue.attribute = e.str1;
        issue.message = QStringLiteral("У атрибута ") + Quoted(e.str1) + QStringLiteral(" нет значения");
        break;
    }
    case XML_ERR_ATTRIBUTE_REDEFINED:
        issue.attribute = e.str1;
        issue.message = QStringLiteral("Атрибут ") + Quoted(e.str1) + QStringLiteral(" указан в элементе дважды");
        break;
    case XML_ERR_COMMENT_NOT_FINISHED:
        issue.message = QStringLiteral("Комментарий не закрыт: нет \"-->\"");
        break;
    case XML_ERR_HYPHEN_IN_COMMENT:
        issue.message = QStringLiteral("Два дефиса подряд внутри комментария не допускаются");
        break;
    case XML_ERR_XMLDECL_NOT_STARTED:
    case XML_ERR_XMLDECL_NOT_FINISHED:
    case XML_ERR_ENCODING_NAME:
    case XML_ERR_STRING_NOT_STARTED:
    case XML_ERR_STRING_NOT_CLOSED:
        // Every fault in the declaration's own syntax shares one message; the parser's words stay
        // in detail.
        issue.message = QStringLiteral("Объявление XML записано с ошибкой");
        break;
    case XML_ERR_RESERVED_XML_NAME:
        issue.message = QStringLiteral("Объявление XML допускается только в самом начале файла");
        break;
    case XML_ERR_SPACE_REQUIRED:
        issue.message = QStringLiteral("Ошибка в записи атрибутов элемента или пропущен пробел");
        break;
    case XML_ERR_NAME_REQUIRED:
        // One code for every name missing; the parser's words tell which.
        if (e.message.contains(QLatin1String("attribute name"))) {
            issue.message = MalformedAttributeText(e);
        } else if (e.message.contains(QLatin1String("EntityRef: no name"))) {
            inside();
            issue.message = QStringLiteral("После знака \"&\" нет имени сущности (знак \"&\" в тексте записывается "
                                           "как &amp;)");
        } else if (e.message.contains(QLatin1String("invalid element name"))) {
            inside();
            issue.message = QStringLiteral("После знака \"<\" нет имени элемента (знак \"<\" в тексте записывается "
                                           "как &lt;)");
        } else {
            issue.message = QStringLiteral("Нет имени там, где оно требуется");
        }
        break;
    case XML_ERR_LT_REQUIRED:
        issue.message = QStringLiteral("Ожидался знак \"<\"");
        break;
    case XML_ERR_GT_REQUIRED:
        // The parser names the element of a start tag only.
        if (!e.str1.isEmpty()) {
            issue.element = e.str1;
            issue.message =
                QStringLiteral("Начальный тег элемента ") + Quoted(e.str1) + QStringLiteral(" не закрыт знаком \">\"");
        } else if (InEndTag(e.textBefore)) {
            inside();
            issue.message = QStringLiteral("Закрывающий тег не закрыт знаком \">\"");
        } else {
            issue.message = QStringLiteral("Тег не закрыт знаком \">\"");
        }
        break;
    case XML_ERR_LTSLASH_REQUIRED:
        inside();
        issue.message = QStringLiteral("Ожидался закрывающий тег элемента");
        break;
    case XML_ERR_EQUAL_REQUIRED:
        issue.message = QStringLiteral("После имени атрибута нет знака \"=\"");
        break;
    case XML_ERR_TAG_NAME_MISMATCH:
        issue.element = e.str1;
        issue.message = QStringLiteral("Закрывающий тег \"</") + e.str2 +
                        QStringLiteral(">\" не соответствует открывающему тегу \"<") + e.str1 +
                        QStringLiteral(">\" в строке ") + QString::number(e.int1);
        break;
    case XML_ERR_TAG_NOT_FINISHED:
        // The issue names the element left open, not the place where the text ends; int1 is the
        // line where that element opened.
        issue.element = e.str1;
        issue.message = QStringLiteral("Документ обрывается: у элемента ") + Quoted(e.str1) +
                        QStringLiteral(", открытого в строке ") + QString::number(e.int1) +
                        QStringLiteral(", нет закрывающего тега");
        break;
    case XML_ERR_NOT_WELL_BALANCED:
        inside();
        issue.message = QStringLiteral("Открывающие и закрывающие теги не соответствуют друг другу");
        break;
    default:
        break;
    }
    return issue;
}

XmlIssue DescribeSchemaError(const XmlParserError& e, XmlIssue issue) {
    // An attribute the error already carries wins. Otherwise it is read from the start of the
    // message.
    if (issue.attribute.isEmpty()) issue.attribute = AttributeOf(e.message);
    const QString value = QStringLiteral("Значение ") + Quoted(e.str1);
    // A length facet gives the length and the allowed length; for an attribute, after its value.
    const bool lengthAfterValue = !e.str3.isEmpty();
    const QString length = lengthAfterValue ? e.str2 : e.str1;
    const QString allowedLength = lengthAfterValue ? e.str3 : e.str2;
    switch (e.code) {
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1:
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_2:
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_3: {
        // A known built-in type is worded, so 'xs:decimal' asks for a decimal number with a point.
        // An unknown type is named as written. With no type at all, the message only says the
        // value is not allowed.
        const QString type = TypeName(e.message);
        const QString words = TypeInWords(type);
        issue.message = value + QStringLiteral(" недопустимо") +
                        (words.isEmpty() ? (type.isEmpty() ? QString() : QStringLiteral(" для типа ") + type)
                                         : QStringLiteral(": ожидается ") + words);
        break;
    }
    case XML_SCHEMAV_CVC_LENGTH_VALID:
        issue.message = QStringLiteral("Длина значения ") + length + QStringLiteral(", а должна быть ") + allowedLength;
        break;
    case XML_SCHEMAV_CVC_MINLENGTH_VALID:
        issue.message = QStringLiteral("Значение короче допустимого: его длина ") + length +
                        QStringLiteral(", наименьшая допустимая ") + allowedLength;
        break;
    case XML_SCHEMAV_CVC_MAXLENGTH_VALID:
        issue.message = QStringLiteral("Значение длиннее допустимого: его длина ") + length +
                        QStringLiteral(", наибольшая допустимая ") + allowedLength;
        break;
    case XML_SCHEMAV_CVC_MININCLUSIVE_VALID:
        // str2 holds the bound. The four range cases differ only in their wording.
        issue.message = value + QStringLiteral(" меньше наименьшего допустимого ") + e.str2;
        break;
    case XML_SCHEMAV_CVC_MAXINCLUSIVE_VALID:
        issue.message = value + QStringLiteral(" больше наибольшего допустимого ") + e.str2;
        break;
    case XML_SCHEMAV_CVC_MINEXCLUSIVE_VALID:
        issue.message = value + QStringLiteral(" должно быть больше ") + e.str2;
        break;
    case XML_SCHEMAV_CVC_MAXEXCLUSIVE_VALID:
        issue.message = value + QStringLiteral(" должно быть меньше ") + e.str2;
        break;
    case XML_SCHEMAV_CVC_TOTALDIGITS_VALID:
        issue.message = QStringLiteral("В значении ") + Quoted(e.str1) +
                        QStringLiteral(" больше цифр, чем допускается (") + e.str2 + QLatin1Char(')');
        break;
    case XML_SCHEMAV_CVC_FRACTIONDIGITS_VALID:
        issue.message = QStringLiteral("В значении ") + Quoted(e.str1) +
                        QStringLiteral(" больше цифр после запятой, чем допускается (") + e.str2 + QLatin1Char(')');
        break;
    case XML_SCHEMAV_CVC_PATTERN_VALID:
        // str2 is the pattern, quoted as it stands in the schema error.
        issue.message = value + QStringLiteral(" не соответствует образцу ") + Quoted(e.str2);
        break;
    case XML_SCHEMAV_CVC_ENUMERATION_VALID:
        issue.message = value + QStringLiteral(" не входит в перечень допустимых значений");
        break;
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_1:
        issue.message = QStringLiteral("Элемент должен быть пустым");
        break;
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_2:
        issue.message = QStringLiteral("Элемент не может содержать вложенные элементы, только значение");
        break;
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_3:
        issue.message = QStringLiteral("Текст внутри элемента не допускается: в нем могут быть только вложенные "
                                       "элементы");
        break;
    case XML_SCHEMAV_CVC_ELT_1:
        issue.message = QStringLiteral("Корневой элемент не описан в схеме");
        break;
    case XML_SCHEMAV_DOCUMENT_ELEMENT_MISSING:
        issue.message = QStringLiteral("В документе нет корневого элемента");
        break;
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_3_2_1:
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_3_2_2:
        // str1 names the attribute when set; otherwise the attribute found earlier stays.
        issue.attribute = e.str1.isEmpty() ? issue.attribute : e.str1;
        issue.message =
            QStringLiteral("Атрибут ") + Quoted(issue.attribute) + QStringLiteral(" в этом элементе не допускается");
        break;
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_4:
        issue.attribute = e.str1;
        issue.message = QStringLiteral("Нет обязательного атрибута ") + Quoted(e.str1);
        break;
    case XML_SCHEMAV_ELEMENT_CONTENT: {
        // A message with "Missing child" and "Expected is ( {urn:x}A )" gives a missing-children
        // message ending "ожидается: A". Any other content error says the element is not allowed
        // at that place.
        const QString expected = ExpectedNames(e.message);
        const QString tail = expected.isEmpty() ? QString() : QStringLiteral("; ожидается: ") + expected;
        issue.message = e.message.contains(QLatin1String("Missing child"))
                            ? QStringLiteral("Не хватает обязательных вложенных элементов") + tail
                            : QStringLiteral("Элемент в этом месте не допускается") + tail;
        break;
    }
    case XML_SCHEMAV_CVC_IDC:
        issue.message = QStringLiteral("Нарушено условие уникальности или ссылки на ключ");
        break;
    default:
        break;
    }
    return issue;
}

} // namespace

// Entry point. It copies the fields every issue keeps, then words the error by its domain.
XmlIssue DescribeXmlError(const XmlParserError& e) {
    XmlIssue issue;
    issue.line = e.line;
    issue.element = e.element;
    issue.attribute = e.attribute;
    // simplified() collapses runs of whitespace, newlines included, and trims the ends, so detail
    // is one line.
    issue.detail = e.message.simplified();
    switch (e.domain) {
    case XML_FROM_PARSER:
        issue = DescribeParserError(e, issue);
        break;
    case XML_FROM_NAMESPACE:
        if (e.code == XML_NS_ERR_UNDEFINED_NAMESPACE) {
            // The undeclared name is rebuilt as prefix:local from str1 and str2, replacing the
            // element copied from the error.
            issue.element = e.str1 + QLatin1Char(':') + e.str2;
            issue.message =
                QStringLiteral("Префикс пространства имен ") + Quoted(e.str1) + QStringLiteral(" не объявлен");
        } else {
            issue.message = QStringLiteral("Ошибка в пространствах имен документа");
        }
        break;
    case XML_FROM_I18N:
    case XML_FROM_IO:
        // Only conversion failures get words here. str1 is shown only when it starts with "0x",
        // and the declared encoding only when it is known. Other I/O and I18N errors fall to the
        // general text.
        if (e.code == XML_I18N_CONV_FAILED || e.code == XML_IO_ENCODER)
            issue.message = QStringLiteral("Байты файла") +
                            (e.str1.startsWith(QLatin1String("0x")) ? QStringLiteral(" (") + e.str1 + QLatin1Char(')')
                                                                    : QString()) +
                            QStringLiteral(" не соответствуют кодировке") +
                            (e.declaredEncoding.isEmpty() ? QString() : QLatin1Char(' ') + Quoted(e.declaredEncoding)) +
                            QStringLiteral(", указанной в объявлении XML");
        break;
    case XML_FROM_SCHEMASV:
        issue = DescribeSchemaError(e, issue);
        // Schema codes not listed get a general does-not-match-schema message rather than the XML
        // one below.
        if (issue.message.isEmpty()) issue.message = QStringLiteral("Документ не соответствует схеме");
        break;
    case XML_FROM_SCHEMASP:
        // Errors in the schema file get one message; the parser's own words stay in detail.
        issue.message = QStringLiteral("Ошибка в файле схемы");
        break;
    default:
        break;
    }
    // The last fallback, for every domain and code still without words, including unknown domains.
    if (issue.message.isEmpty()) issue.message = QStringLiteral("Ошибка в записи XML");
    return issue;
}

} // namespace platform
