/*
 * Turns document text held in a test into either a parsed element tree or the scrambled bytes of a
 * stored file.
 */
#include "tests/support/xml_documents.h"

#include "core/array_allocation.h"
#include "core/scramble.h"
#include "core/xml_document.h"

#include <cstring>

namespace kesto::test {

XmlElement* parseDocumentText(std::string_view text, TextPlace* failure)
{
    auto* buffer = static_cast<char*>(allocateArray(text.size()));
    // An empty view may carry a null pointer, which memcpy does not allow even for zero bytes.
    if (!text.empty())
        std::memcpy(buffer, text.data(), text.size());
    return parseXmlDocument("test", buffer, buffer, static_cast<std::uint32_t>(text.size()), false, failure);
}

std::string scrambledDocument(std::string_view text)
{
    std::string bytes(text);
    auto counter = static_cast<std::uint32_t>(bytes.size());
    scrambleBytes(counter, bytes.data(), bytes.size());
    return bytes;
}

} // namespace kesto::test
