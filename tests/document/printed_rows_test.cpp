// Which separators of a printed page stand on it, decided from the rows of the page alone.
#include "document/printed_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace document;

namespace {

// A page written as letters, one a row: v a value that prints, h a heading over fields of its own, g a heading
// over further separators, l a separator without a caption.
std::vector<PrintRow> RowsOf(const std::string& page) {
    std::vector<PrintRow> rows;
    for (char c : page)
        rows.push_back(c == 'v'   ? PrintRow::Value
                       : c == 'h' ? PrintRow::Heading
                       : c == 'g' ? PrintRow::GroupHeading
                                  : PrintRow::Line);
    return rows;
}

// The page with a dot in place of each row that does not print.
std::string Printed(const std::string& page) {
    const std::vector<bool> printed = PrintedRows(RowsOf(page));
    std::string shown = page;
    for (size_t i = 0; i < shown.size(); ++i)
        if (i >= printed.size() || !printed[i]) shown[i] = '.';
    return shown;
}

} // namespace

TEST(PrintedRows, SeparatorsPrintWhereTheyHeadSomethingPrinted) {
    struct Case {
        const char* what;
        std::string page;
        std::string printed;
    };
    const Case cases[] = {
        {"a heading prints over its printed field", "hv", "hv"},
        {"each heading of consecutive blocks prints, in order", "hvvhv", "hvvhv"},
        {"a heading whose own fields are all empty does not print", "hhv", ".hv"},
        {"a heading at the end of the page does not print", "vh", "v."},
        {"a group heading prints over a later block that prints", "vghhv", "vg.hv"},
        {"a group heading over empty blocks does not print", "vghh", "v..."},
        {"a group ends at a line: values after the line do not keep it", "vghhlv", "v...lv"},
        {"a line between values prints, once", "vllv", "v.lv"},
        {"a line with nothing before it does not print", "lv", ".v"},
        {"a line with nothing after it does not print", "vl", "v."},
        {"an applicant alone: no heading of the authorised person", "hvvhvhghhhl", "hvvhv......"},
        {"an applicant and an authorised person: the group and the name's heading between them", "hvvhvhghvvhhl",
         "hvvhv.ghvv..."},
        {"a page with nothing printed keeps no separator", "ghl", "..."},
        {"an empty page", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Printed(c.page), c.printed) << c.what;
}
