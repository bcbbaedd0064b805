// The enumeration comments and namespace prefixes of the schema files in the XML folder. The schema
// object model gives enumeration values as bare texts and names without prefixes, so every XSD file of
// the folder (extension compared without regard to case) is also read as an XML document, the same
// document the schema model is compiled from (schema_documents.h): the namespace
// declarations on its schema element fill the NamespaceTable (a URI stands once, with the prefix of its
// first declaration), and every enumeration value of every named top-level simple type goes into the
// EnumerationIndex with its documentation (or the value itself when it has none). The XML Schema
// namespace is found by its URI, so any prefix bound to it works.
//
// A file that cannot be read (not well-formed, or no schema element) is skipped and named in `skipped`;
// the files after it are still read.
#pragma once

#include "schema/schema_documents.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace schema {

struct EnumerationEntry {
    QString typeName, value, comment;
};

struct NamespaceEntry {
    QString prefix, uri;
};

class SchemaIndex {
public:
    std::vector<EnumerationEntry> EnumerationIndex;
    std::vector<NamespaceEntry> NamespaceTable;
    // The entry of the last hit of ПолучитьКоммент; the next search begins there.
    int CommentCursor = 0;
    // The main file as Read found it: whether it is well-formed XML, and the targetNamespace of its root.
    bool MainFileParsed = false;
    QString MainTargetNamespace;

    // Reads every XSD file of the main file's folder, in the folder's order, each file once, taking the files'
    // documents from `documents` when given. False (nothing read) when the main file does not exist. The names of
    // the files skipped go to `skipped`.
    bool Read(const QString& mainFile, QStringList* skipped = nullptr, SchemaDocuments* documents = nullptr);
    // Reads one schema document given as bytes; false when it is not well-formed or holds no schema. When the
    // bytes are well-formed, `wellFormed` (when given) is set true and `targetNamespace` (when given) receives
    // that attribute of the document's root.
    bool ReadDocument(const QByteArray& bytes, QString* targetNamespace = nullptr, bool* wellFormed = nullptr);
    // The same for a document parsed already.
    bool ReadParsed(const platform::XmlDocument& doc, QString* targetNamespace = nullptr, bool* wellFormed = nullptr);

    // The comment of the first entry, from CommentCursor on and round, whose value equals the value and
    // whose type name equals the type name (any when it is empty); "" when none does.
    QString ПолучитьКоммент(const QString& value, const QString& typeName);
    // The prefix registered for the URI; "" for the prefix "xs", for the XML Schema namespace whatever
    // its prefix, and for a URI the table lacks.
    QString NamespacePrefix(const QString& uri) const;
    bool IsNamespaceRegistered(const QString& uri) const;
};

} // namespace schema
