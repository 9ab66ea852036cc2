/*
 * Converts text by going through single code points: one helper reads a code point from UTF-8,
 * another writes one, and the two loops in between split or join surrogate pairs. The Win32-shaped
 * calls check their arguments, turn a count of -1 into a real length, convert the whole text into
 * a temporary string and hand that to one shared routine, which applies the output-size rules. A
 * size query therefore costs as much as the conversion itself. Nothing is kept between calls
 * except the last error, which is set only on failure.
 */
#include "platform/compat/u16.h"

#include <algorithm>
#include <cstring>

namespace compat {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One code point of well-formed UTF-8 at text[i]; anything else gives U+FFFD
// and moves on by one byte.
char32_t decodeUtf8(std::string_view text, std::size_t& i)
{
    auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    // C0 and C1 could only start overlong two-byte forms, and F5 and above would exceed U+10FFFF,
    // so they fall to the final branch with the stray continuation bytes 80 to BF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // The callers keep i below the size, so the subtraction can't wrap. A cut-off sequence gives
    // one replacement for its lead, and its remaining bytes are then decoded on their own.
    if (text.size() - i < length) {
        ++i;
        return kReplacement;
    }
    for (std::size_t k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Catches what the lead byte alone can't: E0 80 80 decodes to 0, below the 0x800 a three-byte
    // form must reach, and ED A0 80 decodes to the surrogate D800.
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return codePoint;
}

void appendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool isNarrowCodePage(UINT codePage)
{
    return codePage == CP_ACP || codePage == CP_UTF8;
}

// Copies a converted text into the caller's buffer by the rules of the two calls.
template <class Char>
int deliver(const std::basic_string<Char>& converted, Char* out, int outSize)
{
    int needed = static_cast<int>(converted.size());
    // Comes before the null check, because a size query may pass a null buffer.
    if (outSize == 0)
        return needed;
    if (!out || outSize < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(converted.begin(), converted.end(), out);
    return needed;
}

} // namespace

std::u16string utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    // An upper bound: each sequence yields no more units than it has bytes, four bytes giving two
    // units at most.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t codePoint = decodeUtf8(text, i);
        if (codePoint >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper ten bits 0x3D give D83D and lower ten bits 0x200
            // give DE00.
            codePoint -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
            out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
        } else {
            out += static_cast<char16_t>(codePoint);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        // A valid pair must be tested before the lone-surrogate branch, which would otherwise also
        // take its high half.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

} // namespace compat

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR text, int bytes, LPWSTR out, int outUnits)
{
    if (!compat::isNarrowCodePage(codePage) || !text || bytes == 0 || bytes < -1 || outUnits < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // An explicit length adds no terminator, so the output then ends in NUL only if the input did.
    std::size_t length = bytes == -1 ? std::strlen(text) + 1 : static_cast<std::size_t>(bytes);
    return compat::deliver(compat::utf8ToUtf16({text, length}), out, outUnits);
}

int WideCharToMultiByte(UINT codePage, DWORD, const WCHAR* text, int units, char* out, int outBytes, LPCSTR,
                        BOOL* usedDefaultChar)
{
    if (!compat::isNarrowCodePage(codePage) || !text || units == 0 || units < -1 || outBytes < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (usedDefaultChar)
        *usedDefaultChar = FALSE;
    std::size_t length = units == -1 ? std::char_traits<char16_t>::length(text) + 1 : static_cast<std::size_t>(units);
    return compat::deliver(compat::utf16ToUtf8({text, length}), out, outBytes);
}
