#include "inherited/print_values.h"

#include "address/address_words.h"
#include "editor/editor_state.h"
#include "startup/text_routines.h"

#include <QStringList>

namespace inherited {

namespace {

const QString kDash = QStringLiteral("-");
const QString kNaturalPerson = QStringLiteral("Физическое лицо");

bool Present(const QString& value) {
    return !value.isEmpty() && value != kDash;
}

// The first character of the trimmed word in upper case, and ".".
QString Initial(const QString& word) {
    return word.trimmed().left(1).toUpper() + QLatin1Char('.');
}

// A text composed by the rules of the print values.
class Composed {
public:
    // The trimmed value when it is present; nothing otherwise.
    Composed& Take(const QString& value) {
        if (Present(value)) text_ = value.trimmed();
        return *this;
    }
    // The old text, the separator unless the old text is empty, and the trimmed value; nothing for a
    // missing value.
    Composed& Append(const QString& value, const QString& separator) {
        if (!Present(value)) return *this;
        if (!text_.isEmpty()) text_ += separator;
        text_ += value.trimmed();
        return *this;
    }
    // A blank and the value (trimmed, or its initial), the blank even when nothing precedes it.
    Composed& AppendWord(const QString& value, bool initial) {
        if (Present(value)) text_ += QLatin1Char(' ') + (initial ? Initial(value) : value.trimmed());
        return *this;
    }
    Composed& AppendInitial(const QString& value) {
        if (Present(value)) text_ += Initial(value);
        return *this;
    }
    // "-" for a text left empty.
    QString OrDash() const { return text_.isEmpty() ? kDash : text_; }
    QString Text() const { return text_; }

private:
    QString text_;
};

// A check box's value taken as a truth value: a non-zero number, or "True".
bool IsTicked(const QString& value) {
    const QString v = value.trimmed();
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    return startup::LeadingNumber(v) != 0;
}

// The address levels of parts 4 to 11 of an address string.
struct AddressPiece {
    int part;
    int level;
};
constexpr AddressPiece kAddressPieces[] = {{4, 1}, {5, 2}, {6, 5}, {7, 6}, {8, 7}, {9, 8}, {11, 9}};

QString AddressLine(const QStringList& parts, bool typed) {
    QStringList pieces;
    const QString region = parts[3].trimmed();
    if (!region.isEmpty()) pieces.append(typed ? address::MoveLastWord(region, false).trimmed() : region);
    bool districtTaken = false;
    for (const AddressPiece& p : kAddressPieces) {
        const QString part = parts[p.part].trimmed();
        if (part.isEmpty()) continue;
        if (p.part == 4) {
            if (part == kDash) continue;
            districtTaken = true;
        }
        // A city beside a district is written at the locality level in the typed form.
        const int level = p.part == 5 && districtTaken && typed ? 5 : p.level;
        const QString normal = address::NormalizeAddressPart(part, level);
        pieces.append(typed ? address::MoveLastWord(normal, false).trimmed() : normal.trimmed());
    }
    return pieces.join(QStringLiteral(", ")).trimmed();
}

void ComputeAddressValues(PrintValueFields& f) {
    editor::AddressValues().AddressTypePrefixForced = false;
    const QString value = f.Value(QStringLiteral("ЧАдресXML"));
    QString bare = value;
    bare.remove(QLatin1Char(' ')).remove(QLatin1Char('\'')).remove(QLatin1Char('-'));
    const QStringList parts = value.split(QLatin1Char('\''));
    if (bare.isEmpty() || startup::SafeUBound(parts) < 14) {
        f.Store(QStringLiteral("ХАдресЗдНеИное"), kDash);
        f.Store(QStringLiteral("ХАдресИное"), kDash);
        return;
    }
    const bool typed = startup::LeadingNumber(f.Value(QStringLiteral("МПАдресПреф"))) == 1;
    const QString line = AddressLine(parts, typed);
    f.Store(QStringLiteral("ХАдресЗдНеИное"), line.isEmpty() ? kDash : line);
    QStringList other;
    for (int i : {14, 15, 16}) {
        const QString part = i < parts.size() ? parts[i].trimmed() : QString();
        if (!part.isEmpty()) other.append(part);
    }
    f.Store(QStringLiteral("ХАдресИное"), other.isEmpty() ? kDash : other.join(QStringLiteral("; ")));
}

void ComputeCustomerValues(PrintValueFields& f) {
    const QString sep = QStringLiteral(", ");
    f.Store(QStringLiteral("ЗакКР"), Composed()
                                         .Take(f.Value(QStringLiteral("ЗакНаим")))
                                         .Append(f.Value(QStringLiteral("ЗакСНИЛС")), sep)
                                         .Append(f.Value(QStringLiteral("ЗакСтрана")), sep)
                                         .OrDash());
    f.Store(QStringLiteral("ЗакФамилияИО"), Composed()
                                                .Take(f.Value(QStringLiteral("ЗакФамилия")))
                                                .AppendWord(f.Value(QStringLiteral("ЗакИмя")), true)
                                                .AppendInitial(f.Value(QStringLiteral("ЗакОтчество")))
                                                .Append(f.Value(QStringLiteral("ЗакДолжность")), sep)
                                                .OrDash());
    // A natural person without a name of their own: the short name is made from the full name.
    if (f.Stored(QStringLiteral("ЗакФамилияИО")) != kDash || f.Value(QStringLiteral("ЗакТип")) != kNaturalPerson)
        return;
    const QString full = f.Value(QStringLiteral("ЗакНаим")).trimmed();
    const QStringList words = full.isEmpty() ? QStringList() : full.split(QLatin1Char(' '));
    QString shortName;
    if (!words.isEmpty()) shortName = words[0].trimmed();
    if (words.size() > 1) shortName += QLatin1Char(' ') + Initial(words[1]);
    if (words.size() > 2) shortName += Initial(words[2]);
    f.Store(QStringLiteral("ЗакФамилияИО"), shortName);
}

void ComputeEngineerValues(PrintValueFields& f) {
    const bool natural = f.Value(QStringLiteral("КИТип")) == kNaturalPerson;
    const auto v = [&f](const char* key) { return f.Value(QString::fromUtf8(key)); };
    const QString sep = QStringLiteral(", ");
    const auto fullName = [&] {
        const QString prefix = natural ? QStringLiteral("КИ") : QStringLiteral("КИОрг");
        f.Store(QStringLiteral("КИФИО"), Composed()
                                             .Take(f.Value(prefix + QStringLiteral("Фамилия")))
                                             .AppendWord(f.Value(prefix + QStringLiteral("Имя")), false)
                                             .AppendWord(f.Value(prefix + QStringLiteral("Отчество")), false)
                                             .OrDash());
    };
    if (!natural) fullName();
    f.Store(QStringLiteral("КИТелефонКИ"), Composed().Take(natural ? v("КИТелефонФиз") : v("КИТелефон")).OrDash());
    f.Store(QStringLiteral("КИАдресПочта"), Composed()
                                                .Take(natural ? v("КИАдресФиз") : v("КИАдрес"))
                                                .Append(natural ? v("КИЭлПочтаФиз") : v("КИЭлПочта"), sep)
                                                .OrDash());
    f.Store(QStringLiteral("КИОргКИ"), Composed().Take(natural ? v("КИОргНаимФиз") : v("КИОргНаим")).OrDash());
    if (natural) {
        fullName();
        // A natural person's certificate; no dash when there is none.
        f.Store(QStringLiteral("КИДокФЮ"), Composed().Take(v("КИАттестат")).Text());
    } else {
        // Made anew on every run, as the other values are, so that a changed registration shows.
        f.Store(QStringLiteral("КИДокФЮ"), Composed().Take(v("КИОГРН")).Append(v("КИАккр"), sep).OrDash());
    }
}

void ComputeSignature(PrintValueFields& f) {
    QString signature = QStringLiteral("_");
    const QString fullName = f.Stored(QStringLiteral("КИФИО"));
    // Without the field of the box there is no tick, and so no signature text.
    if (IsTicked(f.Value(QStringLiteral("МППодписьКИ"))) && Present(fullName)) {
        const QStringList words = fullName.split(QLatin1Char(' '));
        signature = words[0];
        if (words.size() > 1) {
            signature += QLatin1Char(' ');
            if (!words[1].isEmpty()) signature += Initial(words[1]);
        }
        if (words.size() > 2 && !words[2].isEmpty()) signature += Initial(words[2]);
    }
    f.Store(QStringLiteral("КИФамилияИО"), signature);
}

} // namespace

void ComputePrintValues(PrintValueFields& fields, int engineerOnly) {
    if (engineerOnly == 0) {
        ComputeAddressValues(fields);
        ComputeCustomerValues(fields);
    }
    ComputeEngineerValues(fields);
    ComputeSignature(fields);
}

} // namespace inherited
