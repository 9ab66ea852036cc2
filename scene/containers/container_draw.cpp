// The container's part of the frame: its update, its drawing with the
// sprites drawn with it, the opaque cover it offers the layer stack, and the
// pick of a point through its sprites.

#include "core/color.h"
#include "scene/containers/current_view.h"
#include "scene/containers/drawn_with_layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/particle_field_hooks.h"
#include "scene/containers/point_conversion.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/region_sprite.h"
#include "script/watched.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_drawing.h"

#include <algorithm>
#include <cstdint>

namespace kesto {
namespace {

int clampedSide(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// From here on everything is rendered: the cover has been reached.
void clearCoverState()
{
    RenderStateCache& cache = renderStateCache();
    cache.coverSprite = nullptr;
    cache.coverPending = false;
}

} // namespace

void SpriteContainer::useView() const
{
    App::setCurrentView(view, clampedSide(width), clampedSide(height));
}

void SpriteContainer::update()
{
    if (isLoading()) {
        loadStep();
        return;
    }
    LayerStack::state().updatingContainer = this;
    if (ParticleField* field = particleField())
        particleFieldHooks().update(field);
    // A sprite's update may add sprites to the container; the walk goes by
    // index so that the list may grow under it.
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        Sprite* sprite = sprites[i];
        // A record's list may detach the sprite, which destroys a copy.
        Watched<Sprite> alive(sprite);
        sprite->refreshAttached();
        if (alive)
            sprite->update();
    }
}

bool SpriteContainer::draw(SpriteContainer* cover)
{
    if (isLoading())
        return false;
    if (shown && width != 0 && height != 0) {
        RenderStateCache& cache = renderStateCache();
        bool ownFills = !cover || cover == this;
        drawBoundSprites(false);
        // The fills are rectangles of this container's space, so they are
        // drawn in its view whatever was drawn before.
        useView();
        cache.globalTint = tint;
        if (ownFills && alphaOf(foregroundColor) != 255 && alphaOf(backgroundColor) != 0) {
            if (cover == this)
                clearCoverState();
            fillRect(fillArea(), backgroundColor);
        }
        drawSprites();
        cache.globalTint = 0xFFFFFFFF;
        drawBoundSprites(true);
        cache.globalTint = 0xFFFFFFFF;
        if (ownFills && alphaOf(foregroundColor) != 0) {
            if (cover == this)
                clearCoverState();
            useView();
            fillRect(fillArea(), foregroundColor);
        }
    }
    const DisplayCaptureRequest& capture = LayerStack::state().displayCapture;
    if (capture.container == this && capture.target)
        capture.target->captureDisplay();
    return true;
}

IntRect SpriteContainer::fillArea() const
{
    return IntRect{-10, clampedSide(std::int64_t{width} + 10), -10, clampedSide(std::int64_t{height} + 10)};
}

// Drawing may add sprites (a copy goes in below its target), so the walk goes
// by index.
void SpriteContainer::drawSprites()
{
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        Sprite* sprite = sprites[i];
        if (isDrawnWithLayer(sprite))
            continue;
        useView();
        sprite->draw();
    }
}

void SpriteContainer::drawBoundSprites(bool above)
{
    std::vector<DrawnWithLayer>& list = drawnWithLayerList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        DrawnWithLayer entry = list[i];
        if (entry.target != this || entry.above != above)
            continue;
        const SpriteContainer& own = entry.own ? *entry.own : *this;
        own.useView();
        renderStateCache().globalTint = own.tint;
        entry.sprite->draw();
    }
}

Sprite* SpriteContainer::findOpaqueCover()
{
    if (isLoading() || !shown || width == 0 || height == 0)
        return nullptr;
    for (auto at = sprites.rbegin(); at != sprites.rend(); ++at) {
        Sprite* sprite = *at;
        if (!isDrawnWithLayer(sprite) && sprite->visible && alphaOf(sprite->color) == 255 && sprite->covers(view))
            return sprite;
    }
    return nullptr;
}

bool SpriteContainer::pick(const float point[2], std::string_view cursorModeName, PickResult& result,
                           IntPoint& grabOffset, Sprite* excluded)
{
    if (!shown)
        return false;
    if (pickBoundSprites(true, point, cursorModeName, result, grabOffset, excluded))
        return true;
    for (std::size_t i = sprites.size(); i-- > 0;) {
        if (i >= sprites.size())
            continue;
        Sprite* sprite = sprites[i];
        if (!isDrawnWithLayer(sprite) && sprite->pick(grabOffset, point, cursorModeName, result, excluded))
            return true;
    }
    if (pickBoundSprites(false, point, cursorModeName, result, grabOffset, excluded))
        return true;
    return blockHitTest || panEnabled;
}

// The last drawn is on top, so it is offered the point first.
bool SpriteContainer::pickBoundSprites(bool above, const float point[2], std::string_view cursorModeName,
                                       PickResult& result, IntPoint& grabOffset, Sprite* excluded)
{
    std::vector<DrawnWithLayer>& list = drawnWithLayerList();
    for (std::size_t i = list.size(); i-- > 0;) {
        if (i >= list.size())
            continue;
        DrawnWithLayer entry = list[i];
        if (entry.target != this || entry.above != above)
            continue;
        KestoPoint own{point[0], point[1]};
        if (entry.own)
            convertPointInPlace(this, own, entry.own);
        const float ownPoint[2] = {own.x, own.y};
        if (entry.sprite->pick(grabOffset, ownPoint, cursorModeName, result, excluded))
            return true;
    }
    return false;
}

} // namespace kesto
