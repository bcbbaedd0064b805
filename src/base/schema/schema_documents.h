// The schema files of the XML folder as parsed XML documents. While the schema browser loads, every file is read
// and parsed at most once, and whatever reads a file (the enumeration index, the bounds check, the schema model)
// takes the one document made of it.
#pragma once

#include "platform/xml.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace schema {

class SchemaDocuments {
public:
    // The document of the file, parsed the first time it is asked for; null when the file cannot be read or is not
    // well-formed XML. Paths are compared as canonical paths.
    const platform::XmlDocument* Document(const QString& path);
    // Why the file's document is null ("" when it is not, or was never asked for).
    QString ParseError(const QString& path) const;
    // The canonical path of every file parsed, in the order of parsing, once per parse.
    const QStringList& Parsed() const { return parsed_; }
    // Lets the documents go; what was parsed stays listed.
    void Release() { documents_.clear(); }

private:
    struct Entry {
        std::unique_ptr<platform::XmlDocument> document; // null when it could not be parsed
        QString error;
    };
    QHash<QString, std::shared_ptr<Entry>> documents_;
    QStringList parsed_;
};

} // namespace schema
