// The import of a classifier from inside the program, with a progress window.
#pragma once

#include <QString>

namespace address {

// The classifier the dialog found is a distribution file, not a store yet: asks whether to import
// it into the program's store (with a progress window) and returns the path to open: the new store
// when the import went through, else the path as it was.
QString OfferImport(const QString& source);

// The program's store exists, and the setting names a source it was not imported from (nor one the user declined
// before): asks the same question and, on Да, imports the source over the store (the old store is replaced only
// when the import ends well). Нет keeps the store and is remembered, so that this source is not offered again.
// A store that cannot be read is offered to be replaced at every opening, and left as it is on Нет; a store that
// another program holds is not offered to be replaced. True when the store now holds the source.
bool OfferNewerSource(const QString& source, const QString& store);

// Imports a source into a target with a progress window that can cancel it; the message of a failure
// is shown. True when the store was written.
bool ImportWithProgress(const QString& source, const QString& target);

} // namespace address
