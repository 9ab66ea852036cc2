#pragma once

#include "core/xml_document.h"
#include "core/xml_element.h"

#include <string>
#include <string_view>

namespace kesto::test {

// Parses a plain document text held in a buffer of exactly its size (so that
// a read past its end is caught by the address sanitizer); null when it does
// not parse, and then `failure`, when given, receives the place of the error.
// The document is released with freeXmlDocument.
XmlElement* parseDocumentText(std::string_view text, TextPlace* failure = nullptr);

// The bytes of a document as they are stored on disk: scrambled with the
// counter starting at the size.
std::string scrambledDocument(std::string_view text);

// A document parsed from its text for the length of a test; its root is null
// when the text does not parse.
class ParsedDocument {
public:
    explicit ParsedDocument(std::string_view text) : root_(parseDocumentText(text)) {}
    ~ParsedDocument() { freeXmlDocument(root_); }

    ParsedDocument(const ParsedDocument&) = delete;
    ParsedDocument& operator=(const ParsedDocument&) = delete;

    const XmlElement* get() const { return root_; }
    const XmlElement* operator->() const { return root_; }
    const XmlElement& operator*() const { return *root_; }

private:
    XmlElement* root_;
};

} // namespace kesto::test
