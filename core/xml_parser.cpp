#include "core/xml_parser.h"
#include "core/xml_element.h"
#include "core/xml_node_pool.h"

#include <algorithm>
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
bool isBlank(char c)
{
    return static_cast<signed char>(c) <= 32;
}

void skipBlanks(char*& at, const char* end)
{
    while (at < end && isBlank(*at))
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

// Ends a name in place, noting the bytes written over that count differently
// in lines and columns than the terminator does.
void endNameInPlace(char* nameEnd, XmlLineMarks& marks)
{
    if (*nameEnd == '\n') {
        ++marks.overwrittenBreaks;
        marks.lastOverwrittenBreak = nameEnd;
    } else if (isUtf8Continuation(*nameEnd)) {
        marks.overwrittenContinuations.push_back(nameEnd);
    }
    *nameEnd = '\0';
}

enum class AttributeResult { None, Parsed, Failed };

// Reads one attribute, or finds that the start tag ends here (the cursor then
// stays on its '/' or '>').
AttributeResult parseXmlAttribute(char*& at, char* end, XmlAttribute*& attribute, XmlLineMarks& marks)
{
    skipBlanks(at, end);
    if (at >= end)
        return AttributeResult::Failed;
    if (*at == '/' || *at == '>')
        return AttributeResult::None;
    attribute = new (XmlNodePool::allocate(sizeof(XmlAttribute))) XmlAttribute{};
    char* name = at;
    while (at < end && !isBlank(*at) && *at != '=' && *at != '>')
        ++at;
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
    while (at < end && *at != '"')
        ++at;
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
// by "/" and the element has no children.
bool parseStartTag(XmlElement& element, char*& at, char* end, bool& empty, XmlLineMarks& marks)
{
    ++at;
    skipBlanks(at, end);
    char* name = at;
    while (at < end && !isBlank(*at) && *at != '/' && *at != '>')
        ++at;
    if (at >= end)
        return false;
    char* nameEnd = at;

    XmlAttribute* last = nullptr;
    for (;;) {
        XmlAttribute* attribute = nullptr;
        AttributeResult result = parseXmlAttribute(at, end, attribute, marks);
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
    return true;
}

// Reads a closing tag at "</" for the named element.
bool parseEndTag(const char* name, char*& at, char* end)
{
    at += 2;
    skipBlanks(at, end);
    std::size_t length = std::strlen(name);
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
    };
    std::vector<OpenElement> open;
    XmlElement* current = this;
    for (;;) {
        bool empty = false;
        if (!parseStartTag(*current, at, end, empty, marks))
            return false;
        if (!empty)
            open.push_back({current, nullptr});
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
                if (!parseEndTag(parent.element->name, at, end))
                    return false;
                open.pop_back();
                if (open.empty())
                    return true;
                continue;
            }
            auto* child = new (XmlNodePool::allocate(sizeof(XmlElement))) XmlElement{};
            (parent.lastChild ? parent.lastChild->nextSibling : parent.element->firstChild) = child;
            parent.lastChild = child;
            current = child;
            break;
        }
    }
}

} // namespace kesto
