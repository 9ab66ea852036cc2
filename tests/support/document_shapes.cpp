#include "tests/support/document_shapes.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <random>
#include <utility>

namespace kesto::test {
namespace {

// How many copies each shape makes at most, so that a long document costs
// no more than a short one does.
constexpr std::size_t kSingleNumberCases = 70;
constexpr std::size_t kElementNumberCases = 16;
constexpr std::size_t kDuplicateCases = 16;
constexpr std::size_t kNestingCases = 8;
constexpr std::size_t kDroppedCases = 24;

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

struct NumberSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigit(char c)
{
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
        std::size_t attributeBegin = i;
        skipSpaces(text, i);
        if (i >= text.size())
            return false;
        if (text[i] == '>') {
            element.startTagEnd = i + 1;
            return true;
        }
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
        std::size_t close = text.find(text[i], i + 1);
        if (close == std::string_view::npos)
            return false;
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
    if (rest.starts_with("<!--"))
        closing = "-->";
    else if (rest.starts_with("<?") || rest.starts_with("<!"))
        closing = ">";
    else
        return false;
    std::size_t end = text.find(closing, i);
    i = end == std::string_view::npos ? text.size() : end + closing.size();
    return true;
}

std::vector<ElementSpan> scanElements(std::string_view text)
{
    std::vector<ElementSpan> elements;
    std::vector<std::size_t> open;
    std::size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        if (skipMarkup(text, i))
            continue;
        if (text.substr(i).starts_with("</")) {
            std::size_t close = text.find('>', i);
            if (close == std::string_view::npos)
                break;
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
        if (!readStartTag(text, nameEnd, element))
            break;
        i = element.startTagEnd;
        if (element.selfClosing) {
            element.contentEnd = element.startTagEnd;
            element.end = element.startTagEnd;
        } else {
            open.push_back(elements.size());
        }
        elements.push_back(std::move(element));
    }
    return elements;
}

// The numbers written in an attribute's value: an optional sign, digits with
// an optional fraction and exponent, not part of a word ("sky0" holds none).
std::vector<NumberSpan> numbersIn(std::string_view text, const AttributeSpan& attribute)
{
    std::vector<NumberSpan> numbers;
    std::size_t i = attribute.valueBegin;
    const std::size_t end = attribute.valueEnd;
    auto digitAt = [&](std::size_t at) { return at < end && isDigit(text[at]); };
    while (i < end) {
        char c = text[i];
        bool starts = isDigit(c) || ((c == '-' || c == '+' || c == '.') && digitAt(i + 1));
        char before = i > attribute.valueBegin ? text[i - 1] : ' ';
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

std::string replaced(std::string_view text, std::size_t begin, std::size_t end, std::string_view with)
{
    std::string result(text.substr(0, begin));
    result += with;
    result += text.substr(end);
    return result;
}

// Up to `count` of the candidates, in their order, chosen by the random
// stream when there are more (a partial shuffle of the indexes, whose result
// does not depend on the standard library).
template <typename T>
std::vector<T> chooseAtMost(std::vector<T> candidates, std::size_t count, std::mt19937& random)
{
    if (candidates.size() <= count)
        return candidates;
    for (std::size_t i = 0; i < count; ++i)
        std::swap(candidates[i], candidates[i + random() % (candidates.size() - i)]);
    candidates.resize(count);
    return candidates;
}

void addSingleNumbers(std::string_view text, const std::vector<ElementSpan>& elements, std::mt19937& random,
                      std::vector<StructuralDamage>& out)
{
    struct Candidate {
        const ElementSpan* element;
        const AttributeSpan* attribute;
        NumberSpan number;
        const std::string* extreme;
    };
    std::vector<Candidate> candidates;
    for (const ElementSpan& element : elements)
        for (const AttributeSpan& attribute : element.attributes)
            for (NumberSpan number : numbersIn(text, attribute))
                for (const std::string& extreme : extremeNumbers())
                    candidates.push_back({&element, &attribute, number, &extreme});
    for (const Candidate& c : chooseAtMost(std::move(candidates), kSingleNumberCases, random))
        out.push_back({DamageShape::ExtremeNumber, c.element->name, c.attribute->name, *c.extreme,
                       replaced(text, c.number.begin, c.number.end, *c.extreme)});
}

// Every number of one element at once, each an extreme of its own: sizes,
// positions and their differences all out of range together.
void addElementNumbers(std::string_view text, const std::vector<ElementSpan>& elements, std::mt19937& random,
                       std::vector<StructuralDamage>& out)
{
    std::vector<const ElementSpan*> candidates;
    for (const ElementSpan& element : elements) {
        std::size_t numbers = 0;
        for (const AttributeSpan& attribute : element.attributes)
            numbers += numbersIn(text, attribute).size();
        if (numbers > 1)
            candidates.push_back(&element);
    }
    const std::vector<std::string>& extremes = extremeNumbers();
    for (const ElementSpan* element : chooseAtMost(std::move(candidates), kElementNumberCases, random)) {
        std::string damaged(text);
        // From the last number back, so that the earlier positions hold.
        for (auto attribute = element->attributes.rbegin(); attribute != element->attributes.rend(); ++attribute) {
            std::vector<NumberSpan> numbers = numbersIn(text, *attribute);
            for (auto number = numbers.rbegin(); number != numbers.rend(); ++number)
                damaged.replace(number->begin, number->end - number->begin, extremes[random() % extremes.size()]);
        }
        out.push_back({DamageShape::ExtremeNumber, element->name, "*", "", std::move(damaged)});
    }
}

void addDuplicates(std::string_view text, const std::vector<ElementSpan>& elements, std::mt19937& random,
                   std::vector<StructuralDamage>& out)
{
    std::vector<const ElementSpan*> candidates;
    for (const ElementSpan& element : elements)
        if (element.end != 0)
            candidates.push_back(&element);
    for (const ElementSpan* element : chooseAtMost(std::move(candidates), kDuplicateCases, random)) {
        std::string damaged(text.substr(0, element->end));
        damaged += text.substr(element->begin, element->end - element->begin);
        damaged += text.substr(element->end);
        out.push_back({DamageShape::DuplicatedElement, element->name, "", "", std::move(damaged)});
    }
}

// The element's start tag opened kDeepNesting times around its content, and
// closed as often: one element of each name is nested, those with content
// first, as readers recurse into content.
void addNesting(std::string_view text, const std::vector<ElementSpan>& elements, std::mt19937& random,
                std::vector<StructuralDamage>& out)
{
    std::vector<const ElementSpan*> withContent;
    std::vector<const ElementSpan*> empty;
    std::vector<std::string_view> names;
    for (const ElementSpan& element : elements) {
        if (element.end == 0 || std::find(names.begin(), names.end(), element.name) != names.end())
            continue;
        names.push_back(element.name);
        (element.contentEnd > element.startTagEnd ? withContent : empty).push_back(&element);
    }
    std::vector<const ElementSpan*> chosen = chooseAtMost(std::move(withContent), kNestingCases, random);
    for (const ElementSpan* element : chooseAtMost(std::move(empty), kNestingCases - chosen.size(), random))
        chosen.push_back(element);
    for (const ElementSpan* element : chosen) {
        std::size_t tagEnd = element->selfClosing ? element->startTagEnd - 2 : element->startTagEnd - 1;
        std::string open(text.substr(element->begin, tagEnd - element->begin));
        open += '>';
        std::string close = "</";
        close += element->name;
        close += '>';
        std::string damaged(text.substr(0, element->begin));
        damaged.reserve(text.size() + (open.size() + close.size()) * kDeepNesting);
        for (int level = 0; level < kDeepNesting; ++level)
            damaged += open;
        damaged += text.substr(element->startTagEnd, element->contentEnd - element->startTagEnd);
        for (int level = 0; level < kDeepNesting; ++level)
            damaged += close;
        damaged += text.substr(element->end);
        out.push_back({DamageShape::DeepNesting, element->name, "", "", std::move(damaged)});
    }
}

void addDroppedAttributes(std::string_view text, const std::vector<ElementSpan>& elements, std::mt19937& random,
                          std::vector<StructuralDamage>& out)
{
    std::vector<std::pair<const ElementSpan*, const AttributeSpan*>> candidates;
    for (const ElementSpan& element : elements)
        for (const AttributeSpan& attribute : element.attributes)
            candidates.emplace_back(&element, &attribute);
    for (auto [element, attribute] : chooseAtMost(std::move(candidates), kDroppedCases, random))
        out.push_back({DamageShape::DroppedAttribute, element->name, attribute->name, "",
                       replaced(text, attribute->begin, attribute->end, "")});
}

} // namespace

const std::vector<std::string>& extremeNumbers()
{
    static const std::vector<std::string> numbers{"0",   "-1",   "2147483647", "2147483648",
                                                  "1e10", "nan", "99999999999"};
    return numbers;
}

std::vector<StructuralDamage> structuralDamage(std::string_view text, std::uint32_t seed)
{
    std::vector<StructuralDamage> damage;
    for (DamageShape shape : {DamageShape::ExtremeNumber, DamageShape::DuplicatedElement, DamageShape::DeepNesting,
                              DamageShape::DroppedAttribute})
        for (StructuralDamage& one : structuralDamageOfShape(text, seed, shape))
            damage.push_back(std::move(one));
    return damage;
}

std::vector<StructuralDamage> structuralDamageOfShape(std::string_view text, std::uint32_t seed, DamageShape shape)
{
    // A stream of its own for each shape, so that its cases are the same
    // whether or not the other shapes are made.
    std::mt19937 random(seed + static_cast<std::uint32_t>(shape));
    const std::vector<ElementSpan> elements = scanElements(text);
    std::vector<StructuralDamage> damage;
    switch (shape) {
    case DamageShape::ExtremeNumber:
        addSingleNumbers(text, elements, random, damage);
        addElementNumbers(text, elements, random, damage);
        break;
    case DamageShape::DuplicatedElement:
        addDuplicates(text, elements, random, damage);
        break;
    case DamageShape::DeepNesting:
        addNesting(text, elements, random, damage);
        break;
    case DamageShape::DroppedAttribute:
        addDroppedAttributes(text, elements, random, damage);
        break;
    }
    return damage;
}

} // namespace kesto::test
