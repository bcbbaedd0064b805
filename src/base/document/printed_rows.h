// Which rows of a printed page stand on it. A page lists, in the editor's order, the values that print
// (fields and tables that hold something) and the separators among them. A separator prints where it heads
// something printed, so that an instance filled in part carries no headings over empty blocks:
// - a heading over fields of its own (the rows up to the next separator) prints when one of them prints;
// - a heading over further separators alone (a group, such as the authorised person's details over that
//   person's name and document) prints when anything prints after it, up to the next separator without a
//   caption or the end of the page;
// - a separator without a caption, which the editor draws as a line across the page, prints as such a line
//   where it stands between printed values.
#pragma once

#include <vector>

namespace document {

enum class PrintRow {
    Value,        // a field or table that prints
    Heading,      // a separator with a caption, fields of its own follow it
    GroupHeading, // a separator with a caption, another separator follows it directly
    Line,         // a separator without a caption
};

// For each row, whether it prints; a value always does.
std::vector<bool> PrintedRows(const std::vector<PrintRow>& rows);

} // namespace document
