#pragma once

#include "core/xml_element.h"
#include "core/xml_parser.h"

#include <cstdint>

namespace kesto {

// Parses the size bytes at data in place into a tree of elements and answers
// its root, or null when the text is not a well-formed document. The raw
// buffer (the allocation holding the data, released with freeArray) is taken
// over either way: it lives until freeXmlDocument of the root, or is released
// at once when the parse fails; `failure`, when given, then receives the place
// of the syntax error. With `scrambled` the bytes are unscrambled first, the
// counter starting at the size.
XmlElement* parseXmlDocument(const char* name, void* rawBuffer, char* data, std::uint32_t size, bool scrambled,
                             TextPlace* failure = nullptr);

// Releases the document of that root. The node pool is given back in the
// order the documents were parsed: a document released before a later one
// keeps its records until the later one is released too.
void freeXmlDocument(XmlElement* root);

// Fetches a document requested from the file layer and parses it as stored
// scrambled. False while the read is still pending; then `root` is the
// document, or null when the file could not be read or does not parse, which
// is reported (reportDocumentFault).
bool fetchXmlDocument(const char* path, XmlElement*& root);

// Polls the document of a request while `pending` is set; true while the read
// is still pending. Once it is over, `pending` is cleared and the document,
// when it could be read and parsed, is handed to `read` and freed: a document
// that failed is not polled again.
template <class Read>
bool receivePendingDocument(const char* path, bool& pending, Read read)
{
    if (!pending)
        return false;
    XmlElement* root = nullptr;
    if (!fetchXmlDocument(path, root))
        return true;
    pending = false;
    if (root) {
        read(static_cast<const XmlElement*>(root));
        freeXmlDocument(root);
    }
    return false;
}

// Reads and parses a document at once, waiting for the file layer, and
// unscrambles it when it is stored scrambled (isStoredScrambled); null when
// the file is missing, cannot be read or does not parse. A file that is there
// but cannot be read or does not parse is reported (reportDocumentFault).
XmlElement* loadXmlDocument(const char* path);

} // namespace kesto
