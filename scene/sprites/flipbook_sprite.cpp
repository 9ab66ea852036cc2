/*
 * Connects a flipbook to the player that turns its pages and hands the result to drawing, hit
 * testing and attach points. setFlipbook shows a loaded flipbook at once and parks a loading one
 * as pending; isLoading, polled by update and setMode, puts the pending one in place when it is
 * ready and then starts the mode kept with it. The player's page can lie beyond the flipbook's
 * pages, so readers of pages go through shownPage.
 */
#include "scene/sprites/flipbook_sprite.h"

#include "core/clock.h"
#include "core/xml_element.h"
#include "scene/sprites/flipbook_cache.h"
#include "scene/sprites/hit_masks.h"
#include "scene/sprites/sprite_kind_registry.h"

#include <algorithm>
#include <utility>

namespace kesto {
namespace {

// Holds the one id shared by the class: registration writes it through the reference, and it reads
// 0 until then.
int& kindIdSlot()
{
    static int id = 0;
    return id;
}

Sprite* createFlipbookSprite(SpriteContainer* container, const std::string&, const XmlElement* element, Clock* clock)
{
    return new FlipbookSprite(container, element, clock);
}

// "mode" of an element: the eight play modes; anything else loops.
std::uint32_t elementPlayMode(const XmlElement* element)
{
    const char* text = element->findAttribute("mode");
    std::uint32_t mode = parsePlayMode(text ? text : "");
    return mode == 0 || mode >= kPlayModePage ? kPlayModeLoop : mode;
}

} // namespace

int FlipbookSprite::registeredKindId()
{
    return kindIdSlot();
}

void registerFlipbookSpriteKind()
{
    kindIdSlot() = registerSpriteKind("flipbook", createFlipbookSprite);
}

FlipbookSprite::FlipbookSprite(SpriteContainer* container, const XmlElement* element, Clock* clock)
    : Sprite(container, element, clock), player(clock)
{
    if (!element)
        return;
    readPoint(element, location);
    // A path without an object gives no flipbook; an object without a path is looked up under the
    // empty path.
    if (const char* objectName = element->findAttribute("object")) {
        const char* folder = element->findAttribute("path");
        setFlipbook(getFlipbook(folder ? folder : "", objectName), 0, 0);
    }
    EasingFunction curve = easeLinear;
    element->readEasing(curve, easeLinear);
    // Comes after the flipbook: modes that start at the end need its page count, and while it
    // loads the mode has to be kept pending.
    setMode(false, curve, elementPlayMode(element));
}

FlipbookSprite::FlipbookSprite(Clock* clock) : Sprite(nullptr, nullptr, clock), player(clock)
{
    clickMode = 5;
}

// Pending requests are copied too, so a clone made during loading applies the flipbook and mode by
// itself, whatever happens to the source.
FlipbookSprite::FlipbookSprite(const FlipbookSprite& source, Clock* clock)
    : Sprite(source, clock), flipbook(source.flipbook), player(source.player, clock),
      pendingFlipbook(source.pendingFlipbook), pendingClickMode(source.pendingClickMode),
      pendingMaskFilter(source.pendingMaskFilter), pendingMode(source.pendingMode),
      pendingEasing(source.pendingEasing), pendingNoSkip(source.pendingNoSkip)
{
    // The copied player starts without page names; the clone shows the same
    // pages, so it knows them by the same names.
    if (flipbook)
        flipbook->fillPageNames(player.pageNames);
}

int FlipbookSprite::kindId() const
{
    return kindIdSlot();
}

Sprite* FlipbookSprite::clone(Clock* clock) const
{
    return new FlipbookSprite(*this, clock);
}

// More than a query: the first call after the pending flipbook has loaded also installs it and
// starts the pending mode.
bool FlipbookSprite::isLoading()
{
    if (!pendingFlipbook)
        return flipbook && flipbook->isLoading();
    if (pendingFlipbook->isLoading())
        return true;
    // This clears pendingFlipbook before the mode is started, so the isLoading call inside setMode
    // does not enter this branch again.
    setFlipbook(pendingFlipbook, pendingClickMode, pendingMaskFilter);
    if (pendingMode != 0)
        setMode(pendingNoSkip, pendingEasing, pendingMode);
    return false;
}

void FlipbookSprite::setFlipbook(SharedPtr<Flipbook> shown, int newClickMode, int newMaskFilter)
{
    if (shown && shown->isLoading()) {
        // A flipbook already on show stays up while the new one loads, unless it is itself still
        // loading.
        if (flipbook && flipbook->isLoading())
            flipbook.reset();
        pendingFlipbook = std::move(shown);
        pendingClickMode = newClickMode;
        pendingMaskFilter = newMaskFilter;
        return;
    }
    flipbook = std::move(shown);
    player.pageNames.clear();
    pendingFlipbook.reset();
    if (!flipbook)
        return;
    flipbook->fillPageNames(player.pageNames);
    // The click mode has to be settled before updateBounds below, which picks the mask layout by
    // it.
    if (newClickMode != 0)
        clickMode = newClickMode;
    if (newMaskFilter != 0)
        filterClickMask = newMaskFilter;
    blendMode = flipbook->blendMode;
    // The page count and base rate go in before keepRate, which works out the new frame time from
    // the base rate and the elapsed time from the run length.
    player.setFrameCount(flipbook->pageCount());
    player.baseRate = static_cast<float>(flipbook->frameRate);
    // The flipbook's own rate, at the phase the animation has reached.
    player.keepRate(ValueModifier{});
    // The filter comes second because updateBounds lays out the masks afresh.
    updateBounds();
    filterMasks(this);
}

void FlipbookSprite::setMode(bool noSkipFlag, EasingFunction curve, std::uint32_t mode)
{
    // This call may itself install a flipbook that has just loaded and start an older pending
    // mode; the mode asked for here then takes over from it.
    if (isLoading()) {
        pendingNoSkip = noSkipFlag;
        pendingEasing = curve;
        pendingMode = mode;
        return;
    }
    player.setMode(noSkipFlag, curve, mode);
    updateHitFrame();
    pendingMode = 0;
}

void FlipbookSprite::showPage(std::uint32_t page)
{
    player.showPage(page);
    // Otherwise a mode asked for earlier would start once loading ends and move the sprite off
    // this page.
    pendingMode = 0;
}

// Asking for the player has a side effect: a loop halfway through goes back to its first page. The
// pointer is to a member and lives only as long as the sprite.
FlipbookPlayer* FlipbookSprite::flipbookPlayer()
{
    player.restartMovingMode();
    return &player;
}

void FlipbookSprite::update()
{
    // A flipbook given to a sprite that showed none waits as the pending
    // one; polling it here lets it arrive.
    if (!flipbook && !pendingFlipbook)
        return;
    // Called for its effect, and ahead of the pause test, so a loaded flipbook appears even while
    // the clock is paused.
    isLoading();
    if (clock && clock->isPaused())
        return;
    player.update();
    updateHitFrame();
}

// Needs a flipbook with at least one page, which both callers check first. With the player on page
// 7 of a 5-page flipbook it gives page 4.
std::uint32_t FlipbookSprite::shownPage() const
{
    return std::min(player.current, flipbook->pageCount() - 1);
}

int FlipbookSprite::getDrawData(SpriteDrawData& data, float anchorOffset[2])
{
    if (!flipbook || flipbook->pageCount() == 0)
        return 0;
    KestoPoint anchor;
    data.image = flipbook->page(shownPage(), data.sourceRect, anchor);
    anchorOffset[0] = anchor.x;
    anchorOffset[1] = anchor.y;
    // A page without an image has its place but shows nothing.
    return data.image ? 2 : 1;
}

bool FlipbookSprite::getFramePoint(int pointIndex, float& x, float& y) const
{
    if (!flipbook)
        return false;
    if (pointIndex == -1) {
        x = 0.0f;
        y = 0.0f;
        return true;
    }
    KestoPoint point;
    // The sign is tested before the cast, which would turn a negative index into a huge one, and
    // the page count before shownPage. On failure x and y are left as they were.
    if (pointIndex < 0 || static_cast<std::size_t>(pointIndex) >= flipbook->attachPointNames.size() ||
        flipbook->pageCount() == 0 || !flipbook->attachPoint(shownPage(), static_cast<std::size_t>(pointIndex), point))
        return false;
    x = point.x;
    y = point.y;
    return true;
}

} // namespace kesto
