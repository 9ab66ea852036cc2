#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kesto {

// One line of a credits file: one column, or two split by a bar. A text
// written in square brackets is a section heading.
struct CreditLine {
    std::u16string text;
    bool textIsSection = false;
    std::u16string sideText;
    bool sideTextIsSection = false;
    bool twoColumns = false;
};

// Reads the UTF-8 text of a credits file (a leading signature skipped) into
// lines, one for each line end and one after the last. Within a line the
// first "|" splits the columns and later ones are text; an item that starts
// with "[" is a heading up to its "]"; blanks around an item are dropped; an
// item that is then not empty replaces the text of its column. The last item
// of a file without a final line end is kept. Never reads outside the bytes
// given.
std::vector<CreditLine> parseCredits(const char* bytes, std::size_t size);

} // namespace kesto
