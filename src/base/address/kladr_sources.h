// Readers of the classifier's distribution files for the importer: the tables KLADR, STREET and DOMA
// (0, 1, 2) row by row, as CODE, NAME, SOCR, INDEX and OCATD texts.
#pragma once

#include "address/kladr.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>

namespace address {

class KladrSource {
public:
    virtual ~KladrSource() = default;
    // Rows of the three tables together.
    virtual qint64 TotalRows() const = 0;
    virtual bool StartTable(int table, QString& error) = 0;
    // False at the end of the table; with error set when the table cannot be read further.
    virtual bool NextRow(KladrRow& row, QString& error) = 0;
    // The same row's CODE, NAME, SOCR, INDEX and OCATD as UTF-8 (the buffers are reused from row to row).
    virtual bool NextRowUtf8(std::array<QByteArray, 5>& values, QString& error);
};

// A folder of dBase files (or one of them) or an Access file; null with a message naming the file
// when it cannot be read.
std::unique_ptr<KladrSource> OpenKladrSource(const QString& path, QString& error);
std::unique_ptr<KladrSource> OpenDbfSource(const QString& folder, QString& error);
std::unique_ptr<KladrSource> OpenMdbSource(const QString& file, QString& error);

} // namespace address
