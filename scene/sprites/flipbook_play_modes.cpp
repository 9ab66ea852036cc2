/*
 * Translates play modes between data keywords and mode bits, tests a player against them, and
 * writes and reads the part of a player kept in a saved state. One table serves both directions,
 * so a word written by saveState parses back to the same bit in restoreState. Restoring then
 * either restarts the mode through setMode or stands on the saved page through showPage.
 */
#include "scene/sprites/flipbook_player.h"
#include "scene/sprites/sprite_state.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace kesto {
namespace {

constexpr std::array<std::pair<std::string_view, std::uint32_t>, 10> kModeNames = {{
    {"first", kPlayModeFirst},
    {"last", kPlayModeLast},
    {"play", kPlayModePlay},
    {"reverse", kPlayModeReverse},
    {"loop", kPlayModeLoop},
    {"loop_reverse", kPlayModeLoopReverse},
    {"loop_pingpong", kPlayModeLoopPingpong},
    {"pingpong", kPlayModePingpong},
    {"page", kPlayModePage},
    {"play_to_page", kPlayModePlayToPage},
}};

// The modes a saved state restarts: every mode but the two that stand on a chosen page.
bool isRestartedMode(std::uint32_t mode)
{
    // Relies on the mode bits rising in table order: every known mode below 256 passes, the still
    // "first" and "last" included.
    return mode != 0 && mode < kPlayModePage;
}

} // namespace

std::uint32_t parsePlayMode(std::string_view text)
{
    for (const auto& [name, mode] : kModeNames)
        if (name == text)
            return mode;
    return 0;
}

std::uint32_t parsePlayModes(std::string_view names)
{
    std::uint32_t modes = 0;
    while (true) {
        std::size_t bar = names.find('|');
        // Without a bar the count is npos and substr takes all that is left; "loop|page" gives 16
        // | 256 = 272.
        modes |= parsePlayMode(names.substr(0, bar));
        if (bar == std::string_view::npos)
            return modes;
        names.remove_prefix(bar + 1);
    }
}

std::uint32_t parsePlayWord(std::string_view text)
{
    std::uint32_t mode = parsePlayMode(text);
    return mode <= kPlayModePingpong ? mode : 0;
}

const char* FlipbookPlayer::modeName(std::uint32_t playMode)
{
    // The names view string literals, so data() is null-terminated and stays valid after the
    // return.
    for (const auto& [name, mode] : kModeNames)
        if (mode == playMode)
            return name.data();
    return "unknown";
}

std::uint32_t FlipbookPlayer::holdModeFor(std::uint32_t playMode)
{
    switch (playMode) {
    case 0:
    case kPlayModeFirst:
    case kPlayModePlay:
    case kPlayModeLoop:
    case kPlayModeLoopPingpong:
    case kPlayModePingpong:
    case kPlayModePage:
    case kPlayModePlayToPage:
        return kPlayModeFirst;
    default:
        return kPlayModeLast;
    }
}

std::uint32_t FlipbookPlayer::pageByName(std::string_view pageName) const
{
    if (pageName.empty())
        return 0;
    auto entry = pageNames.find(pageName);
    return entry != pageNames.end() ? entry->second : 0;
}

bool FlipbookPlayer::isInModeAndPage(std::uint32_t modes, std::optional<std::string_view> pageName,
                                     std::optional<std::uint32_t> page) const
{
    if ((mode & modes) == 0)
        return false;
    if (mode != kPlayModePage)
        return true;
    // With no pages this is 0, not a wrapped 0 - 1. Among 5 pages, a name that stands for page 9
    // compares as page 4; the page number below is compared unclamped.
    std::uint32_t last = frameCount > 0 ? frameCount - 1 : 0;
    if (pageName && std::min(pageByName(*pageName), last) != current)
        return false;
    return !page || *page == current;
}

void FlipbookPlayer::saveState(SpriteState& state) const
{
    state.textMap["page_mode"] = modeName(mode);
    if (mode == kPlayModePlay || mode == kPlayModePage)
        state.intMap["page_index"] = static_cast<int>(current);
    else if (mode == kPlayModePlayToPage)
        state.intMap["page_index"] = static_cast<int>(target);
}

void FlipbookPlayer::restoreState(const SpriteState& state)
{
    std::string text = SpriteState::lookup(state.textMap, "page_mode", std::string());
    auto page = static_cast<std::uint32_t>(SpriteState::lookup(state.intMap, "page_index", 0));
    std::uint32_t saved = parsePlayMode(text);
    if (isRestartedMode(saved)) {
        setMode(false, easeLinear, saved);
        // Must follow setMode, which puts "play" back on page 0.
        if (saved == kPlayModePlay)
            current = page;
    } else if (saved == kPlayModePage || saved == kPlayModePlayToPage) {
        showPage(page);
    }
}

} // namespace kesto
