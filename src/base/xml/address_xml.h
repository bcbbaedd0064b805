// Addresses into the electronic document: the parts of an address string written into a prepared
// Location element, whose children stand in the schema's order (Code_OKATO, Code_KLADR, Postal_Code,
// Region, District, City, Urban_District, Soviet_Village, Locality, Street, Level1, Level2, Level3,
// Apartment, Other, Note, Name_consolidation), and the two-digit code of a region name.
#pragma once

#include "platform/xml.h"

#include <QString>
#include <QStringList>

namespace xml {

// The children of a Location element in the schema's order (the order above).
inline constexpr const char* kLocationChildren[17] = {"Code_OKATO",
                                                      "Code_KLADR",
                                                      "Postal_Code",
                                                      "Region",
                                                      "District",
                                                      "City",
                                                      "Urban_District",
                                                      "Soviet_Village",
                                                      "Locality",
                                                      "Street",
                                                      "Level1",
                                                      "Level2",
                                                      "Level3",
                                                      "Apartment",
                                                      "Other",
                                                      "Note",
                                                      "Name_consolidation"};

// Fills the Location element from the parts of an address string (17 parts; 15 or 16 from older
// documents; at most 14 are taken as one free text for Other). Children whose part is empty or "-" are
// removed. False only when Location ends without a child and removeParent is unset; with it set,
// Location's parent is then removed from its own parent.
bool AddressToXml(platform::XmlNode location, QStringList parts, bool removeParent);

// The two-digit code of a region name ("99" for an empty name or "-", "98" for a name of no region). A dot and a run of
// blanks are read as one blank ("Респ. Алтай" is "Респ Алтай").
QString RegionCod(const QString& regionName);

} // namespace xml
