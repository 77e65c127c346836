#pragma once

#include "print/printer_output.hpp"

namespace print {

// The page loop of the telephone list and the total listing: the names at sorted positions 1 to
// `count`, `perPage` to a page. Every page begins with its header, every page but the first
// after a form feed, and the report ends with a form feed. `header(page, pages)` and
// `name(position)` print their parts.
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
