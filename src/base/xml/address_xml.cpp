/*
 * Writes the parts of an address string into the children of a Location element, addressing the
 * children by position, and turns a region name into its two-digit region code. AddressToXml
 * expects the Location to hold its children in a fixed order. For each part it either sets the
 * matching child's text or attributes through EditNode, or removes the child when the part has no
 * value. Children are handled from the highest position down, so a removal never shifts a child
 * still to be handled. Address objects and house levels are split into type and name by
 * address::SplitAddressPart using the abbreviation level of their table.
 */
#include "xml/address_xml.h"

#include "address/abbreviations.h"
#include "address/address_words.h"
#include "xml/xml_values.h"

namespace xml {

using platform::XmlNode;

namespace {

// Returns the abbreviation table of one level from address::FilledAbbreviations.
const QStringList& Table(int level) {
    return address::FilledAbbreviations().Level(level);
}

// A part with a value: trimmed, neither empty nor "-".
bool HasValue(const QString& part) {
    const QString t = part.trimmed();
    return !t.isEmpty() && t != QStringLiteral("-");
}

void SetText(XmlNode child, const QString& text) {
    EditNode(child, text.trimmed(), false, QString(), false, false);
}

// A position past the last child does nothing. Otherwise a part without a value deletes the child,
// which shifts every later child down by one.
void SetOrRemove(XmlNode location, int position, const QString& part) {
    XmlNode child = location.ChildAt(position);
    if (!child) return;
    if (HasValue(part))
        SetText(child, part);
    else
        location.RemoveChild(child);
}

// A region's name as it is compared: in small letters; the dot after a short type ("Респ. Алтай", "Респ.Алтай", "г.
// Москва") is no part of the name, nor is a run of blanks more than one blank, and a hyphen (or any dash) between its
// words is a blank ("Ямало Ненецкий", "Марий-Эл"): the name is read with or without them alike.
QString ComparedRegionName(const QString& text) {
    // Example: "Респ.Алтай" gives "респ алтай" and "Ямало-Ненецкий" gives "ямало ненецкий".
    QString name = text.toLower();
    for (QChar& c : name)
        if (c == QLatin1Char('.') || c.category() == QChar::Punctuation_Dash) c = QLatin1Char(' ');
    return address::CollapseBlanks(name).trimmed();
}

// position is the child index in the Location, part is the index into the address parts, and
// abbreviationLevel is the table level given to SplitAddressPart.
struct Level {
    int position;
    int part;
    int abbreviationLevel;
};

} // namespace

bool AddressToXml(XmlNode location, QStringList parts, bool removeParent) {
    if (!location) return false;
    const int count = static_cast<int>(parts.size());
    // With 14 or fewer parts the address is not split. Children 13 down to 0 are removed, so the
    // child that was at position 14 becomes first and takes all parts joined by commas.
    if (count <= 14) {
        for (int p = 13; p >= 0; --p)
            if (XmlNode child = location.ChildAt(p)) location.RemoveChild(child);
        if (XmlNode first = location.FirstChild()) SetText(first, parts.join(QLatin1Char(',')));
    } else {
        // Part 16 belongs to child 16. With 15 or 16 parts there is no such part, so a child 16
        // named Name_consolidation is removed.
        if (count >= 17) {
            SetOrRemove(location, 16, parts[16]);
        } else if (XmlNode child = location.ChildAt(16);
                   child && child.NodeName() == QStringLiteral("Name_consolidation")) {
            location.RemoveChild(child);
        }
        // With 15 parts, child 14 is removed first, so the child that was at 15 moves to 14 and
        // takes part 14.
        if (count == 15) {
            if (XmlNode other = location.ChildAt(14)) location.RemoveChild(other);
            SetOrRemove(location, 14, parts[14]);
        } else {
            // With 16 or more parts, child 15 takes part 14 and child 14 takes part 15. Position
            // 15 goes first so that a removal there cannot shift 14.
            SetOrRemove(location, 15, parts[14]);
            SetOrRemove(location, 14, parts[15]);
        }
        // Address objects and house levels: the type and the name (or number) as the one routine of address parts
        // splits them; an object's type in small letters, a house level's as the table spells it.
        const Level levels[] = {{13, 10, 10}, {12, 11, 9}, {11, 9, 8}, {10, 8, 7}, {9, 7, 6},
                                {8, 6, 5},    {7, 13, 4},  {6, 12, 3}, {5, 5, 2},  {4, 4, 1}};
        for (const Level& l : levels) {
            XmlNode child = location.ChildAt(l.position);
            if (!child) continue;
            if (!HasValue(parts[l.part])) {
                location.RemoveChild(child);
                continue;
            }
            Table(l.abbreviationLevel); // the tables filled
            // Levels 7 to 10 are house levels: their type keeps the table's spelling and the
            // number goes to attribute "Value". Other objects get a lower-case type and a "Name"
            // attribute.
            const bool house = l.abbreviationLevel >= 7;
            const address::NamedAddressPart named =
                address::SplitAddressPart(parts[l.part].trimmed(), l.abbreviationLevel);
            EditNode(child, house ? named.Type : named.Type.toLower(), false, QStringLiteral("Type"), false, false);
            EditNode(child, named.Name, false, house ? QStringLiteral("Value") : QStringLiteral("Name"), false, false);
        }
        // Region receives the code from RegionCod, never the name as typed.
        if (XmlNode region = location.ChildAt(3)) SetText(region, RegionCod(parts[3].trimmed()));
        SetOrRemove(location, 2, parts[2]);
        // Parts 0 and 1 go crosswise: child 1 takes part 0 and child 0 takes part 1.
        SetOrRemove(location, 1, parts[0]);
        SetOrRemove(location, 0, parts[1]);
    }
    // The result is true while a child remains. An emptied Location gives false unless
    // removeParent is set; then its parent is removed from the grandparent and the result is true,
    // even when there is no parent.
    if (location.HasChildNodes()) return true;
    if (!removeParent) return false;
    XmlNode parent = location.ParentNode();
    if (parent) {
        XmlNode grand = parent.ParentNode();
        if (grand) grand.RemoveChild(parent);
    }
    return true;
}

QString RegionCod(const QString& regionName) {
    struct Pair {
        const char* code;
        const char* name;
    };
    // The order decides between names that contain one another (Сахалин before Саха, Томск before Омск).
    static const Pair pairs[] = {
        {"65", "Сахалин"},
        {"01", "Адыгея"},
        {"02", "Башкортостан"},
        {"03", "Бурятия"},
        {"04", "Алтай респ"},
        {"04", "респ Алтай"},
        {"04", "Алтай республика"},
        {"04", "республика Алтай"},
        {"05", "Дагестан"},
        {"06", "Ингушетия"},
        {"07", "Кабардино-Балкар"},
        {"08", "Калмыкия"},
        {"09", "Карачаево-Черкес"},
        {"10", "Карелия"},
        {"12", "Марий Эл"},
        {"13", "Мордовия"},
        {"14", "Саха"},
        {"15", "Осетия"},
        {"15", "Алания"},
        {"16", "Татарстан"},
        {"17", "Тыва"},
        {"18", "Удмурт"},
        {"19", "Хакасия"},
        {"20", "Чеч"},
        {"21", "Чуваш"},
        {"22", "Алтай"},
        {"23", "Краснодар"},
        {"24", "Красноярск"},
        {"25", "Приморск"},
        {"26", "Ставрополь"},
        {"27", "Хабаровск"},
        {"28", "Амурск"},
        {"29", "Архангельск"},
        {"30", "Астрахан"},
        {"31", "Белгород"},
        {"32", "Брянск"},
        {"33", "Владимир"},
        {"34", "Волгоград"},
        {"35", "Вологод"},
        {"36", "Воронеж"},
        {"37", "Иванов"},
        {"38", "Иркутск"},
        {"39", "Калининград"},
        {"40", "Калуж"},
        {"41", "Камчат"},
        {"42", "Кемеров"},
        {"43", "Киров"},
        {"44", "Костром"},
        {"45", "Курган"},
        {"46", "Курск"},
        {"47", "Ленинград"},
        {"48", "Липецк"},
        {"49", "Магадан"},
        {"50", "Москов"},
        {"51", "Мурманск"},
        {"52", "Нижегород"},
        {"53", "Новгород"},
        {"54", "Новосибирск"},
        {"56", "Оренбург"},
        {"57", "Орлов"},
        {"58", "Пензен"},
        {"60", "Псков"},
        {"61", "Ростов"},
        {"62", "Рязан"},
        {"63", "Самар"},
        {"64", "Саратов"},
        {"66", "Свердловск"},
        {"67", "Смоленск"},
        {"68", "Тамбов"},
        {"69", "Твер"},
        {"70", "Томск"},
        {"71", "Тульск"},
        {"72", "Тюмен"},
        {"73", "Ульянов"},
        {"74", "Челябинск"},
        {"75", "Забайкал"},
        {"76", "Ярослав"},
        {"77", "Москва"},
        {"78", "Петербург"},
        {"79", "Еврей"},
        {"80", "Агинск"},
        {"81", "Коми-Перм"},
        {"82", "Корякск"},
        {"84", "Таймыр"},
        {"85", "Усть-Ордын"},
        {"86", "Ханты-Манс"},
        {"87", "Чукот"},
        {"88", "Эвенк"},
        {"89", "Ямало-Ненецк"},
        {"14", "Якутия"},
        {"55", "Омск"},
        {"84", "Долгано-Ненецк"},
        {"83", "Ненецк"},
        {"86", "Югра"},
        {"11", "Коми"},
        {"59", "Перм"},
        // The two regions the list lacked.
        {"91", "Крым"},
        {"92", "Севастопол"},
    };
    // Empty or "-" gives "99", and a name matching no entry gives "98".
    if (regionName.isEmpty() || regionName == QStringLiteral("-")) return QStringLiteral("99");
    QString name = ComparedRegionName(regionName);
    // The first hit in table order wins: the input equals a code ("77" gives "77") or contains an
    // entry's compared name. "г. Москва" becomes "г москва" and matches "москва", giving 77.
    // "Московская обл." hits "москов" first, giving 50. "Ямало-Ненецкий АО" gives 89 because that
    // entry precedes "Ненецк".
    for (const Pair& p : pairs) {
        const QString code = QString::fromUtf8(p.code);
        if (name == code || name.contains(ComparedRegionName(QString::fromUtf8(p.name)))) return code;
    }
    return QStringLiteral("98");
}

} // namespace xml
