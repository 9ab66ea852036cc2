#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kesto {

// Appends an attribute text to a wide string: UTF-8 sequences become one
// 16-bit unit each, code points U+10000 to U+10FFFF a surrogate pair (larger
// ones keep their low 16 bits), and the entities are decoded: "&amp;",
// "&lt;", "&gt;", "&quot;", "&apos;" (only their leading letters count, in
// either case) and decimal references such as "&#65;". Hexadecimal
// references, the number 0 and other names give nothing. Malformed sequences
// are not detected. The writer's UTF-8 of a surrogate pair (each unit a
// sequence of its own) reads back as the same pair.
void decodeXmlText(const char* text, std::u16string& out);

// An 8-bit attribute text with the five entities of the writer's escaping
// ("&quot;", "&amp;", "&apos;", "&lt;", "&gt;", spelled so) replaced by their
// characters; every other byte stays, so a text written escaped reads back as
// it was. Null gives the empty text.
std::string decodeXmlEntities(const char* text);

// Reads one UTF-8 sequence of a NUL-terminated text into a code point and
// answers the position after it. An ASCII byte is its own code point; after a
// lead byte each following byte of the form 10xxxxxx adds six bits.
const char* decodeUtf8Char(const char* text, std::uint32_t& codePoint);

// Each byte becomes one 16-bit unit by sign extension, so bytes 0x80 to 0xFF
// become 0xFF80 to 0xFFFF.
std::u16string widenString(std::string_view text);

// The UTF-8 form of a 16-bit text: a surrogate pair becomes one code point,
// a lone surrogate U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

// A '|'-separated list of words: the results of parseWord for every piece
// (empty pieces included) ORed together; an empty text gives 0.
template <class WordParser>
std::uint32_t parseFlags(std::string_view text, WordParser parseWord)
{
    std::uint32_t flags = 0;
    if (text.empty())
        return flags;
    for (;;) {
        std::size_t bar = text.find('|');
        flags |= parseWord(text.substr(0, bar));
        if (bar == std::string_view::npos)
            return flags;
        text.remove_prefix(bar + 1);
    }
}

} // namespace kesto
