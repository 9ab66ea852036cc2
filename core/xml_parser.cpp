#include "core/xml_parser.h"
#include "core/xml_element.h"
#include "core/xml_node_pool.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

// The parser works in place: names and values stay in the document's bytes,
// ended by NUL bytes written over the delimiters that end them. Every scan
// stops at the end of the text, which is not terminated. On a syntax error
// the cursor is left where the error was found.

namespace kesto {
namespace {

// Inside a document a blank is any byte whose signed value is at most 32, so
// bytes 0x80 to 0xFF between elements are skipped like spaces.
constexpr bool isBlank(char c)
{
    return static_cast<signed char>(c) <= 32;
}

void skipBlanks(char*& at, const char* end)
{
    while (at < end && isBlank(*at))
        ++at;
}

// The bytes that end each kind of scan, one bit per kind, so that a scan
// tests one table entry per byte instead of a chain of comparisons.
enum ScanStop : unsigned char {
    // Blanks, '=' and '>'.
    kEndsAttributeName = 1,
    // Blanks, '/' and '>'.
    kEndsElementName = 2,
    kEndsValue = 4,
};

constexpr std::array<unsigned char, 256> kScanStops = [] {
    std::array<unsigned char, 256> stops{};
    for (int byte = 0; byte < 256; ++byte) {
        char c = static_cast<char>(byte);
        if (isBlank(c) || c == '>')
            stops[static_cast<std::size_t>(byte)] |= kEndsAttributeName | kEndsElementName;
        stops[static_cast<std::size_t>(byte)] |= c == '=' ? kEndsAttributeName : 0;
        stops[static_cast<std::size_t>(byte)] |= c == '/' ? kEndsElementName : 0;
        stops[static_cast<std::size_t>(byte)] |= c == '"' ? kEndsValue : 0;
    }
    return stops;
}();

bool stopsScan(char c, unsigned char kind)
{
    return (kScanStops[static_cast<unsigned char>(c)] & kind) != 0;
}

// Moves the cursor to the first byte that ends the kind of scan, or to the
// end of the text; four bytes a step while they are there.
template <unsigned char Kind>
[[gnu::always_inline]] inline void scanTo(char*& at, const char* end)
{
    for (; end - at >= 4; at += 4) {
        if (stopsScan(at[0], Kind))
            return;
        if (stopsScan(at[1], Kind)) {
            at += 1;
            return;
        }
        if (stopsScan(at[2], Kind)) {
            at += 2;
            return;
        }
        if (stopsScan(at[3], Kind)) {
            at += 3;
            return;
        }
    }
    while (at < end && !stopsScan(*at, Kind))
        ++at;
}

// Skips a comment opened at `open`: up to and including the first "-->" that
// starts at least minDistance bytes after the '<'.
bool skipComment(char*& at, const char* end, const char* open, std::ptrdiff_t minDistance)
{
    if (end - open < minDistance + 3)
        return false;
    for (const char* p = open + minDistance; end - p >= 3; ++p) {
        if (p[0] == '-' && p[1] == '-' && p[2] == '>') {
            at += (p + 3) - at;
            return true;
        }
    }
    return false;
}

bool isUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

[[gnu::noinline]] void markOverwrittenByte(char* nameEnd, XmlLineMarks& marks)
{
    if (*nameEnd == '\n') {
        ++marks.overwrittenBreaks;
        marks.lastOverwrittenBreak = nameEnd;
    } else if (isUtf8Continuation(*nameEnd)) {
        marks.overwrittenContinuations.push_back(nameEnd);
    }
}

// Ends a name in place, noting the bytes written over that count differently
// in lines and columns than the terminator does (rare: names mostly end at a
// space, '=', '/' or '>').
[[gnu::always_inline]] inline void endNameInPlace(char* nameEnd, XmlLineMarks& marks)
{
    if (*nameEnd == '\n' || isUtf8Continuation(*nameEnd))
        markOverwrittenByte(nameEnd, marks);
    *nameEnd = '\0';
}

enum class AttributeResult { None, Parsed, Failed };

// Reads one attribute, or finds that the start tag ends here (the cursor then
// stays on its '/' or '>').
AttributeResult parseXmlAttribute(char*& at, char* end, XmlAttribute*& attribute, XmlLineMarks& marks,
                                  XmlPoolCarver& carver)
{
    skipBlanks(at, end);
    if (at >= end)
        return AttributeResult::Failed;
    if (*at == '/' || *at == '>')
        return AttributeResult::None;
    attribute = carver.make<XmlAttribute>();
    char* name = at;
    scanTo<kEndsAttributeName>(at, end);
    char* nameEnd = at;
    skipBlanks(at, end);
    if (at >= end || *at != '=')
        return AttributeResult::Failed;
    ++at;
    endNameInPlace(nameEnd, marks);
    skipBlanks(at, end);
    if (at >= end || *at != '"')
        return AttributeResult::Failed;
    char* value = ++at;
    scanTo<kEndsValue>(at, end);
    if (at >= end) {
        // The error is the value that never ends, not the end of the text.
        at = value - 1;
        return AttributeResult::Failed;
    }
    *at++ = '\0';
    attribute->name = name;
    attribute->value = value;
    return AttributeResult::Parsed;
}

// Reads a start tag with its attributes; `empty` tells whether it was closed
// by "/" and the element has no children, `nameLength` how long its name is.
bool parseStartTag(XmlElement& element, char*& at, char* end, bool& empty, std::size_t& nameLength,
                   XmlLineMarks& marks, XmlPoolCarver& carver)
{
    ++at;
    skipBlanks(at, end);
    char* name = at;
    scanTo<kEndsElementName>(at, end);
    if (at >= end)
        return false;
    char* nameEnd = at;

    XmlAttribute* last = nullptr;
    for (;;) {
        XmlAttribute* attribute = nullptr;
        AttributeResult result = parseXmlAttribute(at, end, attribute, marks, carver);
        if (result == AttributeResult::Failed)
            return false;
        if (result == AttributeResult::None)
            break;
        (last ? last->next : element.firstAttribute) = attribute;
        last = attribute;
    }

    empty = *at == '/';
    // An empty element steps over the '/' and the byte after it, which ought
    // to be its '>'.
    std::ptrdiff_t step = empty ? 2 : 1;
    if (end - at < step)
        return false;
    at += step;
    endNameInPlace(nameEnd, marks);
    element.name = name;
    nameLength = static_cast<std::size_t>(nameEnd - name);
    return true;
}

// Reads a closing tag at "</" for the element of that name and length.
bool parseEndTag(const char* name, std::size_t length, char*& at, char* end)
{
    at += 2;
    skipBlanks(at, end);
    if (static_cast<std::size_t>(end - at) < length || std::memcmp(at, name, length) != 0)
        return false;
    at += length;
    skipBlanks(at, end);
    if (at >= end || *at != '>')
        return false;
    ++at;
    return true;
}

bool parseFromDocumentStart(XmlElement& root, char*& at, char* end, XmlLineMarks& marks)
{
    for (;;) {
        // Before the root only these four count as blanks.
        while (at < end && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r'))
            ++at;
        if (end - at < 2 || *at != '<')
            return false;
        if (at[1] == '?') {
            // A processing instruction ends at the first '>' after a '?'; the
            // '?' that opened it counts.
            char* close = at + 2;
            while (close < end && !(*close == '>' && close[-1] == '?'))
                ++close;
            if (close >= end)
                return false;
            at = close + 1;
        } else if (at[1] == '!') {
            if (!skipComment(at, end, at, 4))
                return false;
        } else {
            return root.parse(at, end, marks);
        }
    }
}

// Lines and columns of the text as it was before names were ended in place.
TextPlace placeInOriginalText(const char* begin, const char* at, const XmlLineMarks& marks)
{
    TextPlace place{1 + marks.overwrittenBreaks, 1};
    const char* lineStart = marks.lastOverwrittenBreak ? marks.lastOverwrittenBreak + 1 : begin;
    for (const char* p = begin; p < at; ++p) {
        if (*p == '\n') {
            ++place.line;
            lineStart = std::max(lineStart, p + 1);
        }
    }
    // UTF-8 continuation bytes belong to the character before them.
    for (const char* p = lineStart; p < at; ++p)
        place.column += !isUtf8Continuation(*p);
    for (const char* p : marks.overwrittenContinuations)
        place.column -= p >= lineStart;
    return place;
}

} // namespace

bool parseXmlText(XmlElement& root, char*& at, char* end, TextPlace& failure)
{
    const char* begin = at;
    XmlLineMarks marks;
    if (parseFromDocumentStart(root, at, end, marks))
        return true;
    failure = placeInOriginalText(begin, at, marks);
    return false;
}

bool XmlElement::parse(char*& at, char* end, XmlLineMarks& marks)
{
    // The elements whose children are being read, innermost last.
    struct OpenElement {
        XmlElement* element;
        XmlElement* lastChild;
        std::size_t nameLength;
    };
    std::vector<OpenElement> open;
    XmlPoolCarver carver;
    XmlElement* current = this;
    for (;;) {
        bool empty = false;
        std::size_t nameLength = 0;
        if (!parseStartTag(*current, at, end, empty, nameLength, marks, carver))
            return false;
        if (!empty)
            open.push_back({current, nullptr, nameLength});
        if (open.empty())
            return true;

        for (;;) {
            skipBlanks(at, end);
            if (end - at < 2 || *at != '<')
                return false;
            OpenElement& parent = open.back();
            if (at[1] == '?')
                return false;
            if (at[1] == '!') {
                if (!skipComment(at, end, at, 3))
                    return false;
                continue;
            }
            if (at[1] == '/') {
                if (!parseEndTag(parent.element->name, parent.nameLength, at, end))
                    return false;
                open.pop_back();
                if (open.empty())
                    return true;
                continue;
            }
            auto* child = carver.make<XmlElement>();
            (parent.lastChild ? parent.lastChild->nextSibling : parent.element->firstChild) = child;
            parent.lastChild = child;
            current = child;
            break;
        }
    }
}

} // namespace kesto
