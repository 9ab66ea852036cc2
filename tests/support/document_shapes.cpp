/*
 * Makes damaged copies of a document by cutting and splicing its text at the spans that
 * scanElements finds. structuralDamageOfShape scans the text, seeds a random stream and calls the
 * functions of that shape; they gather candidates, thin them out with chooseAtMost and append one
 * StructuralDamage for each that is left. Candidates point into the vector of elements, which
 * therefore must not change until the copies are made. structuralDamage joins the shapes in a
 * fixed order.
 */
#include "tests/support/document_shapes.h"

#include "tests/support/document_spans.h"

#include <algorithm>
#include <cstddef>
#include <random>
#include <utility>

namespace kesto::test {
namespace {

// How many copies each shape makes at most, so that a long document costs
// no more than a short one does.
constexpr std::size_t kSingleNumberCases = 70;
// Extreme numbers have two limits, 70 and 16; with the other three shapes a document gives at most
// 134 copies.
constexpr std::size_t kElementNumberCases = 16;
constexpr std::size_t kDuplicateCases = 16;
constexpr std::size_t kNestingCases = 8;
constexpr std::size_t kDroppedCases = 24;

// Swaps the range from `begin` up to, but not including, `end` for `with`: "a=12" with 2, 4 and
// "-1" becomes "a=-1". An empty `with` removes the range.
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
    // Nothing is drawn from the stream in this case, so a later call on the same stream starts
    // where this one did.
    if (candidates.size() <= count)
        return candidates;
    // Step i swaps in one of the candidates not yet taken: with 100 of them, step 3 picks from the
    // 97 at indexes 3 to 99. The size is greater than `count` here, so the divisor cannot reach
    // zero.
    for (std::size_t i = 0; i < count; ++i)
        std::swap(candidates[i], candidates[i + random() % (candidates.size() - i)]);
    candidates.resize(count);
    return candidates;
}

void addSingleNumbers(std::string_view text, const std::vector<ElementSpan>& elements, std::mt19937& random,
                      std::vector<StructuralDamage>& out)
{
    // Holds pointers and offsets alone, so that the full list stays cheap and the text is copied
    // just for the chosen cases. `extreme` points into the static list of extremeNumbers, which
    // outlives the call.
    struct Candidate {
        const ElementSpan* element;
        const AttributeSpan* attribute;
        NumberSpan number;
        const std::string* extreme;
    };
    std::vector<Candidate> candidates;
    // Every number is paired with each of the seven extremes. Ten numbers give 70 candidates,
    // which are all kept; from the eleventh on the random stream chooses.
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
        // An element with a single number is left out, as its copy would repeat a case of
        // addSingleNumbers.
        if (numbers > 1)
            candidates.push_back(&element);
    }
    const std::vector<std::string>& extremes = extremeNumbers();
    for (const ElementSpan* element : chooseAtMost(std::move(candidates), kElementNumberCases, random)) {
        std::string damaged(text);
        // From the last number back, so that the earlier positions hold.
        for (auto attribute = element->attributes.rbegin(); attribute != element->attributes.rend(); ++attribute) {
            // The spans are taken from the untouched text, not from `damaged`, and fit because the
            // changes so far all lie behind them.
            std::vector<NumberSpan> numbers = numbersIn(text, *attribute);
            // Each number draws for itself, so two of them can get the same extreme.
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
    // An end of 0 marks an element that was never closed, which has no extent to copy.
    for (const ElementSpan& element : elements)
        if (element.end != 0)
            candidates.push_back(&element);
    for (const ElementSpan* element : chooseAtMost(std::move(candidates), kDuplicateCases, random)) {
        // For the element at 3 to 7 of "<r><a/></r>" the pieces are "<r><a/>", "<a/>" and "</r>".
        // Doubling the outermost element gives a document with two roots.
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
        // The first closed element of a name stands for all of that name. An unclosed one does not
        // use up its name, so a later closed one can still be taken.
        if (element.end == 0 || std::find(names.begin(), names.end(), element.name) != names.end())
            continue;
        names.push_back(element.name);
        (element.contentEnd > element.startTagEnd ? withContent : empty).push_back(&element);
    }
    // Empty elements fill the places that are left: five with content leave room for three. At
    // most eight are chosen here, so the subtraction below cannot go under zero.
    std::vector<const ElementSpan*> chosen = chooseAtMost(std::move(withContent), kNestingCases, random);
    for (const ElementSpan* element : chooseAtMost(std::move(empty), kNestingCases - chosen.size(), random))
        chosen.push_back(element);
    for (const ElementSpan* element : chosen) {
        // Cuts "/>" or ">" off the start tag, so that a self-closing element can be opened too:
        // "<a x="1"/>" becomes "<a x="1">", with its attributes repeated at every level.
        std::size_t tagEnd = element->selfClosing ? element->startTagEnd - 2 : element->startTagEnd - 1;
        std::string open(text.substr(element->begin, tagEnd - element->begin));
        open += '>';
        std::string close = "</";
        close += element->name;
        close += '>';
        std::string damaged(text.substr(0, element->begin));
        // Reserved in one go, as even "<a>" and "</a>" add 7 x 20000 = 140000 bytes.
        damaged.reserve(text.size() + (open.size() + close.size()) * kDeepNesting);
        for (int level = 0; level < kDeepNesting; ++level)
            damaged += open;
        // The original tags are left out, so the content sits exactly kDeepNesting levels deep.
        // For a self-closing element this range is empty.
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
    // The attribute's range includes the space before it, so dropping x from "<a x="1" y="2">"
    // leaves "<a y="2">".
    for (auto [element, attribute] : chooseAtMost(std::move(candidates), kDroppedCases, random))
        out.push_back({DamageShape::DroppedAttribute, element->name, attribute->name, "",
                       replaced(text, attribute->begin, attribute->end, "")});
}

} // namespace

const std::vector<std::string>& extremeNumbers()
{
    // Kept as text because they are spliced in as written. The list is static, so pointers to its
    // entries stay valid.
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

// The value of the shape is added to the seed: with seed 7 the four shapes use 7, 8, 9 and 10.
// Reordering the enumerators would therefore change which cases a seed gives.
std::vector<StructuralDamage> structuralDamageOfShape(std::string_view text, std::uint32_t seed, DamageShape shape)
{
    // A stream of its own for each shape, so that its cases are the same
    // whether or not the other shapes are made.
    std::mt19937 random(seed + static_cast<std::uint32_t>(shape));
    const std::vector<ElementSpan> elements = scanElements(text);
    std::vector<StructuralDamage> damage;
    switch (shape) {
    case DamageShape::ExtremeNumber:
        // Both draw from one stream, so the number of draws in the first call affects what the
        // second one chooses.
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
