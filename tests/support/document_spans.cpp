/*
 * Finds where elements, attributes and numbers sit in an XML text, as byte offsets instead of a
 * tree, so that a caller can splice the text. scanElements goes from one '<' to the next, passes
 * over other markup with skipMarkup and reads start tags with readStartTag; numbersIn then
 * searches the value of one attribute. An end offset is one past the last byte. The names of end
 * tags are not compared: each closes the innermost open element.
 */
#include "tests/support/document_spans.h"

#include <cctype>

namespace kesto::test {
namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigit(char c)
{
    // The cast is needed because isdigit is undefined for the negative values that bytes above
    // 0x7F have where char is signed.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

void skipSpaces(std::string_view text, std::size_t& i)
{
    while (i < text.size() && isSpace(text[i]))
        ++i;
}

// Reads the attributes and the end of the start tag after the element's
// name; false when the text ends inside the tag.
bool readStartTag(std::string_view text, std::size_t i, ElementSpan& element)
{
    for (;;) {
        // Taken before the spaces are skipped, so that the attribute's range covers the gap in
        // front of it.
        std::size_t attributeBegin = i;
        skipSpaces(text, i);
        if (i >= text.size())
            return false;
        if (text[i] == '>') {
            element.startTagEnd = i + 1;
            return true;
        }
        // The end assumes that '>' follows, which the return value then confirms; on false the
        // caller discards the element.
        if (text[i] == '/') {
            element.selfClosing = true;
            element.startTagEnd = i + 2;
            return i + 1 < text.size() && text[i + 1] == '>';
        }
        std::size_t nameBegin = i;
        while (i < text.size() && !isSpace(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '/')
            ++i;
        std::size_t nameEnd = i;
        skipSpaces(text, i);
        if (i >= text.size() || text[i] != '=')
            return false;
        ++i;
        skipSpaces(text, i);
        if (i >= text.size() || (text[i] != '"' && text[i] != '\''))
            return false;
        // Searches for the same kind of quote that opened the value, so the other kind and '>' may
        // occur inside.
        std::size_t close = text.find(text[i], i + 1);
        if (close == std::string_view::npos)
            return false;
        // For "<a x="12">" the attribute spans 2 to 9 and its value 6 to 8, without the quotes.
        element.attributes.push_back(
            {std::string(text.substr(nameBegin, nameEnd - nameBegin)), attributeBegin, close + 1, i + 1, close});
        i = close + 1;
    }
}

// Skips a comment, a declaration or a processing instruction at `i`; false
// when there is none.
bool skipMarkup(std::string_view text, std::size_t& i)
{
    std::string_view rest = text.substr(i);
    std::string_view closing;
    // Must be tested before "<!", which a comment also starts with; a '>' inside the comment would
    // otherwise end it.
    if (rest.starts_with("<!--"))
        closing = "-->";
    else if (rest.starts_with("<?") || rest.starts_with("<!"))
        closing = ">";
    else
        return false;
    std::size_t end = text.find(closing, i);
    // Without an end the rest of the text is skipped, and the caller's next search finds nothing.
    i = end == std::string_view::npos ? text.size() : end + closing.size();
    return true;
}

} // namespace

std::vector<ElementSpan> scanElements(std::string_view text)
{
    std::vector<ElementSpan> elements;
    // Indexes of the elements still open, innermost last; pointers would break when the vector
    // grows.
    std::vector<std::size_t> open;
    std::size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        if (skipMarkup(text, i))
            continue;
        if (text.substr(i).starts_with("</")) {
            std::size_t close = text.find('>', i);
            if (close == std::string_view::npos)
                break;
            // An end tag with nothing open is passed over. In "<a><b/></a>" the end tag gives a
            // the content end 7 and the end 11.
            if (!open.empty()) {
                ElementSpan& element = elements[open.back()];
                open.pop_back();
                element.contentEnd = i;
                element.end = close + 1;
            }
            i = close + 1;
            continue;
        }
        ElementSpan element;
        element.begin = i;
        std::size_t nameEnd = i + 1;
        while (nameEnd < text.size() && !isSpace(text[nameEnd]) && text[nameEnd] != '/' && text[nameEnd] != '>')
            ++nameEnd;
        element.name = std::string(text.substr(i + 1, nameEnd - i - 1));
        // A start tag that cannot be read stops the scan. The elements found so far are returned,
        // and those still open keep their unset end.
        if (!readStartTag(text, nameEnd, element))
            break;
        i = element.startTagEnd;
        if (element.selfClosing) {
            element.contentEnd = element.startTagEnd;
            element.end = element.startTagEnd;
        } else {
            // The element is appended just below, so the current size is its index.
            open.push_back(elements.size());
        }
        elements.push_back(std::move(element));
    }
    return elements;
}

std::vector<NumberSpan> numbersIn(std::string_view text, const AttributeSpan& attribute)
{
    std::vector<NumberSpan> numbers;
    std::size_t i = attribute.valueBegin;
    const std::size_t end = attribute.valueEnd;
    // Bounded by the end of the value, so looking ahead cannot pass the closing quote.
    auto digitAt = [&](std::size_t at) { return at < end && isDigit(text[at]); };
    while (i < end) {
        char c = text[i];
        bool starts = isDigit(c) || ((c == '-' || c == '+' || c == '.') && digitAt(i + 1));
        char before = i > attribute.valueBegin ? text[i - 1] : ' ';
        // Digits that continue a word or number are not a start: "sprite2" has no number. "1,-2"
        // gives 1 and -2, but "10-5" gives 10 and 5, as that minus follows a digit.
        bool inWord = std::isalnum(static_cast<unsigned char>(before)) || before == '_' || before == '.';
        if (!starts || inWord) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < end && (isDigit(text[j]) || text[j] == '.'))
            ++j;
        if (j < end && (text[j] == 'e' || text[j] == 'E')) {
            std::size_t k = j + 1;
            if (k < end && (text[k] == '-' || text[k] == '+'))
                ++k;
            // The exponent counts when a digit follows: "1e5" is one number, while "2em" gives
            // just the 2.
            if (digitAt(k)) {
                j = k;
                while (digitAt(j))
                    ++j;
            }
        }
        numbers.push_back({i, j});
        i = j;
    }
    return numbers;
}

} // namespace kesto::test
