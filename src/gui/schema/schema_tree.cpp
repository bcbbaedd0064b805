/*
 * Fills a tree view from a parsed XSD model: SchemaTreeBuilder walks from the root element's type
 * through its content particles, adding nodes for elements, attributes, type facets and
 * enumeration values under keys taken from the shared TreeCounters. path_ holds the complex types
 * being expanded so that a repeat or too deep a type gets a marker node instead, nesting_ bounds
 * groups within groups, and AddNode stops all growth once MaxNodes is reached. The free functions
 * read the finished tree back: NodeName takes the name out of a node's text, NodePath joins names
 * up to the root skipping group nodes, and ТипРусский names built-in types in Russian.
 */
#include "schema/schema_tree.h"

#include "controls/fields/treeview.h"

namespace schema {

namespace {
// Follows the group's marks in a group node's text and precedes its particle text.
const QString kSequenceText = QStringLiteral(" (Последовательность узлов)");

// The marks of a group node: "М" when it repeats, "Н" when it is optional.
QString GroupMarks(const SchemaParticle& p) {
    QString marks;
    if (p.maxOccurs > 1) marks += QStringLiteral("М");
    if (p.minOccurs == 0) marks += QStringLiteral("Н");
    return marks;
}
} // namespace

SchemaTreeBuilder::SchemaTreeBuilder(platform::TreeView& tree, SchemaIndex& index, TreeCounters& counters,
                                     QString schemaNamespace)
    : tree_(tree), index_(index), counters_(counters), schemaNamespace_(std::move(schemaNamespace)) {}

// Returns null at the limit and sets truncated_, which Узлы checks to stop walking any further.
platform::Node* SchemaTreeBuilder::AddNode(const QString& parentKey, const QString& key, const QString& text) {
    if (tree_.Count() >= MaxNodes) {
        truncated_ = true;
        return nullptr;
    }
    return tree_.Add(parentKey, platform::tvwChild, key, text);
}

// Example: level 2 with NodeCounter at 41 gives "Ch2N42"; the counter is shared, so keys stay
// unique across builders that share it.
QString SchemaTreeBuilder::NextKey(int level) {
    ++counters_.NodeCounter;
    return QStringLiteral("Ch") + QString::number(level) + QLatin1Char('N') + QString::number(counters_.NodeCounter);
}

// The root node's key and text are both rootName; its attributes are keyed ChAN1, ChAN2 and so on.
void SchemaTreeBuilder::Build(const SchemaParticle& root, const QString& rootName) {
    platform::Node* node = AddNode({}, rootName, rootName);
    if (!node) return;
    node->SetExpanded(true);
    const SchemaType* type = root.type;
    if (!type) return;
    path_.push_back(type);
    if (type->contentModel) {
        const QString inner = type->contentModel->kind == ParticleKind::Choice ? QStringLiteral("У ") : QString();
        Узлы(type->contentModel->particles, rootName, 1, inner);
    }
    int i = 0;
    for (const SchemaAttribute& a : type->attributes) {
        const QString key = QStringLiteral("ChAN") + QString::number(++i);
        if (!AddNode(rootName, key, AttributeNodeText(a))) break;
        AddTypeFacets(a.type, a.fixedValue, key);
        ДобавитьПеречисления(a.type, key);
    }
    path_.pop_back();
    if (truncated_) {
        // Added with tree_.Add directly, because AddNode would refuse it once the limit is
        // reached.
        tree_.Add(rootName, platform::tvwChild, {},
                  QStringLiteral("(схема слишком велика: показаны первые %1 узлов)").arg(MaxNodes));
    }
}

// Example: element "X" with minOccurs 1, maxOccurs -1 and comment "c" gives "O M X / c"; with
// maxOccurs 3 it gives "O M3 X / c".
QString SchemaTreeBuilder::ParticleNodeText(const SchemaParticle& item) {
    QString t = item.name;
    if (!item.namespaceURI.isEmpty()) {
        const QString prefix = index_.NamespacePrefix(item.namespaceURI);
        if (!prefix.isEmpty()) t = prefix + QLatin1Char(':') + t;
    }
    if (item.maxOccurs == -1) t = QStringLiteral("M ") + t;
    if (item.maxOccurs > 1) t = QLatin1Char('M') + QString::number(item.maxOccurs) + QLatin1Char(' ') + t;
    if (item.minOccurs == 1) t = QStringLiteral("O ") + t;
    if (!item.comment.isEmpty()) t += QStringLiteral(" / ") + item.comment;
    return t;
}

// NodeName recognises an attribute by the "A " or "AO " at the start of this text.
QString SchemaTreeBuilder::AttributeNodeText(const SchemaAttribute& a) const {
    QString t = QStringLiteral("A");
    if (a.required) t += QLatin1Char('O');
    t += QLatin1Char(' ') + a.name;
    if (!a.comment.isEmpty()) t += QStringLiteral(" / ") + a.comment;
    return t;
}

// The comment comes from the index; without one the bare value is shown.
QString SchemaTreeBuilder::EnumerationValueText(const QString& value, const QString& typeName) {
    const QString comment = index_.ПолучитьКоммент(value, typeName).trimmed();
    return comment.isEmpty() ? value : value + QStringLiteral(" / ") + comment;
}

// A choice adds no node and passes "У " or "У Н " down to its members. A sequence or all occurring
// exactly once is flattened into its parent; otherwise it gets a group node tagged kGroupTag,
// which NodePath skips. Wildcards add nothing.
void SchemaTreeBuilder::Узлы(const std::vector<SchemaParticle>& particles, const QString& parentKey, int level,
                             const QString& prefix) {
    // Groups within groups count as levels too; one content of such depth says so and goes no deeper.
    if (++nesting_ > kMaxGroupNesting) {
        --nesting_;
        AddNode(parentKey, NextKey(level), kDepthMarker);
        return;
    }
    // Restores nesting_ on every return below, including those taken on truncation.
    const struct Leave {
        int& nesting;
        ~Leave() { --nesting; }
    } leave{nesting_};
    for (const SchemaParticle& p : particles) {
        if (truncated_) return;
        switch (p.kind) {
        case ParticleKind::Choice:
            Узлы(p.particles, parentKey, level, p.minOccurs == 0 ? QStringLiteral("У Н ") : QStringLiteral("У "));
            continue;
        case ParticleKind::Sequence:
        case ParticleKind::All:
            if (p.minOccurs != 1 || p.maxOccurs != 1) {
                const QString key = NextKey(level);
                platform::Node* group = AddNode(parentKey, key, GroupMarks(p) + kSequenceText + ParticleNodeText(p));
                if (!group) return;
                group->Tag = kGroupTag;
                Узлы(p.particles, key, level + 1, {});
            } else {
                Узлы(p.particles, parentKey, level, {});
            }
            continue;
        case ParticleKind::Wildcard:
            continue;
        case ParticleKind::Element:
            break;
        }
        const QString key = NextKey(level);
        QString text = prefix + ParticleNodeText(p);
        // An optional choice's member that is itself required: "У Н O Name" becomes "У Name", as
        // mid(6) drops the six leading characters.
        if (text.contains(QStringLiteral("У Н O "))) text = QStringLiteral("У ") + text.mid(6);
        if (!AddNode(parentKey, key, text)) return;
        // The order of these calls is the order of the element's children: facets, content,
        // attributes, then enumeration values.
        AddTypeFacets(p.type, p.fixedValue, key);
        AddContent(p, key, level);
        AddAttributes(p.type, key, level);
        ДобавитьПеречисления(p.type, key);
    }
}

// Only complex types with non-empty content are expanded. A type already on path_ gets
// kRepeatMarker, which keeps recursive types finite; past kMaxTreeDepth types get kDepthMarker.
void SchemaTreeBuilder::AddContent(const SchemaParticle& element, const QString& key, int level) {
    const SchemaType* type = element.type;
    if (!type || !type->complex || !type->contentModel || type->contentModel->particles.empty()) return;
    if (std::find(path_.begin(), path_.end(), type) != path_.end()) {
        AddNode(key, NextKey(level + 1), kRepeatMarker);
        return;
    }
    if (int(path_.size()) >= kMaxTreeDepth) {
        AddNode(key, NextKey(level + 1), kDepthMarker);
        return;
    }
    const SchemaParticle& content = *type->contentModel;
    const QString inner = content.kind == ParticleKind::Choice ? QStringLiteral("У ") : QString();
    path_.push_back(type);
    // With no target namespace, or content occurring exactly once, the particles hang directly
    // under the element.
    if (schemaNamespace_.isEmpty() || (content.minOccurs == 1 && content.maxOccurs == 1)) {
        Узлы(content.particles, key, level + 1, inner);
    } else {
        // Content that repeats or may be left out hangs under a group node of the element.
        const QString groupKey = NextKey(level + 1);
        if (platform::Node* group =
                AddNode(key, groupKey, GroupMarks(content) + kSequenceText + ParticleNodeText(content))) {
            group->Tag = kGroupTag;
            Узлы(content.particles, groupKey, level + 2, inner);
        }
    }
    path_.pop_back();
}

// Element attributes take level-based keys from NextKey, unlike the root's ChAN keys.
void SchemaTreeBuilder::AddAttributes(const SchemaType* type, const QString& parentKey, int level) {
    if (!type) return;
    for (const SchemaAttribute& a : type->attributes) {
        const QString key = NextKey(level);
        if (!AddNode(parentKey, key, AttributeNodeText(a))) return;
        AddTypeFacets(a.type, a.fixedValue, key);
        ДобавитьПеречисления(a.type, key);
    }
}

// Empty when the type has no namespace or the index knows no prefix for it.
QString SchemaTreeBuilder::TypePrefix(const SchemaType& type) const {
    if (type.namespaceURI.isEmpty()) return {};
    const QString prefix = index_.NamespacePrefix(type.namespaceURI);
    return prefix.isEmpty() ? QString() : prefix + QLatin1Char(':');
}

// Base-type lines come first, then the type's own. Zero is shown for fractionDigits and MinLength,
// while totalDigits and MaxLength need a value above zero.
void SchemaTreeBuilder::AddTypeFacets(const SchemaType* type, const QString& fixedValue, const QString& parentKey) {
    if (!type) return;
    for (const SchemaType* base : type->baseTypes) AddBaseTypeFacets(base, parentKey, 1);
    auto line = [&](const QString& text) {
        AddNode(parentKey, QStringLiteral("Type") + QString::number(++counters_.TypeCounter), text);
    };
    if (!type->name.isEmpty()) line(QStringLiteral("Type: ") + TypePrefix(*type) + type->name);
    if (type->totalDigits > 0) line(QStringLiteral("totalDigits: ") + QString::number(type->totalDigits));
    if (type->fractionDigits >= 0) line(QStringLiteral("fractionDigits: ") + QString::number(type->fractionDigits));
    if (type->minLength >= 0) line(QStringLiteral("MinLength: ") + QString::number(type->minLength));
    if (type->maxLength > 0) line(QStringLiteral("MaxLength: ") + QString::number(type->maxLength));
    for (int i = 0; i < type->patterns.size(); ++i)
        line(QStringLiteral("Patterns") + QString::number(i + 1) + QStringLiteral(": ") + type->patterns[i]);
    if (!fixedValue.isEmpty()) line(QStringLiteral("fixedValue: ") + fixedValue);
}

// Deeper bases are added first, and depth is part of labels and keys: a base's base gives
// "baseType2" under a key such as "Type2b5".
void SchemaTreeBuilder::AddBaseTypeFacets(const SchemaType* base, const QString& parentKey, int depth) {
    if (!base) return;
    for (const SchemaType* further : base->baseTypes) AddBaseTypeFacets(further, parentKey, depth + 1);
    const QString d = QString::number(depth);
    auto line = [&](const QString& text) {
        AddNode(parentKey, QStringLiteral("Type") + d + QLatin1Char('b') + QString::number(++counters_.BaseTypeCounter),
                text);
    };
    if (!base->name.isEmpty())
        line(QStringLiteral("baseType") + d + QStringLiteral(": ") + TypePrefix(*base) + base->name);
    if (base->totalDigits > 0)
        line(QStringLiteral("totalDigits") + d + QStringLiteral(": ") + QString::number(base->totalDigits));
    if (base->fractionDigits >= 0)
        line(QStringLiteral("fractionDigits") + d + QStringLiteral(": ") + QString::number(base->fractionDigits));
    if (base->minLength >= 0) line(QStringLiteral("MinLength: ") + QString::number(base->minLength));
    if (base->maxLength > 0)
        line(QStringLiteral("MaxLength") + d + QStringLiteral(": ") + QString::number(base->maxLength));
    for (int i = 0; i < base->patterns.size(); ++i)
        line(QStringLiteral("Patterns") + QString::number(i + 1) + QStringLiteral(": ") + base->patterns[i]);
}

// Keys such as "Ch1N3E7" extend the parent's key with the enumeration counter.
void SchemaTreeBuilder::ДобавитьПеречисления(const SchemaType* type, const QString& parentKey) {
    if (!type) return;
    for (const QString& value : type->enumeration) {
        const QString key = parentKey + QLatin1Char('E') + QString::number(++counters_.EnumerationCounter);
        AddNode(parentKey, key, EnumerationValueText(value, type->name));
    }
}

// Example: "AO code / comment" gives head "AO code", name "code", and "@code"; "O M3 p:Item" gives
// "p:Item".
QString NodeName(const QString& text) {
    if (text.trimmed().isEmpty()) return {};
    const int slash = text.indexOf(QLatin1Char('/'));
    const QString head = slash < 0 ? text : text.left(slash).trimmed();
    const int blank = head.lastIndexOf(QLatin1Char(' '));
    const QString name = blank < 0 ? head : head.mid(blank + 1);
    const bool attribute = (text.size() > 2 && text.startsWith(QLatin1String("A "))) ||
                           (text.size() > 3 && text.startsWith(QLatin1String("AO ")));
    return attribute ? QLatin1Char('@') + name : name;
}

// Example: root "Root", child "O Item", attribute "A id" give "Root/Item/@id"; group nodes in
// between add nothing.
QString NodePath(const platform::Node* node) {
    QStringList names;
    for (const platform::Node* n = node; n; n = n->Parent()) {
        if (n->Tag != kGroupTag) names.prepend(NodeName(n->Text()));
    }
    return names.join(QLatin1Char('/'));
}

QString ТипРусский(const QString& name) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"string", "строка"},
        {"date", "дата"},
        {"anySimpleType", "любой простой тип"},
        {"decimal", "десятичное число"},
        {"integer", "целое число"},
        {"int", "целое число"},
        {"IDREF", "ссылка (ID)"},
        {"positiveInteger", "целое положительное число (1, 2, 3... >0)"},
        {"boolean", "логический тип (0-нет или 1-да)"},
    };
    // Compared after trimming and upper-casing; an unknown name is returned as it came, untrimmed.
    const QString wanted = name.trimmed().toUpper();
    for (const auto& [type, russian] : kNames) {
        if (QString::fromUtf8(type).toUpper() == wanted) return QString::fromUtf8(russian);
    }
    return name;
}

} // namespace schema
