/*
 * Parses each schema file once and caches the result by canonical path, so a later call for the
 * same file under any spelling of its path returns the same document, or the same null.
 */
#include "schema/schema_documents.h"

#include <QFile>
#include <QFileInfo>

namespace schema {

const platform::XmlDocument* SchemaDocuments::Document(const QString& path) {
    QString key = QFileInfo(path).canonicalFilePath();
    // A path that does not exist has no canonical form, so its absolute path is the key and its
    // failure to open is cached under that.
    if (key.isEmpty()) key = QFileInfo(path).absoluteFilePath();
    if (auto it = documents_.constFind(key); it != documents_.cend()) return (*it)->document.get();
    auto entry = std::make_shared<Entry>();
    QFile file(key);
    if (!file.open(QIODevice::ReadOnly)) {
        entry->error = file.errorString();
    } else {
        parsed_ << key;
        auto document = std::make_unique<platform::XmlDocument>();
        if (document->LoadXml(file.readAll()))
            entry->document = std::move(document);
        else
            entry->error = document->ParseError();
    }
    documents_.insert(key, entry);
    return entry->document.get();
}

QString SchemaDocuments::ParseError(const QString& path) const {
    QString key = QFileInfo(path).canonicalFilePath();
    if (key.isEmpty()) key = QFileInfo(path).absoluteFilePath();
    const auto it = documents_.constFind(key);
    return it == documents_.cend() ? QString() : (*it)->error;
}

} // namespace schema
