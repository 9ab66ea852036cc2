#pragma once

#include "script/name_expression.h"
#include "script/value_modifier.h"

#include <cstdint>

namespace kesto {

class FlipbookPlayer;
struct Context;
struct XmlElement;

namespace actions {

// The page a "name", "percent" or "page" attribute chooses on a player: a
// name that is not empty wins, then a "percent" that is present, then the
// "page" modifier (absent: the current page).
struct PageChoice {
    explicit PageChoice(const XmlElement* element);

    // The page to show, limited to the last one. A page by name is the page
    // of that name (0 when unknown); a document may name an index past the
    // last, which a player travelling toward it would never reach. A percent
    // moves the current page's share of the book within 0 to 1.
    std::uint32_t choose(const Context& context, const FlipbookPlayer& player) const;
    // The page to play to: as choose for a name; otherwise the percent's
    // share unlimited, or the page modifier in signed arithmetic, then with
    // `wrap` taken round the book and without it limited to the book.
    std::uint32_t target(const Context& context, const FlipbookPlayer& player, bool wrap) const;

    NameExpression name;
    // Set and sum operands are percentages; factors and divisors are plain.
    ValueModifier percent;
    bool hasPercent = false;
    IntValueModifier page;
};

} // namespace actions
} // namespace kesto
