#pragma once

#include "core/xml_parser.h"

#include <string_view>

namespace kesto {

// Why the engine went on without a document.
enum class DocumentFault {
    // Neither the document nor anything beside it is in an archive or a
    // folder: the data names a screen it does not hold.
    Missing,
    // The file was found but its bytes could not be read.
    Unreadable,
    // The text is not a well-formed document.
    Malformed,
};

// Bad data stays quiet for the player, but whoever made it needs to find it:
// writes one line on standard error with the document's path (with '/' as
// the author's tree has it) and, for a malformed text whose place is known,
// the line and column of the error. A path is reported once for the run of
// the program, however often the document is asked for again.
void reportDocumentFault(std::string_view path, DocumentFault fault, TextPlace place = {});

} // namespace kesto
