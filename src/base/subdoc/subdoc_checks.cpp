/*
 * Checks the fields of a sub-document before saving and writes each failure to the protocol, as an
 * error of severity 0 or a doubt of severity 1. ValidateElement takes one element id, finds its
 * field and instance, and runs the checks F1 to F10 on the field's value; a table field goes to
 * CheckTable instead, which checks each filled row cell by its column definition. ValidateElement
 * stores the section caption in the protocol's MessageSection, which CheckTable and the warnings
 * read, so it must run before them. WriteConsistencyWarnings compares print-only fields with their
 * electronic fields and appends a warning summary to the save protocol file, which
 * ShowSaveProtocol opens.
 */
#include "subdoc/subdoc_checks.h"

#include "platform/app.h"
#include "platform/filesystem.h"
#include "startup/cadastral.h"
#include "startup/paths.h"
#include "startup/protocol.h"
#include "startup/text_routines.h"
#include "subdoc/subdoc_fragment.h"

namespace subdoc {

namespace {

// Wraps a label in double quotes for the messages.
QString Q(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Every message of this file goes through the protocol with the same fixed arguments; only the
// text and severity vary.
void Error(const QString& message, int severity = 0) {
    startup::WriteProtocol(false, message, 2, severity, false, false, QString(), false, true, false);
}

// An empty text passes; HasNonDigit rules that case out separately.
bool IsDigits(QStringView text) {
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// V: the field's text, unchanged for a list, composite or browse field, else cleaned; "-" empty.
QString FieldValue(const FieldDef& f, platform::FieldValue* c) {
    // A field without a control reads as empty, so a required one is reported as not filled.
    const QString text = c ? c->Text() : QString();
    // A list, composite or browse value keeps its blanks and line breaks, so the classifier lookup
    // and the XML parse below see it as typed.
    if (!f.list.isEmpty() || f.kind == QStringLiteral("Исправить") || f.kind == QStringLiteral("Обзор"))
        return text == QStringLiteral("-") ? QString() : text;
    return CleanValue(text);
}

// F2: a whole number written plainly.
bool IsPlainWholeNumber(const QString& v) {
    // The value is plain when it equals the standard text of its own number. "12" passes; "12.0",
    // " 12", "+12", "1,5" and "abc" fail, since they give "12", "12", "12", "1.5" and "0".
    QString t = v;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double number = startup::LeadingNumber(t, &ok);
    QString written = startup::NumberText(number);
    if (written.contains(QLatin1Char('.'))) startup::RoundToWhole(written);
    return written == v;
}

// The root element a composite field's XML must have: the three document lists share "Document",
// the address list wants "Location", any other list its own name.
QString ExpectedRoot(const QString& list) {
    if (list == QStringLiteral("DocumentD") || list == QStringLiteral("DocumentP") ||
        list == QStringLiteral("DocumentSimple"))
        return QStringLiteral("Document");
    if (list == QStringLiteral("Адрес")) return QStringLiteral("Location");
    return list;
}

void CheckTable(const SubdocModel& m, const FieldDef& f, platform::FieldValue* c) {
    auto* grid = dynamic_cast<platform::GridCells*>(c);
    const QString& section = startup::Protocol().MessageSection;
    // A missing grid counts as empty; after the return below the grid is known to exist.
    const bool empty = !grid || platform::ValueCellsEmpty(*grid, true);
    if (f.required == QStringLiteral("1") && empty)
        Error(QStringLiteral("Не заполнена обязательная таблица ") + Q(f.label) + QStringLiteral(" на вкладке ") +
              Q(section));
    if (empty) return;
    // Grid column col maps to model column first + col - 1; with first = 7, column 1 is columns[7]
    // and column 3 is columns[9]. The loops start at 1, so row 0 and column 0 are never checked.
    const int first = m.FirstColumnRow(f.key);
    const QString head =
        QStringLiteral("Некорректно заполнена таблица ") + Q(f.label) + QStringLiteral(" на вкладке ") + Q(section);
    for (int n = 1; n < grid->Rows(); ++n) {
        // Rows that RowCellsBlank reports as blank are skipped whole.
        if (platform::RowCellsBlank(*grid, n, false, false, 90)) continue;
        for (int col = 1; col < grid->Cols(); ++col) {
            const int k = first + col - 1;
            // Without a first column, or past the end of the column list, the rest of the row is
            // not checked.
            if (first < 0 || k >= static_cast<int>(m.columns.size())) break;
            const ColumnDef& d = m.columns[k];
            const QString cell = grid->TextMatrix(n, col);
            // A list column keeps its text as typed, "-" aside, so the classifier lookup compares
            // it unchanged.
            QString v = d.list.isEmpty() ? CleanValue(cell) : (cell == QStringLiteral("-") ? QString() : cell);
            const QString at = head + QStringLiteral(". В строке ") + QString::number(n);
            if (d.required == QStringLiteral("1") && v.isEmpty())
                Error(at + QStringLiteral(" не заполнено обязательное поле ") + Q(d.caption));
            // The limit is read as a number; a surrogate pair counts as one character.
            if (!d.maxLength.isEmpty() && startup::CharacterCount(v) > startup::LeadingNumber(d.maxLength))
                Error(at + QStringLiteral(" в поле ") + Q(d.caption) +
                      QStringLiteral(" количество символов должно быть не более ") + d.maxLength);
            // Kind 10 with a list, other than "dVibrat", must match a classifier entry; kind 30
            // must read as a date.
            const int kind = static_cast<int>(startup::LeadingNumber(d.editorKind));
            if (kind == 10 && !d.list.isEmpty() && d.list != QStringLiteral("dVibrat") && !v.isEmpty() &&
                FindClassifierCode(m.classifiers, v, d.list).isEmpty())
                Error(at + QStringLiteral(" в поле ") + Q(d.caption) +
                      QStringLiteral(" введенное значение не соответствует ни одному из списка. Выберите значение из "
                                     "списка"));
            if (kind == 30 && !v.isEmpty() && startup::DateToXml(v).isEmpty())
                Error(at + QStringLiteral(" в поле ") + Q(d.caption) +
                      QStringLiteral(" введенное значение не соответствует формату даты ") +
                      Q(QStringLiteral("ДД.ММ.ГГГГ")));
            bool ok = false;
            // An empty or non-numeric cadastral kind fails toInt, so no cadastral check runs.
            const int cad = d.cadKind.toInt(&ok);
            if (ok && !v.isEmpty()) startup::CheckCadastralNumber(v, cad, d.caption, n, f.label, true, true);
        }
    }
}

} // namespace

// Accepts exactly "NNN-NNN-NNN NN": 14 characters, dashes at 3 and 7, a blank at 11, digits
// elsewhere; "123-456-789 01" passes.
bool IsSnilsFormat(const QString& text) {
    if (text.size() != 14 || text.at(3) != QLatin1Char('-') || text.at(7) != QLatin1Char('-') ||
        text.at(11) != QLatin1Char(' '))
        return false;
    return IsDigits(QStringView(text).mid(0, 3)) && IsDigits(QStringView(text).mid(4, 3)) &&
           IsDigits(QStringView(text).mid(8, 3)) && IsDigits(QStringView(text).mid(12, 2));
}

// An empty text has no non-digit.
bool HasNonDigit(const QString& text) {
    return !text.isEmpty() && !IsDigits(text);
}

// Instance 1 uses the caption alone; instance 3 gives "caption(3)".
QString MessageSectionOf(const SubdocModel& model, int instance) {
    return instance >= 2 ? model.sectionCaption + QLatin1Char('(') + QString::number(instance) + QLatin1Char(')')
                         : model.sectionCaption;
}

void ValidateElement(const SubdocModel& m, int elementId, const CheckContext& context) {
    // The id packs 1000 rows per instance: 2005 gives row 5 of instance 3.
    const int row = elementId % 1000;
    const int instance = elementId / 1000 + 1;
    // An id outside the field rows, including a negative one, is ignored without a message.
    if (row < 0 || row >= m.FieldCount()) return;
    // Set before any check, because CheckTable reads the section from the protocol.
    startup::Protocol().MessageSection = MessageSectionOf(m, instance);
    const QString section = startup::Protocol().MessageSection;
    const FieldDef& f = m.fields[row];
    platform::FieldValue* c = m.Control(elementId);
    if (f.kind == QStringLiteral("Таблица")) {
        CheckTable(m, f, c);
        return;
    }
    const QString v = FieldValue(f, c);
    const QString field = QStringLiteral("Некорректно заполнено поле ") + Q(f.label) + QStringLiteral(" на вкладке ") +
                          Q(section) + QStringLiteral(". ");
    // A field of the same section and instance, found by key with the same packing as the element
    // id; a missing row or control reads as empty.
    auto sibling = [&](const char16_t* key, bool dash) {
        const int r = m.FieldRow(QString::fromUtf16(key));
        platform::FieldValue* s = r < 0 ? nullptr : m.Control((instance - 1) * 1000 + r);
        return CleanValue(s ? s->Text() : QString(), dash);
    };
    // F1.
    if (f.required == QStringLiteral("1") && v.isEmpty()) {
        // In the declarant sections an empty agent field is not reported while the agent part is
        // empty, and gets an extra hint otherwise. The applied-file kind and name are not required
        // when the XML kind field maps to code "2" in "dXML".
        bool report = true;
        QString suffix;
        const bool agent = f.key.contains(QStringLiteral("Agent"));
        if (m.sectionKey == QStringLiteral("Declarant") || m.sectionKey == QStringLiteral("DeclarantD")) {
            report = !(context.agentPartEmpty && agent);
            if (agent)
                suffix = QStringLiteral(". Если вносятся сведения о представителе организации, данное поле обязательно "
                                        "заполняется");
        } else if (f.key == QStringLiteral("Document/BoundToGKN/DocI3:AppliedFile/@Kind") ||
                   f.key == QStringLiteral("Document/BoundToGKN/DocI3:AppliedFile/@Name")) {
            const QString xmlKind = sibling(u"Document/MapPlan/XMLTextNode&Document/BoundToGKN/XMLTextNode", false);
            report = FindClassifierCode(m.classifiers, xmlKind, QStringLiteral("dXML")) != QStringLiteral("2");
        }
        if (report)
            Error(QStringLiteral("Не заполнено обязательное поле ") + Q(f.label) + QStringLiteral(" на вкладке ") +
                  Q(section) + suffix);
    }
    // F2: a field that is not required is called "поле".
    if (f.numberFormat == QStringLiteral("-2") && !v.isEmpty() && !IsPlainWholeNumber(v))
        Error((f.required == QStringLiteral("1") ? QStringLiteral("Некорректно заполнено обязательное поле ")
                                                 : QStringLiteral("Некорректно заполнено поле ")) +
              Q(f.label) + QStringLiteral(" на вкладке ") + Q(section) + QStringLiteral(". Введите целое число"));
    // F3.
    if (!f.lengthRule.isEmpty() && !v.isEmpty()) {
        // "10=" asks for exactly 10 characters and "10" for at most 10; reading stops at "=". The
        // exact message gives the number, the other the rule text.
        const int n = static_cast<int>(startup::LeadingNumber(f.lengthRule));
        if (f.lengthRule.endsWith(QLatin1Char('='))) {
            if (startup::CharacterCount(v) != n)
                Error(field + QStringLiteral("Количество символов в строке должно быть равно ") + QString::number(n));
        } else if (startup::CharacterCount(v) > n) {
            Error(field + QStringLiteral("Количество символов в строке должно быть не более ") + f.lengthRule);
        }
    }
    // F4.
    if (f.kind == QStringLiteral("Комбо") && !f.list.isEmpty() && !v.isEmpty()) {
        // A value with no code is an error. A code outside the document filter prefix, on the two
        // document lists only, is a doubt of severity 1.
        const QString code = FindClassifierCode(m.classifiers, v, f.list);
        if (code.isEmpty())
            Error(field +
                  QStringLiteral("Введенное значение не соответствует ни одному из списка. Выберите значение из "
                                 "списка"));
        else if (!context.filtrDoc.isEmpty() &&
                 (f.list == QStringLiteral("dAllDocuments") || f.list == QStringLiteral("dAllDocumentsAct")) &&
                 !code.startsWith(context.filtrDoc))
            Error(QStringLiteral("Возможно, некорректно заполнено поле ") + Q(f.label) +
                      QStringLiteral(" на вкладке ") + Q(section) +
                      QStringLiteral(". Введенное значение не соответствует рекомендациям, указанным в Описании к "
                                     "XML-схеме. Выберите значение из списка"),
                  1);
    }
    // F5.
    if (f.kind == QStringLiteral("ТекстДата") && !v.isEmpty() && startup::DateToXml(v).isEmpty())
        Error(field + QStringLiteral("Введенное значение не соответствует формату даты ") +
              Q(QStringLiteral("ДД.ММ.ГГГГ")));
    // F6.
    if ((f.key == QStringLiteral("МПОКАТОПакет") || f.key == QStringLiteral("МПОКТМОПакет")) && !v.isEmpty() &&
        HasNonDigit(v))
        Error(field + QStringLiteral("Введенное значение содержит символы, отличные от цифр"));
    // F7.
    bool ok = false;
    // An empty or non-numeric cadastral kind skips the check; -1 and the empty label mean no table
    // row.
    const int cad = f.cadKind.toInt(&ok);
    if (ok && !v.isEmpty()) startup::CheckCadastralNumber(v, cad, f.label, -1, QString(), true, true);
    // F8.
    if (f.kind == QStringLiteral("Исправить") && !v.isEmpty() && !f.list.isEmpty()) {
        platform::XmlDocument document;
        // A composite value must parse as an XML fragment whose root matches its list.
        const bool loaded = LoadFragment(v, document) == FragmentLoad::Loaded;
        // An address typed in the address dialog is an address string, which the save writes as its element.
        const bool addressString = f.list == QStringLiteral("Адрес") && !v.trimmed().startsWith(QLatin1Char('<'));
        if (!addressString && (!loaded || document.DocumentElement().NodeName() != ExpectedRoot(f.list)))
            Error(field + QStringLiteral("Нарушена структура поля. Нажмите кнопку ") + Q(QStringLiteral("Заполнить")) +
                  QStringLiteral(" и введите данные заново"));
    }
    // F9.
    if (f.key == QStringLiteral("Applied_Document/Quantity/@Copy_Sheet") &&
        sibling(u"Applied_Document/Quantity/@Original", true).isEmpty() &&
        sibling(u"Applied_Document/Quantity/@Original_Sheet", true).isEmpty() &&
        sibling(u"Applied_Document/Quantity/@Copy", true).isEmpty() &&
        sibling(u"Applied_Document/Quantity/@Copy_Sheet", true).isEmpty())
        Error(QStringLiteral("Некорректно заполнен подраздел ") +
              Q(QStringLiteral("! Количество представленных документов")) + QStringLiteral(" на вкладке ") +
              Q(section) + QStringLiteral(". Необходимо заполнить хотя бы одно из полей ") +
              Q(QStringLiteral("Количество документов")) + QStringLiteral(", ") +
              Q(QStringLiteral("Количество листов")) + QStringLiteral(", ") + Q(QStringLiteral("Количество копий")) +
              QStringLiteral(" и/или ") + Q(QStringLiteral("Количество листов в копии")));
    // F10.
    if ((f.key == QStringLiteral("Declarant/Person/SNILS") || f.key == QStringLiteral("Declarant/Agent/SNILS") ||
         f.key == QStringLiteral("Owner/PersonO/SNILS")) &&
        !v.isEmpty() && !IsSnilsFormat(v))
        Error(field + QStringLiteral("Значение не соответствует формату ") + Q(QStringLiteral("NNN-NNN-NNN NN")));
}

// Runs only for the electronic form when the owner is the main one, and then for the comparisons
// of the current section.
void WriteConsistencyWarnings(const SubdocModel& m, bool electronic, bool ownerIsMain,
                              const QString& neighbourNumbers) {
    // One comparison: the section, the print field's row and the keys it may carry, the electronic
    // field's key, whether the electronic side is a table, and the message ending.
    struct Comparison {
        const char16_t* section;
        int printRow;
        std::initializer_list<const char16_t*> keys;
        const char16_t* electronicKey;
        bool table;
        const char16_t* ending;
    };
    static const Comparison comparisons[] = {
        {u"Encumbrance",
         1,
         {u"NotXML_ОбразЧастиСведенияОбОгр", u"NotXML_ОУХарЧасти", u"NotXML_ИУХарактеристикаЧас",
          u"NotXML_УУДХарактеристикаЧас"},
         u"Encumbrance/Name",
         false,
         u". Сведения о характеристике части для печатного и электронного документов должны совпадать"},
        {u"Document",
         1,
         {u"NotXML_СДНаимДокумента"},
         u"Document/Name",
         false,
         u". Сведения о наименовании для печатного и электронного документов должны совпадать"},
        {u"Input_Data/Documents/Document",
         1,
         {u"NotXML_ИДДНаимДокумента"},
         u"Input_Data/Documents/Document/Name",
         false,
         u". Сведения о наименовании для печатного и электронного документов должны совпадать"},
        {u"ParcelNeighbours",
         1,
         {u"NotXML_УУЕНомераТочек"},
         u"ParcelNeighbours/Definition",
         false,
         u". Обозначение характерной точки или части границы для печатного и электронного документов должны "
         u"совпадать"},
        {u"ParcelNeighbours",
         2,
         {u"NotXML_УУЕНомерЗемУчСмежног"},
         u"ParcelNeighbours/ParcelNeighbour",
         true,
         u". Сведения о земельных участках, смежных с уточняемым (образуемым) земельным участком, для печатного и "
         u"электронного документов должны совпадать"},
    };
    for (const Comparison& c : comparisons) {
        if (m.sectionKey != QStringView(c.section) || !electronic || !ownerIsMain) continue;
        // A section with fewer rows than the print row has nothing to compare.
        if (c.printRow >= m.FieldCount()) continue;
        const FieldDef& print = m.fields[c.printRow];
        bool accepted = false;
        // The print row takes part only if its key is one of the comparison's keys.
        for (const char16_t* key : c.keys) accepted = accepted || print.key == QStringView(key);
        if (!accepted) continue;
        // Rows are passed as element ids, so only instance 1 is compared.
        platform::FieldValue* pc = m.Control(c.printRow);
        QString printText = pc ? pc->Text() : QString();
        printText = startup::CleanText(printText, false);
        const int er = m.FieldRow(QString::fromUtf16(c.electronicKey));
        QString electronicText;
        // For the neighbours table the caller passes the numbers to compare; the electronic row
        // serves only for the label.
        if (c.table) {
            electronicText = neighbourNumbers;
        } else if (er >= 0) {
            platform::FieldValue* ec = m.Control(er);
            QString t = ec ? ec->Text() : QString();
            electronicText = startup::CleanText(t, false);
        }
        // Equal texts, both empty included, give no warning.
        if (printText == electronicText) continue;
        // Without the electronic field the label in the message is empty.
        const QString electronicLabel = er >= 0 ? m.fields[er].label : QString();
        Error(QStringLiteral("Возможно, некорректно заполнено поле ") + Q(print.label) + QStringLiteral(" в разделе ") +
                  Q(startup::Protocol().MessageSection) + QStringLiteral(". Значение реквизита печатного документа ") +
                  Q(print.label) + QStringLiteral(" отличается от сведений, внесенных в ") +
                  (c.table ? QStringLiteral("таблицу") : QStringLiteral("поле")) +
                  QStringLiteral(" электронного документа ") + Q(electronicLabel) + QString::fromUtf16(c.ending),
              1);
    }
    // The summary is written only when the protocol holds warnings, after this routine's own.
    if (startup::Protocol().WarningCount > 0) {
        const QString text = QStringLiteral("\r\nПредупреждений: ") +
                             QString::number(startup::Protocol().WarningCount) +
                             QStringLiteral(". Предупреждения не являются ошибками, они выдаются, если есть сомнения "
                                            "(несоответствия) в правильности введенной информации. Если Вы уверены, "
                                            "что информация введена верно, то предупреждения можно игнорировать.\r\n");
        // The summary goes to the save protocol file in the ANSI encoding.
        platform::FileSystem().AppendText(startup::ProtocolFilePath(startup::ProtocolJob::Save), text,
                                          platform::TextEncoding::Ansi);
    }
}

// Opens the protocol text in the text editor under the fixed file name, in the application folder.
void ShowSaveProtocol(const QString& text) {
    startup::ShowTextEditor(text, platform::AppFolder(), QStringLiteral("Протокол ошибок.txt"), true, false, 1, false);
}

} // namespace subdoc
