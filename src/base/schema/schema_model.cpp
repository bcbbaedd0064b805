/*
 * Compiles a folder's XSD files into a SchemaModel. LoadSchema first runs the bounds check over
 * the same SchemaDocuments. Compiler::Load then walks the main file and every include, import and
 * redefine it reaches inside the allowed folder, registering top-level components under
 * namespace|name keys. Build turns each top-level element of the requested namespace into a
 * particle. Types are made on first reference and filled from a queue, with Ensure filling a base
 * before the types derived from it. Named groups and attribute groups are expanded inline, guarded
 * against cycles by expanding_ and a depth cap.
 */
#include "schema/schema_model.h"

#include "platform/xml.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <algorithm>
#include <deque>
#include <libxml/tree.h>
#include <optional>
#include <unordered_map>

namespace schema {

namespace {

constexpr const char* kXsdNamespace = "http://www.w3.org/2001/XMLSchema";
const QString kXsd = QString::fromLatin1(kXsdNamespace);
// Group references followed inside one another at most; a deeper (or circular) reference adds nothing.
constexpr int kMaxGroupReferences = 512;

QString Utf8(const xmlChar* text) {
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

// An element of the XML Schema namespace, with that local name when one is given.
bool IsXs(const xmlNode* node, const char* localName = nullptr) {
    // Text, comment and other non-element nodes never match, and the namespace is matched by URI,
    // so any prefix bound to it works.
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           xmlStrEqual(node->ns->href, reinterpret_cast<const xmlChar*>(kXsdNamespace)) &&
           (!localName || xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(localName)));
}

bool NameIs(const xmlNode* node, const char* localName) {
    // Only the local name is compared; callers pass nodes whose namespace IsXs or XsChildren has
    // already checked.
    return xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(localName));
}

// The XML Schema child elements of a node, in order.
std::vector<xmlNode*> XsChildren(const xmlNode* node) {
    std::vector<xmlNode*> children;
    for (xmlNode* c = node ? node->children : nullptr; c; c = c->next) {
        if (IsXs(c)) children.push_back(c);
    }
    return children;
}

xmlNode* XsChild(const xmlNode* node, const char* localName) {
    for (xmlNode* c = node ? node->children : nullptr; c; c = c->next) {
        if (IsXs(c, localName)) return c;
    }
    return nullptr;
}

bool HasAttribute(const xmlNode* node, const char* name) {
    // True for an unqualified attribute even when its value is empty, which Attribute alone cannot
    // tell apart from a missing one.
    return xmlHasNsProp(node, reinterpret_cast<const xmlChar*>(name), nullptr) != nullptr;
}

QString Attribute(const xmlNode* node, const char* name) {
    // libxml2 returns a copy that the caller owns, freed once it is converted; a missing attribute
    // gives an empty string.
    xmlChar* value = xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(name));
    const QString text = Utf8(value);
    xmlFree(value);
    return text;
}

// The text of the annotation's first child (the documentation), trimmed; "" when there is none.
QString CommentOf(const xmlNode* item) {
    const xmlNode* annotation = XsChild(item, "annotation");
    if (!annotation || !annotation->children) return {};
    return platform::XmlNode(annotation->children).Text().trimmed();
}

int Occurs(const xmlNode* node, const char* name) {
    // A missing minOccurs or maxOccurs means 1, the XSD default.
    if (!HasAttribute(node, name)) return 1;
    const QString text = Attribute(node, name).trimmed();
    // -1 stands for unbounded. Text that is no integer, such as "many", also falls back to 1,
    // while " 3 " gives 3 after trimming.
    if (text == QLatin1String("unbounded")) return -1;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 1;
}

int FacetNumber(const xmlNode* facet) {
    bool ok = false;
    const int value = Attribute(facet, "value").trimmed().toInt(&ok);
    return ok ? value : 0;
}

// The built-in simple types: their base, and the facets they carry of those the browser shows.
struct BuiltIn {
    const char* name;
    const char* base;
    // -1 when the built-in type carries no such facet; the integer types carry fractionDigits 0
    // and the list types minLength 1.
    int fractionDigits = -1;
    int minLength = -1;
    const char* pattern = nullptr;
};

// Every base names an entry of this same table, so BuiltInType can make a type's chain by
// recursion, ending at anySimpleType, which has no base.
const BuiltIn kBuiltIns[] = {
    {"anySimpleType", nullptr},
    {"string", "anySimpleType"},
    {"normalizedString", "string"},
    {"token", "normalizedString"},
    {"language", "token", -1, -1, "([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*"},
    {"NMTOKEN", "token", -1, -1, "\\c+"},
    {"Name", "token"},
    {"NCName", "Name"},
    {"ID", "NCName"},
    {"IDREF", "NCName"},
    {"ENTITY", "NCName"},
    {"NMTOKENS", "anySimpleType", -1, 1},
    {"IDREFS", "anySimpleType", -1, 1},
    {"ENTITIES", "anySimpleType", -1, 1},
    {"boolean", "anySimpleType"},
    {"float", "anySimpleType"},
    {"double", "anySimpleType"},
    {"decimal", "anySimpleType"},
    {"duration", "anySimpleType"},
    {"dateTime", "anySimpleType"},
    {"time", "anySimpleType"},
    {"date", "anySimpleType"},
    {"gYearMonth", "anySimpleType"},
    {"gYear", "anySimpleType"},
    {"gMonthDay", "anySimpleType"},
    {"gDay", "anySimpleType"},
    {"gMonth", "anySimpleType"},
    {"hexBinary", "anySimpleType"},
    {"base64Binary", "anySimpleType"},
    {"anyURI", "anySimpleType"},
    {"QName", "anySimpleType"},
    {"NOTATION", "anySimpleType"},
    {"integer", "decimal", 0, -1, "[+\\-]?[0-9]+"},
    {"nonPositiveInteger", "integer", 0},
    {"negativeInteger", "nonPositiveInteger", 0},
    {"long", "integer", 0},
    {"int", "long", 0},
    {"short", "int", 0},
    {"byte", "short", 0},
    {"nonNegativeInteger", "integer", 0},
    {"unsignedLong", "nonNegativeInteger", 0},
    {"unsignedInt", "unsignedLong", 0},
    {"unsignedShort", "unsignedInt", 0},
    {"unsignedByte", "unsignedShort", 0},
    {"positiveInteger", "nonNegativeInteger", 0},
};

// One schema document of the compilation, with the namespace its components get.
struct SchemaFile {
    // The document's schema element, pointing into a document owned by the SchemaDocuments the
    // compiler reads from.
    xmlNode* root = nullptr;
    QString path;
    QString targetNamespace;
    bool chameleon = false; // included without a target namespace of its own: takes the includer's
    bool elementsQualified = false;
    bool attributesQualified = false;
};

// A top-level definition and the file it came from; that file's namespace and form defaults apply
// wherever the definition is used.
struct Component {
    xmlNode* node = nullptr;
    const SchemaFile* file = nullptr;
};

// The table key of a component: for example Key("urn:a", "Item") gives "urn:a|Item", and a
// component of no namespace gives "|Item".
QString Key(const QString& ns, const QString& local) {
    return ns + QLatin1Char('|') + local;
}

// Compiles the schema documents into the model. A type is made at once and filled later from a queue, and a
// base type is filled before the types derived from it, so that a long chain of types referring to one another
// does not use up the stack.
class Compiler {
public:
    Compiler(SchemaModel& model, SchemaDocuments& documents, QString folder, SchemaLoadResult& result)
        : model_(model), documents_(documents), folder_(std::move(folder)), result_(result) {}

    // Reads the main file and every file it includes, imports or redefines; false when the schema cannot be
    // compiled (a file missing, not well-formed or no schema, or a location refused).
    bool Load(const QString& mainPath) {
        // Canonical, like every path LocalPath returns, so a file that includes the main file back
        // is recognised as already loaded.
        const QString main = QFileInfo(mainPath).canonicalFilePath();
        if (main.isEmpty()) return Fail(mainPath, QStringLiteral("file not found"));
        // LoadFile of the main file stays true when a file it reaches fails; failed_ carries those
        // failures.
        return LoadFile(main, nullptr, false) && !failed_;
    }

    // The top-level element declarations of the namespace, in schema order.
    void Build(const QString& targetNamespace) {
        // elementOrder_ holds the top-level elements in registration order, with files visited
        // depth first as LoadFile reached them; elements of other namespaces are left out.
        for (const Component& c : elementOrder_) {
            if (c.file->targetNamespace != targetNamespace) continue;
            SchemaParticle p;
            FillElement(c.node, c.file, true, p);
            model_.elements.push_back(std::move(p));
        }
        // Types are only made while the elements are filled. Finish fills them, along with the
        // types that their own filling makes.
        Finish();
    }

private:
    struct Made {
        SchemaType* type = nullptr;
        xmlNode* def = nullptr;
        const SchemaFile* file = nullptr;
        // State 1 lets Ensure tell a type whose filling is under way (a derivation cycle) from one
        // that has not begun.
        int state = 0; // 0 waiting, 1 being filled, 2 filled
    };

    bool Fail(const QString& file, const QString& message) {
        // The message is prefixed with the file name, as in "a.xsd: no schema element". It returns
        // false so callers can write return Fail(...).
        result_.errors << QFileInfo(file).fileName() + QStringLiteral(": ") + message;
        return false;
    }

    bool LoadFile(const QString& path, const SchemaFile* includer, bool imported) {
        // The path is marked before the file's children are read, so a cycle of includes loads
        // each file once. The first way a file is reached decides whether it is a chameleon.
        if (loaded_.contains(path)) return true;
        loaded_.insert(path, true);
        const platform::XmlDocument* doc = documents_.Document(path);
        if (!doc) return Fail(path, documents_.ParseError(path));
        xmlNode* root = doc->DocumentElement().Raw();
        if (!IsXs(root, "schema")) return Fail(path, QStringLiteral("no schema element"));
        // files_ is a deque, so this entry keeps its address while nested loads add more files,
        // and the includer and component pointers stay valid.
        SchemaFile& file = files_.emplace_back();
        file.root = root;
        file.path = path;
        file.targetNamespace = Attribute(root, "targetNamespace");
        // Only an include or redefine of a file without a targetNamespace attribute makes a
        // chameleon; an imported file without one stays in no namespace.
        if (includer && !imported && !HasAttribute(root, "targetNamespace")) {
            file.targetNamespace = includer->targetNamespace;
            file.chameleon = true;
        }
        file.elementsQualified = Attribute(root, "elementFormDefault").trimmed() == QLatin1String("qualified");
        file.attributesQualified = Attribute(root, "attributeFormDefault").trimmed() == QLatin1String("qualified");
        for (xmlNode* child : XsChildren(root)) {
            const bool include = NameIs(child, "include"), redefine = NameIs(child, "redefine");
            if (include || redefine || NameIs(child, "import")) {
                const QString location = Attribute(child, "schemaLocation");
                if (location.isEmpty()) continue;
                const QString next = LocalPath(location, path);
                if (next.isEmpty()) {
                    // Every refused location is named; the schema is not compiled without it.
                    if (!result_.refused.contains(location)) result_.refused << location;
                    // Fail always returns false, so failed_ becomes true. The loop goes on so that
                    // every further refusal is recorded too.
                    failed_ = !Fail(path, QStringLiteral("refused location ") + location);
                    continue;
                }
                // The third argument is true only for an import. A file that fails marks the load
                // as failed, but this file's other children are still registered.
                if (!LoadFile(next, &file, !(include || redefine))) failed_ = true;
                // The redefined file is loaded by now, so types_ still holds its original
                // definition under the key when the redefining definition is registered over it.
                if (redefine) {
                    for (xmlNode* redefined : XsChildren(child)) {
                        // A redefined type derives from the definition it replaces, which keeps its own place
                        // under the name with "_rdfn" after it.
                        const QString key = Key(file.targetNamespace, Attribute(redefined, "name"));
                        const auto it = types_.constFind(key);
                        if (it != types_.cend() &&
                            (NameIs(redefined, "simpleType") || NameIs(redefined, "complexType")))
                            replaced_[redefined] = *it;
                        // Registered with replace, so a reference by name reaches the
                        // redefinition. For example, after redefining "Addr", the key "ns|Addr"
                        // names the new node, and the old node, reached through BaseOf, is made as
                        // "Addr_rdfn".
                        Register(redefined, &file, true);
                    }
                }
                continue;
            }
            Register(child, &file, false);
        }
        return true;
    }

    void Register(xmlNode* node, const SchemaFile* file, bool replace) {
        const QString name = Attribute(node, "name");
        if (name.isEmpty()) return;
        QHash<QString, Component>* table = nullptr;
        if (NameIs(node, "element"))
            table = &elements_;
        else if (NameIs(node, "simpleType") || NameIs(node, "complexType"))
            table = &types_;
        else if (NameIs(node, "group"))
            table = &groups_;
        else if (NameIs(node, "attributeGroup"))
            table = &attributeGroups_;
        else if (NameIs(node, "attribute"))
            table = &attributes_;
        if (!table) return;
        const QString key = Key(file->targetNamespace, name);
        // The first definition of a key wins; only a redefinition replaces it.
        if (table->contains(key) && !replace) return;
        table->insert(key, {node, file});
        if (table == &elements_) elementOrder_.push_back({node, file});
    }

    // The local file a location names, relative to the naming file; "" when it is not a local file inside the
    // folder or does not exist.
    QString LocalPath(const QString& location, const QString& from) const {
        QString path = location;
        const QUrl url(location);
        // For example, "C:/x.xsd" parses with the scheme "C" and is taken as a path; http and any
        // other scheme but file are refused.
        if (url.scheme().size() > 1) { // a one-letter scheme is a drive letter
            if (url.scheme() != QLatin1String("file")) return {};
            path = url.toLocalFile();
        }
        // A relative location is resolved against the folder of the file that names it, not
        // against the working folder.
        if (QFileInfo(path).isRelative()) path = QFileInfo(from).absoluteDir().filePath(path);
        // Canonical resolution follows ".." and links and is empty for a missing file, so a
        // location that leaves the folder that way, or names nothing, is refused.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        const QString root = QFileInfo(folder_).canonicalFilePath();
        if (canonical.isEmpty() || root.isEmpty()) return {};
        // The slash keeps out a sibling folder whose name starts the same way: with the folder
        // /d/xml, /d/xml2/a.xsd is refused.
        if (!canonical.startsWith(root + QLatin1Char('/'))) return {};
        return canonical;
    }

    // The namespace and local name a qualified name in an attribute of the node stands for.
    std::pair<QString, QString> Resolve(xmlNode* node, const SchemaFile* file, const QString& qualified) const {
        // The prefix is looked up among the namespace declarations in scope at the node; a name
        // with no prefix takes the default namespace when one is declared.
        const QString text = qualified.trimmed();
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        const QByteArray prefix = colon < 0 ? QByteArray() : text.left(colon).toUtf8();
        const xmlNs* ns =
            xmlSearchNs(node->doc, node, colon < 0 ? nullptr : reinterpret_cast<const xmlChar*>(prefix.constData()));
        QString uri = ns ? Utf8(ns->href) : QString();
        // In a chameleon file a name of no namespace means the includer's namespace; for example,
        // ref="Item" in a file included into urn:a resolves to (urn:a, Item).
        if (uri.isEmpty() && file->chameleon) uri = file->targetNamespace;
        return {uri, colon < 0 ? text : text.mid(colon + 1)};
    }

    const SchemaType* NamedType(xmlNode* node, const SchemaFile* file, const QString& qualified) {
        const auto [ns, local] = Resolve(node, file, qualified);
        // Names in the XSD namespace are tried as built-ins first; one that is no built-in is
        // still looked up among the registered types.
        if (ns == kXsd) {
            if (local == QLatin1String("anyType")) return AnyType();
            if (const SchemaType* builtIn = BuiltInType(local)) return builtIn;
        }
        const auto it = types_.constFind(Key(ns, local));
        if (it == types_.cend()) {
            // A missing type is recorded as an error but does not stop the load; the caller
            // decides what stands in for it.
            result_.errors << QFileInfo(file->path).fileName() + QStringLiteral(": type not found: ") + qualified;
            return nullptr;
        }
        return TypeOf(it->node, it->file);
    }

    const SchemaType* AnyType() {
        if (!anyType_) {
            SchemaType& type = model_.types.emplace_back();
            type.name = QStringLiteral("anyType");
            type.namespaceURI = kXsd;
            type.complex = true;
            anyType_ = &type;
        }
        return anyType_;
    }

    const SchemaType* BuiltInType(const QString& name) {
        // Each built-in type is made once, with its base chain made first: short makes int, long,
        // integer, decimal and anySimpleType before itself.
        if (auto it = builtIns_.constFind(name); it != builtIns_.cend()) return *it;
        for (const BuiltIn& b : kBuiltIns) {
            if (name != QLatin1String(b.name)) continue;
            const SchemaType* base = b.base ? BuiltInType(QString::fromLatin1(b.base)) : nullptr;
            SchemaType& type = model_.types.emplace_back();
            type.name = name;
            type.namespaceURI = kXsd;
            if (base) type.baseTypes.push_back(base);
            // Only the table entry's own facets are set; none are copied from the base.
            type.fractionDigits = b.fractionDigits;
            type.minLength = b.minLength;
            if (b.pattern) type.patterns << QString::fromLatin1(b.pattern);
            builtIns_.insert(name, &type);
            return &type;
        }
        return nullptr;
    }

    // The type a simpleType or complexType element defines: made (and queued to be filled) the first time.
    const SchemaType* TypeOf(xmlNode* def, const SchemaFile* file) {
        // Keyed by the definition node, so every reference to one definition returns the same
        // type.
        if (auto it = made_.find(def); it != made_.end()) return it->second.type;
        SchemaType& type = model_.types.emplace_back();
        type.name = Attribute(def, "name");
        // Only a named original that a redefinition replaces gets the suffix; an anonymous type
        // keeps an empty name.
        if (!type.name.isEmpty() && IsReplaced(def)) type.name += QStringLiteral("_rdfn");
        type.namespaceURI = file->targetNamespace;
        made_[def] = {&type, def, file, 0};
        byType_[&type] = def;
        pending_.push_back(def);
        return &type;
    }

    bool IsReplaced(const xmlNode* def) const {
        for (const auto& [redefined, original] : replaced_) {
            if (original.node == def) return true;
        }
        return false;
    }

    void Finish() {
        // The queue grows while it is drained, because filling a type makes the types it refers
        // to; Fill skips a type that Ensure has already filled.
        while (!pending_.empty()) {
            xmlNode* def = pending_.front();
            pending_.pop_front();
            Fill(made_[def]);
        }
    }

    // Fills a type (its base first) unless it is filled or being filled; false when it is being filled, so that
    // a type derived from itself, through other types or not, does not become its own base.
    bool Ensure(const SchemaType* type) {
        if (!type) return false;
        const auto it = byType_.find(type);
        if (it == byType_.end()) return true;
        Made& made = made_[it->second];
        Fill(made);
        // For example, when A restricts B and B restricts A, filling A ensures B. B's ensure of A
        // finds A in state 1 and gets false, so B has no base and A gets B as its base.
        return made.state == 2;
    }

    void Fill(Made& made) {
        if (made.state != 0) return;
        made.state = 1;
        if (NameIs(made.def, "simpleType"))
            FillSimple(made.def, made.file, *made.type);
        else
            FillComplex(made.def, made.file, *made.type);
        made.state = 2;
    }

    // The type of a derivation of the type `def`: its base attribute or its inline simple type.
    const SchemaType* BaseOf(xmlNode* def, xmlNode* derivation, const SchemaFile* file) {
        // Inside a redefinition, a base that names the type's own name means the definition it
        // replaces, so the original's type is returned rather than the redefinition itself.
        if (const auto it = replaced_.find(def); it != replaced_.end()) {
            const auto [ns, local] = Resolve(derivation, file, Attribute(derivation, "base"));
            if (Key(ns, local) == Key(file->targetNamespace, Attribute(def, "name")))
                return TypeOf(it->second.node, it->second.file);
        }
        if (HasAttribute(derivation, "base")) return NamedType(derivation, file, Attribute(derivation, "base"));
        if (xmlNode* inner = XsChild(derivation, "simpleType")) return TypeOf(inner, file);
        return nullptr;
    }

    void FillSimple(xmlNode* def, const SchemaFile* file, SchemaType& type) {
        // Only the first list, union or restriction counts: a list or union just derives from
        // anySimpleType, and the first restriction returns once it is read.
        for (xmlNode* child : XsChildren(def)) {
            if (NameIs(child, "list") || NameIs(child, "union")) {
                type.baseTypes.push_back(BuiltInType(QStringLiteral("anySimpleType")));
                return;
            }
            if (!NameIs(child, "restriction")) continue;
            const SchemaType* base = BaseOf(def, child, file);
            // anyType, or a base still being filled in a cycle, is dropped; the type then has no
            // base and inherits no facets.
            if (base && base != anyType_ && Ensure(base)) {
                type.baseTypes.push_back(base);
                // Facets hold down the chain of restrictions; patterns are the type's own.
                type.totalDigits = base->totalDigits;
                type.fractionDigits = base->fractionDigits;
                type.minLength = base->minLength;
                type.maxLength = base->maxLength;
                type.enumeration = base->enumeration;
            }
            QStringList enumeration;
            for (xmlNode* facet : XsChildren(child)) {
                if (NameIs(facet, "totalDigits"))
                    type.totalDigits = FacetNumber(facet);
                else if (NameIs(facet, "fractionDigits"))
                    type.fractionDigits = FacetNumber(facet);
                else if (NameIs(facet, "minLength"))
                    type.minLength = FacetNumber(facet);
                else if (NameIs(facet, "maxLength"))
                    type.maxLength = FacetNumber(facet);
                else if (NameIs(facet, "pattern"))
                    type.patterns << Attribute(facet, "value");
                else if (NameIs(facet, "enumeration"))
                    enumeration << Attribute(facet, "value");
            }
            // An enumeration of the type's own replaces the inherited one; a restriction without
            // one keeps the base's values.
            if (!enumeration.isEmpty()) type.enumeration = enumeration;
            return;
        }
    }

    void FillComplex(xmlNode* def, const SchemaFile* file, SchemaType& type) {
        type.complex = true;
        // Without simpleContent or complexContent, the complexType's own children give the content
        // and the attributes.
        xmlNode* holder = def; // the element whose children give the content and the attributes
        const SchemaType* base = nullptr;
        bool extension = false, simpleContent = false;
        for (xmlNode* child : XsChildren(def)) {
            if (!NameIs(child, "simpleContent") && !NameIs(child, "complexContent")) continue;
            simpleContent = NameIs(child, "simpleContent");
            // Only the first content element and its first extension or restriction are read. A
            // content element with neither leaves holder null, so the type gets neither content
            // nor attributes.
            holder = nullptr;
            for (xmlNode* derivation : XsChildren(child)) {
                if (!NameIs(derivation, "extension") && !NameIs(derivation, "restriction")) continue;
                holder = derivation;
                extension = NameIs(derivation, "extension");
                base = BaseOf(def, derivation, file);
                break;
            }
            break;
        }
        // After Ensure, the base's content model and attributes are final, so they can be copied
        // below.
        if (base && (base == anyType_ || !Ensure(base))) base = nullptr;
        if (base) type.baseTypes.push_back(base);
        if (!holder) return;
        if (!simpleContent) {
            std::optional<SchemaParticle> own;
            // The first group reference or model group among the children is the type's own
            // content; later ones are ignored.
            for (xmlNode* child : XsChildren(holder)) {
                if (NameIs(child, "group")) {
                    own = GroupReference(child, file, 0);
                    break;
                }
                if (NameIs(child, "sequence") || NameIs(child, "choice") || NameIs(child, "all")) {
                    own = Group(child, file, 0);
                    break;
                }
            }
            // Only an extension inherits the base's content; a restriction states its content in
            // full.
            const SchemaParticle* inherited =
                extension && base && base->contentModel ? base->contentModel.get() : nullptr;
            // For example, a base with sequence(a, b) extended by sequence(c) gives
            // sequence(sequence(a, b), sequence(c)); an extension with no members of its own takes
            // a copy of the base's content.
            if (inherited && own && !own->particles.empty()) {
                auto both = std::make_unique<SchemaParticle>();
                both->kind = ParticleKind::Sequence;
                both->particles.push_back(*inherited);
                both->particles.push_back(std::move(*own));
                type.contentModel = std::move(both);
            } else if (inherited) {
                type.contentModel = std::make_unique<SchemaParticle>(*inherited);
            } else if (own) {
                type.contentModel = std::make_unique<SchemaParticle>(std::move(*own));
            }
        }
        // The type's own attributes, then those of its base that it does not declare or prohibit.
        QStringList declared;
        // The type's own attributes come first, then the base's. declared gets the key of every
        // own attribute, prohibited ones too, so a base attribute is added only where the type
        // neither declares nor prohibits it.
        AddAttributes(holder, file, type.attributes, declared, 0);
        if (base) {
            for (const SchemaAttribute& a : base->attributes) {
                if (!declared.contains(Key(a.namespaceURI, a.name))) type.attributes.push_back(a);
            }
        }
    }

    void AddAttributes(xmlNode* holder, const SchemaFile* file, std::vector<SchemaAttribute>& attributes,
                       QStringList& declared, int depth) {
        for (xmlNode* child : XsChildren(holder)) {
            if (NameIs(child, "attributeGroup")) {
                // depth counts attribute groups expanded inside one another; past
                // kMaxGroupReferences a reference is skipped.
                if (depth >= kMaxGroupReferences) continue;
                const auto [ns, local] = Resolve(child, file, Attribute(child, "ref"));
                const auto it = attributeGroups_.constFind(Key(ns, local));
                // An unknown group, or one already being expanded further out, adds nothing.
                if (it == attributeGroups_.cend() ||
                    std::find(expanding_.begin(), expanding_.end(), it->node) != expanding_.end())
                    continue;
                expanding_.push_back(it->node);
                AddAttributes(it->node, it->file, attributes, declared, depth + 1);
                expanding_.pop_back();
                continue;
            }
            if (!NameIs(child, "attribute")) continue;
            SchemaAttribute a;
            xmlNode* decl = child;
            const SchemaFile* declFile = file;
            bool global = false;
            // A reference takes its name, form and type from the top-level declaration and is
            // always qualified with that file's namespace.
            if (HasAttribute(child, "ref")) {
                const auto [ns, local] = Resolve(child, file, Attribute(child, "ref"));
                const auto it = attributes_.constFind(Key(ns, local));
                if (it == attributes_.cend()) continue;
                decl = it->node;
                declFile = it->file;
                global = true;
            }
            a.name = Attribute(decl, "name");
            const QString form = Attribute(decl, "form").trimmed();
            // A form attribute overrides the file's default; for example, a local attribute
            // without form, in a file without attributeFormDefault, has no namespace.
            const bool qualified =
                global || form == QLatin1String("qualified") || (form.isEmpty() && declFile->attributesQualified);
            a.namespaceURI = qualified ? declFile->targetNamespace : QString();
            const QString key = Key(a.namespaceURI, a.name);
            // The first declaration of a key wins; a later one is skipped, including one that
            // comes from an attribute group.
            if (declared.contains(key)) continue;
            // The key is recorded before use is read, so a prohibited attribute still keeps the
            // base's attribute of that key out.
            declared << key;
            // use and fixed come from the reference or the local declaration; fixed falls back to
            // the top-level declaration's value.
            const QString use = Attribute(child, "use").trimmed();
            if (use == QLatin1String("prohibited")) continue;
            a.required = use == QLatin1String("required");
            a.comment = CommentOf(decl);
            if (HasAttribute(child, "fixed"))
                a.fixedValue = Attribute(child, "fixed");
            else if (decl != child && HasAttribute(decl, "fixed"))
                a.fixedValue = Attribute(decl, "fixed");
            // A named type, else an inline simple type, else anySimpleType. A name that NamedType
            // cannot find records an error and leaves the type null.
            if (HasAttribute(decl, "type"))
                a.type = NamedType(decl, declFile, Attribute(decl, "type"));
            else if (xmlNode* inner = XsChild(decl, "simpleType"))
                a.type = TypeOf(inner, declFile);
            else
                a.type = BuiltInType(QStringLiteral("anySimpleType"));
            attributes.push_back(std::move(a));
        }
    }

    // A sequence, choice or all with its members.
    SchemaParticle Group(xmlNode* node, const SchemaFile* file, int depth) {
        SchemaParticle p;
        p.kind = NameIs(node, "choice") ? ParticleKind::Choice
                 : NameIs(node, "all")  ? ParticleKind::All
                                        : ParticleKind::Sequence;
        p.comment = CommentOf(node);
        p.minOccurs = Occurs(node, "minOccurs");
        p.maxOccurs = Occurs(node, "maxOccurs");
        // depth counts only named group references; nested model groups pass it on unchanged.
        for (xmlNode* child : XsChildren(node)) {
            if (NameIs(child, "element")) {
                SchemaParticle e;
                // An element reference that names no top-level element is left out.
                if (ElementParticle(child, file, e)) p.particles.push_back(std::move(e));
            } else if (NameIs(child, "sequence") || NameIs(child, "choice") || NameIs(child, "all")) {
                p.particles.push_back(Group(child, file, depth));
            } else if (NameIs(child, "group")) {
                if (auto g = GroupReference(child, file, depth)) p.particles.push_back(std::move(*g));
            } else if (NameIs(child, "any")) {
                SchemaParticle w;
                w.kind = ParticleKind::Wildcard;
                w.minOccurs = Occurs(child, "minOccurs");
                w.maxOccurs = Occurs(child, "maxOccurs");
                p.particles.push_back(std::move(w));
            }
        }
        return p;
    }

    // The model group of a named group, with the occurrences of the reference; it shows no comment of its own.
    std::optional<SchemaParticle> GroupReference(xmlNode* ref, const SchemaFile* file, int depth) {
        // Past kMaxGroupReferences nested references, a reference adds nothing.
        if (depth >= kMaxGroupReferences) return std::nullopt;
        const auto [ns, local] = Resolve(ref, file, Attribute(ref, "ref"));
        const auto it = groups_.constFind(Key(ns, local));
        // A group that holds itself, directly or through others, adds nothing where it comes round again.
        if (it == groups_.cend() || std::find(expanding_.begin(), expanding_.end(), it->node) != expanding_.end())
            return std::nullopt;
        // The named group's first sequence, choice or all is its model group. For example, a group
        // G of sequence(a, group G) expands to sequence(a), because the inner reference finds G
        // already being expanded.
        for (xmlNode* child : XsChildren(it->node)) {
            if (!NameIs(child, "sequence") && !NameIs(child, "choice") && !NameIs(child, "all")) continue;
            expanding_.push_back(it->node);
            SchemaParticle p = Group(child, it->file, depth + 1);
            expanding_.pop_back();
            p.comment.clear();
            p.minOccurs = Occurs(ref, "minOccurs");
            p.maxOccurs = Occurs(ref, "maxOccurs");
            return p;
        }
        return std::nullopt;
    }

    // An element particle: a local declaration or a reference to a top-level one.
    bool ElementParticle(xmlNode* node, const SchemaFile* file, SchemaParticle& p) {
        // A reference is filled from the top-level declaration as a global, and so qualified,
        // element, while its occurrences come from the reference itself.
        if (HasAttribute(node, "ref")) {
            const auto [ns, local] = Resolve(node, file, Attribute(node, "ref"));
            const auto it = elements_.constFind(Key(ns, local));
            if (it == elements_.cend()) return false;
            FillElement(it->node, it->file, true, p);
        } else {
            FillElement(node, file, false, p);
        }
        p.minOccurs = Occurs(node, "minOccurs");
        p.maxOccurs = Occurs(node, "maxOccurs");
        return true;
    }

    void FillElement(xmlNode* decl, const SchemaFile* file, bool global, SchemaParticle& p) {
        p.kind = ParticleKind::Element;
        p.name = Attribute(decl, "name");
        const QString form = Attribute(decl, "form").trimmed();
        // A global element is always qualified; a local one follows its form attribute, else the
        // file's elementFormDefault.
        const bool qualified =
            global || form == QLatin1String("qualified") || (form.isEmpty() && file->elementsQualified);
        p.namespaceURI = qualified ? file->targetNamespace : QString();
        p.comment = CommentOf(decl);
        if (HasAttribute(decl, "fixed")) p.fixedValue = Attribute(decl, "fixed");
        p.type = ElementType(decl, file, 0);
    }

    // The type of an element declaration: named, inline, that of the head of its substitution group, or anyType
    // (also for a type name that names no type).
    const SchemaType* ElementType(xmlNode* decl, const SchemaFile* file, int depth) {
        if (HasAttribute(decl, "type")) {
            const SchemaType* type = NamedType(decl, file, Attribute(decl, "type"));
            return type ? type : AnyType();
        }
        if (xmlNode* inner = XsChild(decl, "complexType")) return TypeOf(inner, file);
        if (xmlNode* simple = XsChild(decl, "simpleType")) return TypeOf(simple, file);
        // Without a type of its own, the element takes the type of its substitution group head,
        // following heads at most kMaxGroupReferences deep. A head that is the element itself, or
        // a cycle that runs past the bound, ends in anyType.
        if (HasAttribute(decl, "substitutionGroup") && depth < kMaxGroupReferences) {
            const auto [ns, local] = Resolve(decl, file, Attribute(decl, "substitutionGroup"));
            const auto it = elements_.constFind(Key(ns, local));
            if (it != elements_.cend() && it->node != decl) return ElementType(it->node, it->file, depth + 1);
        }
        return AnyType();
    }

    SchemaModel& model_;
    SchemaDocuments& documents_;
    QString folder_;
    SchemaLoadResult& result_;
    // A deque, so the SchemaFile pointers held by components and by included files stay valid as
    // more files are added.
    std::deque<SchemaFile> files_;
    QHash<QString, bool> loaded_;
    // Top-level components keyed by Key(namespace, name); the first definition is kept unless a
    // redefinition replaces it.
    QHash<QString, Component> types_, elements_, groups_, attributeGroups_, attributes_;
    std::vector<Component> elementOrder_;
    std::unordered_map<const xmlNode*, Component> replaced_; // a redefined type's node: the definition it replaces
    // Each definition node's type and fill state; byType_ maps the type back to its node for
    // Ensure.
    std::unordered_map<xmlNode*, Made> made_;
    std::unordered_map<const SchemaType*, xmlNode*> byType_;
    std::deque<xmlNode*> pending_;
    std::vector<const xmlNode*> expanding_; // the named groups being expanded, outermost first
    QHash<QString, const SchemaType*> builtIns_;
    const SchemaType* anyType_ = nullptr;
    bool failed_ = false;
};

} // namespace

// Matches the local name only, ignoring the namespace, and returns the first match in schema
// order; null when none matches.
const SchemaParticle* SchemaModel::FindElement(const QString& name) const {
    for (const SchemaParticle& e : elements) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

SchemaLoadResult LoadSchema(const QString& path, const QString& allowedFolder, const QString& targetNamespace,
                            SchemaDocuments* documents) {
    SchemaLoadResult result;
    SchemaDocuments own;
    SchemaDocuments& docs = documents ? *documents : own;
    // The bounds check reads the same documents, so each file is parsed once for both passes.
    result.beyondBounds = CheckSchemaBounds(path, allowedFolder, {}, &docs);
    // A schema beyond the bounds is not compiled: the result holds the refusal and no model.
    if (!result.beyondBounds.isEmpty()) return result;
    auto model = std::make_unique<SchemaModel>();
    model->targetNamespace = targetNamespace;
    Compiler compiler(*model, docs, allowedFolder, result);
    if (!compiler.Load(path)) return result;
    // Errors found while building, such as a missing type, still leave the model in the result.
    compiler.Build(targetNamespace);
    result.model = std::move(model);
    return result;
}

} // namespace schema
