// The schema object model the schema browser reads: element and attribute declarations, particles with
// their occurrences, model groups, simple and complex types with their base types, facets, patterns,
// enumeration values and comments (the text of an item's first documentation). LoadSchema compiles a
// main schema file with its includes and imports from the files' parsed documents (schema_documents.h), so
// that a file the browser has parsed for its enumeration index is not parsed again.
//
// Nothing is fetched from the network: an include, import or redefine is opened only when it names a local file
// inside the allowed folder, and no external entity is expanded; any other location (a URL, a file elsewhere) is
// refused, named in `refused`, and the schema is not compiled. A type is one object however many
// declarations use it, so a schema whose types refer back to themselves gives a finite model; its
// walkers recognise a repetition by the type's address.
#pragma once

#include "schema/schema_documents.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

namespace schema {

enum class ParticleKind { Element, Choice, Sequence, All, Wildcard };

struct SchemaType;

struct SchemaAttribute {
    QString name, namespaceURI;
    QString comment;
    QString fixedValue;
    bool required = false;
    const SchemaType* type = nullptr;
};

// An element declaration or a model group with its occurrences (maxOccurs -1: unbounded).
struct SchemaParticle {
    ParticleKind kind = ParticleKind::Element;
    QString name, namespaceURI; // empty for groups
    QString comment;
    QString fixedValue; // elements only
    int minOccurs = 1;
    int maxOccurs = 1;
    const SchemaType* type = nullptr;      // elements only
    std::vector<SchemaParticle> particles; // groups only, in schema order
};

struct SchemaType {
    QString name; // empty for an anonymous type
    QString namespaceURI;
    bool complex = false;
    // Direct base types; the chain of the built-in types ends at anySimpleType, and the ur-type anyType
    // is never listed.
    std::vector<const SchemaType*> baseTypes;
    // Facets, -1 for one the type does not carry.
    int totalDigits = -1, fractionDigits = -1, minLength = -1, maxLength = -1;
    QStringList patterns, enumeration;
    // Complex types: the content model (a group; null for simple or empty content) and the attributes
    // in schema order.
    std::unique_ptr<SchemaParticle> contentModel;
    std::vector<SchemaAttribute> attributes;
};

struct SchemaModel {
    QString targetNamespace;
    // Top-level element declarations of the target namespace, in schema order.
    std::vector<SchemaParticle> elements;
    std::deque<SchemaType> types; // owner of every type
    // The first top-level element of that name (letter case counting), or null.
    const SchemaParticle* FindElement(const QString& name) const;
};

// What the schema compiler is given at most; its time and memory grow fast beyond these (with the length of a
// chain of derived types above all), and the schemas of the format stay far below them.
struct SchemaBounds {
    qint64 maxBytes = 32 * 1024 * 1024; // all the schema files together
    int maxTypes = 5000;                // named simple and complex types
    int maxDerivationDepth = 40;        // types in one chain of extensions and restrictions
    int maxGroupMembers = 2000;         // members of one sequence, choice or all
    int maxNesting = 256;               // elements nested in one file
};

struct SchemaLoadResult {
    std::unique_ptr<SchemaModel> model; // null when the main file could not be compiled at all
    QStringList errors;                 // what the compiler reported, "file:line: message"
    QStringList refused;                // locations not opened (network or outside the folder)
    QString beyondBounds;               // why the schema was not compiled, naming the file; "" within the bounds
};

// Reads the schema file and the local files it includes, imports or redefines (inside allowedFolder) as plain XML
// and gives why they pass a bound ("Схема не загружена: файл "…" …"), or "" when they stay within all.
// The documents come from `documents` when given.
QString CheckSchemaBounds(const QString& path, const QString& allowedFolder, const SchemaBounds& bounds = {},
                          SchemaDocuments* documents = nullptr);

// Compiles the schema file; includes and imports are read only from files inside allowedFolder. A schema beyond
// the bounds is not compiled: the result has no model and says why in beyondBounds.
// targetNamespace picks the namespace whose top-level elements the model lists. The documents of the files come
// from `documents` when given.
SchemaLoadResult LoadSchema(const QString& path, const QString& allowedFolder, const QString& targetNamespace,
                            SchemaDocuments* documents = nullptr);

} // namespace schema
