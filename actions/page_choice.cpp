/*
 * Turns a written name, percent or page into a page number of a flipbook, with the name first and
 * the percent second. choose limits the result to the book, while target can also wrap it round.
 */
#include "actions/page_choice.h"

#include "core/float_convert.h"
#include "core/xml_element.h"
#include "scene/sprites/flipbook_player.h"
#include "script/percent_modifier.h"

#include <algorithm>
#include <string>

namespace kesto::actions {
namespace {

// An empty book gives 0; subtracting from an unsigned 0 would give a huge number.
std::uint32_t lastPageOf(const FlipbookPlayer& player)
{
    return player.frameCount > 0 ? player.frameCount - 1 : 0;
}

// The current page's share of the book, moved by the percent.
float movedShare(const ValueModifier& percent, const FlipbookPlayer& player)
{
    // With 5 pages and page 2 current, the share is 2 / 4 = 0.5.
    float share = static_cast<float>(player.current) / static_cast<float>(lastPageOf(player));
    return percent.apply(share);
}

} // namespace

PageChoice::PageChoice(const XmlElement* element) : name(element->readText("name"))
{
    const char* percentText = element->findAttribute("percent");
    hasPercent = percentText != nullptr;
    percent = readPercentModifier(percentText);
    page.parse(element->findAttribute("page"));
}

std::uint32_t PageChoice::choose(const Context& context, const FlipbookPlayer& player) const
{
    std::uint32_t chosen = 0;
    if (!name.isEmpty()) {
        chosen = player.pageByName(name.evaluate(context));
    } else if (hasPercent) {
        float moved = movedShare(percent, player);
        // NaN (a division by 0) falls to the first page.
        moved = moved >= 0.0f ? std::min(moved, 1.0f) : 0.0f;
        // With 10 pages a share of 0.5 gives 5; a share of 1 gives 10, which the final min brings
        // back to 9.
        chosen = floatToUnsigned(moved * static_cast<float>(player.frameCount));
    } else {
        chosen = page.applyUnsigned(player.current);
    }
    return std::min(chosen, lastPageOf(player));
}

std::uint32_t PageChoice::target(const Context& context, const FlipbookPlayer& player, bool wrap) const
{
    if (!name.isEmpty())
        return choose(context, player);
    std::int64_t wanted = 0;
    if (hasPercent) {
        float moved = movedShare(percent, player);
        // At a share of 1, 10 pages give 9.999 and not 10, which wrapping would turn into page 0.
        wanted = floatToInt(static_cast<double>(moved) * (static_cast<double>(player.frameCount) - 0.001));
    } else {
        wanted = static_cast<std::int32_t>(page.apply(player.current));
    }
    auto count = static_cast<std::int64_t>(std::max(player.frameCount, 1u));
    // The remainder keeps the sign in C++, hence the added count: with 10 pages, -1 becomes 9.
    if (wrap)
        wanted = ((wanted % count) + count) % count;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(wanted, 0, count - 1));
}

} // namespace kesto::actions
