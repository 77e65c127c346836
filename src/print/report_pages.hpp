#pragma once

#include "print/printer_output.hpp"

namespace print {

// The page loop of the telephone list and the total listing: the names at sorted positions 1 to
// `count`, `perPage` to a page. Every page begins with its header, every page but the first
// after a form feed, and the report ends with a form feed. `header(page, pages)` and
// `name(position)` print their parts.
// The end of a report's header line: "      " and " 1  of  2 " for page 1 of 2, then the line
// feed character and the line end that leave an empty line after it.
inline void printPageOf(PrinterOutput& out, int page, int pages) {
    out.text("      ");
    out.number(page);
    out.text(" of ");
    out.number(pages);
    out.text("\n");
    out.lineEnd();
}

template <typename Header, typename Name>
void printPages(PrinterOutput& out, int count, int perPage, Header header, Name name) {
    const int pages = (count + perPage - 1) / perPage;
    int page = 1;
    for (int p = 1; p <= count; ++p) {
        if (p == (page - 1) * perPage + 1) {
            if (page > 1) {
                out.text("\f");
                out.lineEnd();
            }
            header(page, pages);
            ++page;
        }
        name(p);
    }
    out.text("\f");
    out.lineEnd();
}

} // namespace print
