/*
 * Decodes attribute texts and converts between 8-bit and 16-bit strings. The two entity decoders
 * differ in strictness: decodeXmlText judges an entity by its leading letters and drops what it
 * does not know, while decodeXmlEntities replaces exact spellings only and keeps everything else.
 * UTF-8 is read by taking the payload of the lead byte and shifting in six bits for each
 * continuation byte, without checking the sequence's length.
 */
#include "core/xml_text.h"

#include "core/number_parse.h"
#include "platform/compat/u16.h"

namespace kesto {
namespace {

// The payload of a UTF-8 lead byte: the bits below its leading run of ones
// and the zero that ends the run.
std::uint32_t leadPayload(unsigned char lead)
{
    // The mask shrinks while the bit just above it is set. For 0xE2 it goes 0x7F, 0x3F, 0x1F, 0x0F
    // and leaves 2; for 0xFF it reaches 0, which ends the loop.
    unsigned char mask = 0x7F;
    while (mask && (lead & (mask + 1)))
        mask >>= 1;
    return lead & mask;
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The character of the entity after an '&' (0 for none).
std::uint32_t entityValue(const char* entity)
{
    if (entity[0] == '#') {
        std::uint32_t number = 0;
        for (const char* c = entity + 1; isDigit(*c); ++c)
            number = number * 10 + static_cast<std::uint32_t>(*c - '0');
        return number;
    }
    switch (lowerAscii(entity[0])) {
    case 'g':
        return '>';
    case 'l':
        return '<';
    case 'q':
        return '"';
    case 'a':
        // The second letter separates "&amp;" from "&apos;". If the text ends after the 'a', this
        // reads the terminator, which matches neither.
        if (lowerAscii(entity[1]) == 'm')
            return '&';
        if (lowerAscii(entity[1]) == 'p')
            return '\'';
        return 0;
    default:
        return 0;
    }
}

void appendUnit(std::u16string& out, std::uint32_t codePoint)
{
    // Zero stands for "no character", both for an idle decoder and for an unknown entity.
    if (codePoint == 0)
        return;
    if (codePoint >= 0x10000 && codePoint <= 0x10FFFF) {
        // U+1F600 leaves 0xF600, which splits into 0x3D and 0x200 and so gives the pair 0xD83D,
        // 0xDE00.
        std::uint32_t offset = codePoint - 0x10000;
        out += static_cast<char16_t>(0xD800 + (offset >> 10));
        out += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
        return;
    }
    out += static_cast<char16_t>(codePoint & 0xFFFF);
}

struct NamedEntity {
    std::string_view text;
    char character;
};

constexpr NamedEntity kEscapedCharacters[] = {
    {"&quot;", '"'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'},
};

} // namespace

void decodeXmlText(const char* text, std::u16string& out)
{
    // The code point being built. Its end shows only when the next character or the end of the
    // text arrives, so it is appended there: 0xC3 sets 3, 0xA9 makes it 0xE9.
    std::uint32_t pending = 0;
    for (const char* at = text; *at; ++at) {
        auto byte = static_cast<unsigned char>(*at);
        if (byte >= 0xC0) {
            appendUnit(out, pending);
            pending = leadPayload(byte);
        } else if (byte >= 0x80) {
            pending = (pending << 6) | (byte & 0x3F);
        } else {
            appendUnit(out, pending);
            pending = 0;
            if (byte != '&') {
                out += static_cast<char16_t>(byte);
                continue;
            }
            // The cursor must still be on the '&' here. The steps below leave it on the ';', which
            // the loop's own increment then passes.
            appendUnit(out, entityValue(at + 1));
            // The entity runs to its ';', or to the end of the text.
            while (at[1] && at[1] != ';')
                ++at;
            if (at[1] == ';')
                ++at;
        }
    }
    appendUnit(out, pending);
}

std::string decodeXmlEntities(const char* text)
{
    std::string out;
    if (!text)
        return out;
    std::string_view rest(text);
    // Output is not scanned again, so "&amp;lt;" becomes "&lt;" and not "<".
    while (!rest.empty()) {
        const NamedEntity* match = nullptr;
        if (rest.front() == '&')
            for (const NamedEntity& entity : kEscapedCharacters)
                if (rest.starts_with(entity.text))
                    match = &entity;
        if (match) {
            out += match->character;
            rest.remove_prefix(match->text.size());
        } else {
            out += rest.front();
            rest.remove_prefix(1);
        }
    }
    return out;
}

const char* decodeUtf8Char(const char* text, std::uint32_t& codePoint)
{
    auto lead = static_cast<unsigned char>(*text);
    if (lead < 0x80) {
        codePoint = lead;
        // At the terminator the position stays put, so a caller's loop has to stop on code point
        // 0.
        return lead ? text + 1 : text;
    }
    codePoint = leadPayload(lead);
    ++text;
    while ((static_cast<unsigned char>(*text) & 0xC0) == 0x80)
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(*text++) & 0x3F);
    return text;
}

std::u16string widenString(std::string_view text)
{
    std::u16string wide;
    wide.reserve(text.size());
    // Going through signed char makes the result independent of whether plain char is signed: 0xE9
    // becomes 0xFFE9.
    for (char c : text)
        wide += static_cast<char16_t>(static_cast<std::int16_t>(static_cast<signed char>(c)));
    return wide;
}

std::string utf16ToUtf8(std::u16string_view text)
{
    return compat::utf16ToUtf8(text);
}

} // namespace kesto
