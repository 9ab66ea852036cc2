#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::test {

// Where an attribute lies in the text: from the space before its name to
// after its closing quote, and its value inside the quotes.
struct AttributeSpan {
    std::string name;
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
};

// Where an element lies in the text: its start tag, its content up to the
// end tag, and its end; an element never closed has end 0.
struct ElementSpan {
    std::string name;
    std::size_t begin = 0;
    std::size_t startTagEnd = 0;
    std::size_t contentEnd = 0;
    std::size_t end = 0;
    bool selfClosing = false;
    std::vector<AttributeSpan> attributes;
};

// Where a number lies in an attribute's value.
struct NumberSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The elements of a document text in the order their start tags come, with
// their attributes; comments, declarations and processing instructions are
// passed over. The scan stops where the text is not well formed.
std::vector<ElementSpan> scanElements(std::string_view text);

// The numbers written in an attribute's value: an optional sign, digits with
// an optional fraction and exponent, not part of a word ("sky0" holds none).
std::vector<NumberSpan> numbersIn(std::string_view text, const AttributeSpan& attribute);

} // namespace kesto::test
