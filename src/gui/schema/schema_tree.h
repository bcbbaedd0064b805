// The schema tree of the schema browser: every element declaration, optional or repeated unnamed
// sequence and attribute of the schema becomes a node whose text carries the marks and the comment:
//   "O " required, "M<n> " repeated at most n times, "M " unbounded (Latin letters), "У " a member of a
//   choice and "У Н " one of an optional choice (Cyrillic), "A " / "AO " an optional / required
//   attribute, "М"/"Н" before " (Последовательность узлов)" a repeated / optional unnamed sequence;
//   after " / " the item's comment.
// Under an element: its type lines (base types, most remote first, the type, its facets, a fixed
// value), its content members, its attributes (each with its type lines and values), its enumeration
// values ("value / comment"). Nodes are added as last children, each subtree complete before its next
// sibling, so the order of adding is the top-to-bottom order of the expanded tree.
//
// A type that already stands on the path from the root is not walked again: its element gets a marker
// node instead; so does an element kMaxTreeDepth levels down, whose content is not walked (kDepthMarker). Group nodes
// are tagged kGroupTag; they add nothing to a node's path. A schema that would make more than MaxNodes nodes stops
// there with a marker under the root.
#pragma once

#include "schema/schema_files.h"
#include "schema/schema_model.h"

#include <QString>
#include <vector>

namespace platform {
class TreeView;
class Node;
} // namespace platform

namespace schema {

inline const QString kGroupTag = QStringLiteral("group");
inline const QString kRepeatMarker = QStringLiteral("(повтор типа: его состав показан выше)");
// Elements nested deeper than this are not walked: the element at the bound gets kDepthMarker instead of its
// content.
constexpr int kMaxTreeDepth = 64;
inline const QString kDepthMarker =
    QStringLiteral("(вложенность глубже %1 уровней: дальше не показана)").arg(kMaxTreeDepth);

// Counters of node keys, alive as long as the window.
struct TreeCounters {
    int NodeCounter = 0;
    int TypeCounter = 0;
    int BaseTypeCounter = 0;
    int EnumerationCounter = 0;
};

class SchemaTreeBuilder {
public:
    SchemaTreeBuilder(platform::TreeView& tree, SchemaIndex& index, TreeCounters& counters, QString schemaNamespace);

    // Adds the root node (key and text rootName, expanded), the root's content and its attributes.
    void Build(const SchemaParticle& root, const QString& rootName);

    QString ParticleNodeText(const SchemaParticle& item);
    QString AttributeNodeText(const SchemaAttribute& a) const;
    QString EnumerationValueText(const QString& value, const QString& typeName);

    void Узлы(const std::vector<SchemaParticle>& particles, const QString& parentKey, int level, const QString& prefix);
    void AddTypeFacets(const SchemaType* type, const QString& fixedValue, const QString& parentKey);
    void AddBaseTypeFacets(const SchemaType* base, const QString& parentKey, int depth);
    void ДобавитьПеречисления(const SchemaType* type, const QString& parentKey);

    int MaxNodes = 300000;
    // True when the building stopped at MaxNodes.
    bool Truncated() const { return truncated_; }

private:
    platform::Node* AddNode(const QString& parentKey, const QString& key, const QString& text);
    QString TypePrefix(const SchemaType& type) const;
    void AddAttributes(const SchemaType* type, const QString& parentKey, int level);
    // The members of an element's complex content.
    void AddContent(const SchemaParticle& element, const QString& key, int level);
    QString NextKey(int level);

    platform::TreeView& tree_;
    SchemaIndex& index_;
    TreeCounters& counters_;
    QString schemaNamespace_;
    std::vector<const SchemaType*> path_;                      // types of the elements walked from the root down
    static constexpr int kMaxGroupNesting = 8 * kMaxTreeDepth; // element levels and the groups between them
    int nesting_ = 0;
    bool truncated_ = false;
};

// The name a node text stands for: the marks before it and the comment after " / " fall away; an
// attribute's name gets "@" before it.
QString NodeName(const QString& text);
// The names of the node and its ancestors, the root's first, joined by "/"; group nodes add nothing.
// "" for no node.
QString NodePath(const platform::Node* node);
// The Russian description of a built-in type name (compared in capitals, blanks trimmed), or the name.
QString ТипРусский(const QString& name);

} // namespace schema
