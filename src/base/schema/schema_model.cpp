#include "schema/schema_model.h"

#include "platform/xml.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <unordered_map>

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/framework/psvi/XSAnnotation.hpp>
#include <xercesc/framework/psvi/XSAttributeDeclaration.hpp>
#include <xercesc/framework/psvi/XSAttributeUse.hpp>
#include <xercesc/framework/psvi/XSComplexTypeDefinition.hpp>
#include <xercesc/framework/psvi/XSElementDeclaration.hpp>
#include <xercesc/framework/psvi/XSModel.hpp>
#include <xercesc/framework/psvi/XSModelGroup.hpp>
#include <xercesc/framework/psvi/XSNamedMap.hpp>
#include <xercesc/framework/psvi/XSParticle.hpp>
#include <xercesc/framework/psvi/XSSimpleTypeDefinition.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>

namespace schema {

namespace x = xercesc;

namespace {

QString Q(const XMLCh* text) {
    return text ? QString::fromUtf16(reinterpret_cast<const char16_t*>(text)) : QString();
}

std::u16string W(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

void InitialiseOnce() {
    static const bool done = [] {
        x::XMLPlatformUtils::Initialize();
        return true;
    }();
    (void)done;
}

constexpr const char* kXsdNamespace = "http://www.w3.org/2001/XMLSchema";

// Opens only local files inside the allowed folder; everything else gets an empty source and is named.
class LocalResolver : public x::XMLEntityResolver {
public:
    LocalResolver(QString folder, QStringList& refused) : folder_(std::move(folder)), refused_(refused) {}

    x::InputSource* resolveEntity(x::XMLResourceIdentifier* id) override {
        QString location = Q(id->getSchemaLocation());
        if (location.isEmpty()) location = Q(id->getSystemId());
        const QString file = LocalPath(location, Q(id->getBaseURI()));
        if (!file.isEmpty()) {
            const std::u16string path = W(file);
            return new x::LocalFileInputSource(reinterpret_cast<const XMLCh*>(path.c_str()));
        }
        if (!location.isEmpty() && !refused_.contains(location)) refused_ << location;
        static const XMLByte nothing[] = {0};
        return new x::MemBufInputSource(nothing, 0, "refused");
    }

private:
    // The local file a location names, relative to the including file; "" when it is not a local file
    // inside the folder or does not exist.
    QString LocalPath(const QString& location, const QString& base) const {
        if (location.isEmpty()) return {};
        QString path = location;
        const QUrl url(location);
        if (url.scheme().size() > 1) { // a one-letter scheme is a drive letter
            if (url.scheme() != QLatin1String("file")) return {};
            path = url.toLocalFile();
        }
        if (QFileInfo(path).isRelative()) {
            QString baseFile = base;
            const QUrl baseUrl(base);
            if (baseUrl.scheme() == QLatin1String("file")) baseFile = baseUrl.toLocalFile();
            path = QFileInfo(baseFile).absoluteDir().filePath(path);
        }
        const QString canonical = QFileInfo(path).canonicalFilePath();
        const QString root = QFileInfo(folder_).canonicalFilePath();
        if (canonical.isEmpty() || root.isEmpty()) return {};
        if (!canonical.startsWith(root + QLatin1Char('/'))) return {};
        return canonical;
    }

    QString folder_;
    QStringList& refused_;
};

class CollectErrors : public x::ErrorHandler {
public:
    explicit CollectErrors(QStringList& errors) : errors_(errors) {}
    void warning(const x::SAXParseException&) override {}
    void error(const x::SAXParseException& e) override { Add(e); }
    void fatalError(const x::SAXParseException& e) override { Add(e); }
    void resetErrors() override {}

private:
    void Add(const x::SAXParseException& e) {
        errors_ << QFileInfo(Q(e.getSystemId())).fileName() + QLatin1Char(':') + QString::number(e.getLineNumber()) +
                       QStringLiteral(": ") + Q(e.getMessage());
    }
    QStringList& errors_;
};

// The text of the annotation's first child (the documentation), trimmed; "" when there is none.
QString CommentOf(const x::XSAnnotation* annotation) {
    if (!annotation) return {};
    const QString text = Q(annotation->getAnnotationString()).trimmed();
    if (text.isEmpty()) return {};
    platform::XmlDocument doc;
    if (!doc.LoadXml(text)) return {};
    const platform::XmlNode first = doc.DocumentElement().FirstChild();
    return first ? first.Text().trimmed() : QString();
}

int FacetNumber(x::XSSimpleTypeDefinition* type, x::XSSimpleTypeDefinition::FACET facet) {
    if (!type->isDefinedFacet(facet)) return -1;
    bool ok = false;
    const int value = Q(type->getLexicalFacetValue(facet)).trimmed().toInt(&ok);
    return ok ? value : 0;
}

QStringList Strings(const x::StringList* list) {
    QStringList result;
    if (!list) return result;
    for (XMLSize_t i = 0; i < list->size(); ++i) result << Q(list->elementAt(i));
    return result;
}

// Converts without recursion: a type is made at once and filled later from a queue, and a content model is walked
// with a list of the groups still to fill, so neither a long chain of types nor deep groups use up the stack.
class Converter {
public:
    explicit Converter(SchemaModel& model) : model_(model) {}

    // The type of a definition: made (and queued to be filled) the first time it is asked for.
    const SchemaType* Type(x::XSTypeDefinition* def) {
        if (!def) return nullptr;
        if (auto it = made_.find(def); it != made_.end()) return it->second;
        // A named type is one type even where the compiler hands out several objects for it.
        const QString name = def->getAnonymous() ? QString() : Q(def->getName());
        const QString named = Q(def->getNamespace()) + QLatin1Char('|') + name;
        if (!name.isEmpty()) {
            if (auto it = named_.find(named); it != named_.end()) return made_[def] = it->second;
        }
        SchemaType& type = model_.types.emplace_back();
        made_[def] = &type;
        if (!name.isEmpty()) named_[named] = &type;
        type.name = name;
        type.namespaceURI = Q(def->getNamespace());
        pending_.push_back({def, &type});
        return &type;
    }

    // Fills every type made so far and those their contents make in turn.
    void Finish() {
        while (!pending_.empty()) {
            const auto [def, type] = pending_.front();
            pending_.pop_front();
            Fill(def, *type);
        }
    }

    SchemaParticle Element(x::XSElementDeclaration* decl) {
        SchemaParticle p;
        FillElement(decl, p);
        return p;
    }

    SchemaParticle Particle(x::XSParticle* particle) {
        SchemaParticle top;
        std::vector<std::pair<x::XSParticle*, SchemaParticle*>> todo{{particle, &top}};
        while (!todo.empty()) {
            const auto [from, p] = todo.back();
            todo.pop_back();
            switch (from->getTermType()) {
            case x::XSParticle::TERM_ELEMENT:
                FillElement(from->getElementTerm(), *p);
                break;
            case x::XSParticle::TERM_MODELGROUP: {
                x::XSModelGroup* group = from->getModelGroupTerm();
                switch (group->getCompositor()) {
                case x::XSModelGroup::COMPOSITOR_CHOICE:
                    p->kind = ParticleKind::Choice;
                    break;
                case x::XSModelGroup::COMPOSITOR_ALL:
                    p->kind = ParticleKind::All;
                    break;
                default:
                    p->kind = ParticleKind::Sequence;
                }
                p->comment = CommentOf(group->getAnnotation());
                if (x::XSParticleList* list = group->getParticles()) {
                    // The members get their places first, so the addresses handed out stay valid.
                    p->particles.resize(list->size());
                    for (XMLSize_t i = 0; i < list->size(); ++i) todo.push_back({list->elementAt(i), &p->particles[i]});
                }
                break;
            }
            default:
                p->kind = ParticleKind::Wildcard;
            }
            p->minOccurs = static_cast<int>(from->getMinOccurs());
            p->maxOccurs = from->getMaxOccursUnbounded() ? -1 : static_cast<int>(from->getMaxOccurs());
        }
        return top;
    }

private:
    void FillElement(x::XSElementDeclaration* decl, SchemaParticle& p) {
        p.kind = ParticleKind::Element;
        p.name = Q(decl->getName());
        p.namespaceURI = Q(decl->getNamespace());
        p.comment = CommentOf(decl->getAnnotation());
        if (decl->getConstraintType() == x::XSConstants::VALUE_CONSTRAINT_FIXED)
            p.fixedValue = Q(decl->getConstraintValue());
        p.type = Type(decl->getTypeDefinition());
    }

    void Fill(x::XSTypeDefinition* def, SchemaType& type) {
        if (!IsUrType(def)) {
            x::XSTypeDefinition* base = def->getBaseType();
            if (base && base != def && !IsAnyType(base)) type.baseTypes.push_back(Type(base));
        }
        if (def->getTypeCategory() == x::XSTypeDefinition::SIMPLE_TYPE) {
            auto* simple = static_cast<x::XSSimpleTypeDefinition*>(def);
            type.totalDigits = FacetNumber(simple, x::XSSimpleTypeDefinition::FACET_TOTALDIGITS);
            type.fractionDigits = FacetNumber(simple, x::XSSimpleTypeDefinition::FACET_FRACTIONDIGITS);
            type.minLength = FacetNumber(simple, x::XSSimpleTypeDefinition::FACET_MINLENGTH);
            type.maxLength = FacetNumber(simple, x::XSSimpleTypeDefinition::FACET_MAXLENGTH);
            if (simple->isDefinedFacet(x::XSSimpleTypeDefinition::FACET_PATTERN))
                type.patterns = Strings(simple->getLexicalPattern());
            if (simple->isDefinedFacet(x::XSSimpleTypeDefinition::FACET_ENUMERATION))
                type.enumeration = Strings(simple->getLexicalEnumeration());
            return;
        }
        type.complex = true;
        auto* complex = static_cast<x::XSComplexTypeDefinition*>(def);
        if (x::XSParticle* particle = complex->getParticle()) {
            SchemaParticle content = Particle(particle);
            if (content.kind != ParticleKind::Element && content.kind != ParticleKind::Wildcard)
                type.contentModel = std::make_unique<SchemaParticle>(std::move(content));
        }
        if (x::XSAttributeUseList* uses = complex->getAttributeUses()) {
            for (XMLSize_t i = 0; i < uses->size(); ++i) {
                x::XSAttributeUse* use = uses->elementAt(i);
                x::XSAttributeDeclaration* decl = use ? use->getAttrDeclaration() : nullptr;
                if (!decl) continue;
                SchemaAttribute a;
                a.name = Q(decl->getName());
                a.namespaceURI = Q(decl->getNamespace());
                a.comment = CommentOf(decl->getAnnotation());
                a.required = use->getRequired();
                if (use->getConstraintType() == x::XSConstants::VALUE_CONSTRAINT_FIXED)
                    a.fixedValue = Q(use->getConstraintValue());
                else if (decl->getConstraintType() == x::XSConstants::VALUE_CONSTRAINT_FIXED)
                    a.fixedValue = Q(decl->getConstraintValue());
                a.type = Type(decl->getTypeDefinition());
                type.attributes.push_back(std::move(a));
            }
        }
    }

    static bool IsAnyType(x::XSTypeDefinition* def) {
        return Q(def->getName()) == QLatin1String("anyType") && Q(def->getNamespace()) == QLatin1String(kXsdNamespace);
    }
    static bool IsUrType(x::XSTypeDefinition* def) {
        return IsAnyType(def) || (Q(def->getName()) == QLatin1String("anySimpleType") &&
                                  Q(def->getNamespace()) == QLatin1String(kXsdNamespace));
    }

    SchemaModel& model_;
    std::unordered_map<x::XSTypeDefinition*, SchemaType*> made_;
    std::unordered_map<QString, SchemaType*> named_;
    std::deque<std::pair<x::XSTypeDefinition*, SchemaType*>> pending_;
};

} // namespace

const SchemaParticle* SchemaModel::FindElement(const QString& name) const {
    for (const SchemaParticle& e : elements) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

SchemaLoadResult LoadSchema(const QString& path, const QString& allowedFolder, const QString& targetNamespace) {
    SchemaLoadResult result;
    result.beyondBounds = CheckSchemaBounds(path, allowedFolder);
    if (!result.beyondBounds.isEmpty()) return result;
    InitialiseOnce();
    try {
        // The pool outlives the parser that uses it.
        auto pool = std::make_unique<x::XMLGrammarPoolImpl>(x::XMLPlatformUtils::fgMemoryManager);
        x::XercesDOMParser parser(nullptr, x::XMLPlatformUtils::fgMemoryManager, pool.get());
        LocalResolver resolver(allowedFolder, result.refused);
        CollectErrors handler(result.errors);
        parser.setDoNamespaces(true);
        parser.setDoSchema(true);
        parser.setHandleMultipleImports(true);
        parser.setDisableDefaultEntityResolution(true);
        parser.setLoadExternalDTD(false);
        parser.setXMLEntityResolver(&resolver);
        parser.setErrorHandler(&handler);
        const std::u16string file = W(QFileInfo(path).absoluteFilePath());
        const x::LocalFileInputSource source(reinterpret_cast<const XMLCh*>(file.c_str()));
        if (parser.loadGrammar(source, x::Grammar::SchemaGrammarType, true)) {
            bool changed = false;
            if (x::XSModel* xs = pool->getXSModel(changed)) {
                auto model = std::make_unique<SchemaModel>();
                model->targetNamespace = targetNamespace;
                Converter convert(*model);
                const std::u16string ns = W(targetNamespace);
                x::XSNamedMap<x::XSObject>* elements = xs->getComponentsByNamespace(
                    x::XSConstants::ELEMENT_DECLARATION,
                    targetNamespace.isEmpty() ? nullptr : reinterpret_cast<const XMLCh*>(ns.c_str()));
                for (XMLSize_t i = 0; elements && i < elements->getLength(); ++i) {
                    auto* decl = static_cast<x::XSElementDeclaration*>(elements->item(i));
                    if (decl) model->elements.push_back(convert.Element(decl));
                }
                convert.Finish();
                result.model = std::move(model);
            }
        }
    } catch (const x::XMLException& e) {
        result.errors << Q(e.getMessage());
    } catch (const x::SAXParseException& e) {
        result.errors << Q(e.getMessage());
    } catch (...) {
        result.errors << QStringLiteral("unknown error");
    }
    return result;
}

} // namespace schema
