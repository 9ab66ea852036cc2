#pragma once

#include "core/easing.h"
#include "script/value_modifier.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kesto {

class Clock;
struct SpriteState;

// Play modes of a flipbook player: one bit each, named by their data keywords.
inline constexpr std::uint32_t kPlayModeFirst = 1;
inline constexpr std::uint32_t kPlayModeLast = 2;
inline constexpr std::uint32_t kPlayModePlay = 4;
inline constexpr std::uint32_t kPlayModeReverse = 8;
inline constexpr std::uint32_t kPlayModeLoop = 16;
inline constexpr std::uint32_t kPlayModeLoopReverse = 32;
inline constexpr std::uint32_t kPlayModeLoopPingpong = 64;
inline constexpr std::uint32_t kPlayModePingpong = 128;
inline constexpr std::uint32_t kPlayModePage = 256;
inline constexpr std::uint32_t kPlayModePlayToPage = 512;

// "first" 1 ... "play_to_page" 512, compared exactly; any other text 0.
std::uint32_t parsePlayMode(std::string_view text);
// Names joined by '|', their bits ORed; an unknown or empty name adds nothing.
std::uint32_t parsePlayModes(std::string_view names);
// One of the words of the modes that play from an end, "first" to
// "pingpong"; any other text (the still "page" and "play_to_page" too) 0.
std::uint32_t parsePlayWord(std::string_view text);

// The frame animation of the flipbook and background sprites: turns the time
// of a clock into the page to show. A run is a number of page steps spread
// over run length x frame time milliseconds along an easing curve; the modes
// that turn or wrap start a new run at each end.
class FlipbookPlayer {
public:
    // Everything zero: no pages, page 0, no mode, still, stopped.
    explicit FlipbookPlayer(Clock* playerClock) : clock(playerClock) {}
    // The source's pages, speed and easing on another clock; a moving source
    // restarts its mode (or its play to the target) here, a still one is
    // copied as it stands. The page names start empty.
    FlipbookPlayer(const FlipbookPlayer& source, Clock* playerClock);

    FlipbookPlayer(const FlipbookPlayer&) = delete;
    FlipbookPlayer& operator=(const FlipbookPlayer&) = delete;

    // Starts a mode; the same mode with the same flag and curve changes nothing.
    void setMode(bool noSkipFlag, EasingFunction curve, std::uint32_t newMode);
    // Moves page by page toward the target, in the direction that "loop",
    // "loop_reverse", "loop_pingpong" or "pingpong" gives, then stands on it.
    void playToPage(std::uint32_t page, EasingFunction curve, bool noSkipFlag, std::uint32_t direction);
    // Stands still on the page, in mode "page".
    void showPage(std::uint32_t page);
    // A moving mode other than a play to a page starts again from its start.
    void restartMovingMode();
    // Advances by the clock; once per tick.
    void update();

    // Frames per second; 0.01 or less stops the player without losing its page.
    void setRate(float framesPerSecond);
    // Keeps the rate modifier and plays at the rate it gives from the base
    // rate, in the phase the pages have reached.
    void keepRate(const ValueModifier& modifier);
    // The rate modifier applied to the base rate (written to outRate) as a
    // frame time in milliseconds; nothing is stored.
    std::uint32_t frameTimeFrom(const ValueModifier& modifier, float& outRate) const;
    // Changes the speed keeping the run's phase; answers the run's new
    // elapsed time in milliseconds.
    std::uint32_t setFrameTime(std::uint32_t milliseconds);
    // Adapts the page, the target and a running run to a new page count.
    void setFrameCount(std::uint32_t count);

    // 0 for the empty name and for a name no page has.
    std::uint32_t pageByName(std::string_view pageName) const;
    // The test of the waits and conditions on a player: in one of the mode
    // bits, and while it stands on a page (mode "page" alone) also on the
    // page of the name and on the page number, each when given. A named page
    // past the last counts as the last, where a play toward it stops.
    bool isInModeAndPage(std::uint32_t modes, std::optional<std::string_view> pageName,
                         std::optional<std::uint32_t> page) const;
    // The still mode that stands for a mode while pages load: "first" or "last".
    static std::uint32_t holdModeFor(std::uint32_t playMode);
    // The keyword of a mode; "unknown" for any other value.
    static const char* modeName(std::uint32_t playMode);

    // "page_mode" and "page_index".
    void saveState(SpriteState& state) const;
    void restoreState(const SpriteState& state);

    bool isMoving() const { return forward || backward; }

    // The time source; not owned.
    Clock* clock;
    std::uint32_t frameCount = 0;
    std::map<std::string, std::uint32_t, std::less<>> pageNames;
    std::uint32_t current = 0;
    // The page "play_to_page" stops on.
    std::uint32_t target = 0;
    std::uint32_t mode = 0;
    // Several pages due at once step one page and slow the run instead.
    bool noSkip = false;
    bool forward = false;
    bool backward = false;
    // The last rate argument, applied to the base rate.
    ValueModifier rateModifier;
    float rate = 0.0f;
    // The flipbook's own frame rate.
    float baseRate = 0.0f;
    // Milliseconds per page; 0 stops the player.
    std::uint32_t frameTime = 0;
    EasingFunction easing = easeLinear;
    std::uint32_t runLength = 0;
    std::uint32_t runStepped = 0;
    std::uint32_t runStart = 0;
    std::uint32_t lastUpdate = 0;

private:
    std::uint32_t now() const;
    void standStill();
    // One page in the direction of travel, turning or wrapping at the ends.
    void stepPage(std::uint32_t time);
    void stepForward(std::uint32_t time);
    void stepBackward(std::uint32_t time);
    // A play to a page keeps its place in the run when the page count changes
    // under it.
    void rescalePageRun(std::uint32_t count, std::uint32_t page, std::uint32_t stopAt);
};

} // namespace kesto
