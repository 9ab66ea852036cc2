#pragma once

#include "core/easing.h"
#include "core/shared_ptr.h"
#include "scene/sprites/flipbook.h"
#include "scene/sprites/flipbook_player.h"
#include "scene/sprites/sprite.h"

#include <cstdint>
#include <string>

namespace kesto {

// The sprite kind "flipbook": shows the current page of its flipbook as its
// player turns the pages, and takes its bounds and hit masks from the pages.
// A flipbook given while it is still loading waits as the pending one, with
// any mode asked for meanwhile, and replaces the shown one once loaded.
class FlipbookSprite : public Sprite {
public:
    // From an element: "x", "y", the flipbook of "path" and "object", and
    // "easing" and "mode" (absent or unknown: "loop").
    FlipbookSprite(SpriteContainer* container, const XmlElement* element, Clock* clock);
    // Without an element: no flipbook, click mode "none".
    explicit FlipbookSprite(Clock* clock);
    // The copy behind clone: the flipbooks shared, the player copied on the clock.
    FlipbookSprite(const FlipbookSprite& source, Clock* clock);

    // The id the kind's registration returned; 0 before.
    static int registeredKindId();

    // Applies the pending flipbook once it has loaded.
    bool isLoading() override;
    void releaseRequests() override {}
    int kindId() const override;
    Sprite* clone(Clock* clock) const override;
    // "page_path", "page_obj", "page_rate" and the player's keys.
    void saveState(SpriteState& state) const override;
    void restoreState(const SpriteState& state) override;
    int getDrawData(SpriteDrawData& data, float anchorOffset[2]) override;
    // A moving mode other than a play to a page restarts.
    FlipbookPlayer* flipbookPlayer() override;
    // Bounds, mask rectangle and hit masks from the pages, by click mode,
    // before any mask filter.
    void updateBounds() override;
    void update() override;

    // Shows another flipbook (possibly none). Non-zero click mode and mask
    // filter replace the sprite's own.
    void setFlipbook(SharedPtr<Flipbook> shown, int newClickMode, int newMaskFilter);
    // Starts a mode, or keeps it pending while the flipbook loads.
    void setMode(bool noSkipFlag, EasingFunction curve, std::uint32_t mode);
    // Stands on the page in mode "page"; a pending mode is dropped.
    void showPage(std::uint32_t page);
    // Where an attach point lies on the current page; index -1 is the origin.
    bool getFramePoint(int pointIndex, float& x, float& y) const;

    SharedPtr<Flipbook> flipbook;
    FlipbookPlayer player;
    SharedPtr<Flipbook> pendingFlipbook;
    // Applied with the pending flipbook; 0 keeps the sprite's own.
    int pendingClickMode = 0;
    int pendingMaskFilter = 0;
    // A mode asked for while loading; 0 none.
    std::uint32_t pendingMode = 0;
    EasingFunction pendingEasing = easeLinear;
    bool pendingNoSkip = false;

private:
    // The page drawn: the current one, or the last when the player stands beyond it.
    std::uint32_t shownPage() const;
    // The current mask follows the page in the click modes that mask pages.
    void updateHitFrame();
};

// Registers the kind "flipbook".
void registerFlipbookSpriteKind();

} // namespace kesto
