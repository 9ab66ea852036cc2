/*
 * Prints one line on standard error for a document that was skipped. The set of paths already seen
 * lasts as long as the program and is checked first, so a repeated path costs one lookup and
 * prints nothing.
 */
#include "core/document_faults.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

namespace kesto {
namespace {

std::set<std::string, std::less<>>& reportedDocumentPaths()
{
    static std::set<std::string, std::less<>> paths;
    return paths;
}

const char* faultText(DocumentFault fault)
{
    switch (fault) {
    case DocumentFault::Missing:
        return ": the document was not found; it is skipped\n";
    case DocumentFault::Unreadable:
        return ": the document could not be read; it is skipped\n";
    case DocumentFault::Malformed:
        return ": not a well-formed document; it is skipped\n";
    }
    return "\n";
}

} // namespace

void reportDocumentFault(std::string_view path, DocumentFault fault, TextPlace place)
{
    // The kind of fault is not part of the key: a path reported as Missing stays silent if it
    // later turns out Malformed.
    if (!reportedDocumentPaths().emplace(path).second)
        return;
    std::string line(path);
    std::replace(line.begin(), line.end(), '\\', '/');
    if (fault == DocumentFault::Malformed && place.line != 0) {
        line += ':';
        line += std::to_string(place.line);
        line += ':';
        line += std::to_string(place.column);
    }
    line += faultText(fault);
    std::fputs(line.c_str(), stderr);
}

} // namespace kesto
