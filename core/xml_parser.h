#pragma once

#include "core/xml_element.h"

#include <cstdint>
#include <vector>

namespace kesto {

// A place in a document's text: line and column counted from 1, the column in
// characters. Line 0 means the place is not known.
struct TextPlace {
    std::uint32_t line = 0;
    std::uint32_t column = 0;
};

// The parser ends names by writing NUL over the byte after them, which may be
// a line break or, in text that is not valid UTF-8, a stray continuation byte;
// these marks keep what is needed to count lines and characters all the same.
struct XmlLineMarks {
    std::uint32_t overwrittenBreaks = 0;
    const char* lastOverwrittenBreak = nullptr;
    std::vector<const char*> overwrittenContinuations;
};

// Parses a whole document text into the root record: blanks, processing
// instructions ("<?...?>") and comments before the root element are skipped,
// and whatever follows the root element is not read. False on any syntax
// error; the records carved so far are then left to the caller's rollback,
// and `failure` tells where the error was found: the byte that breaks the
// grammar, the opening quote of a value that never ends, or the end of the
// text where more was required.
bool parseXmlText(XmlElement& root, char*& at, char* end, TextPlace& failure);

} // namespace kesto
