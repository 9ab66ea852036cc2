// The layer stack's part of every frame: the update pass of the tick, the
// draw pass of the paint with its opaque cover, and the pick of a point.

#include "core/app_lifetime.h"
#include "core/color.h"
#include "core/float_convert.h"
#include "core/view_layout.h"
#include "scene/containers/current_view.h"
#include "scene/containers/game_data.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_drawing.h"

#include <algorithm>
#include <cstdint>

namespace kesto {
namespace {

using LayerStack::ContainerList;

// A container that is loading, hidden or without extent draws no fills and
// clears no cover state, so it cannot be the cover: the state would then
// suppress everything drawn after it in the paint.
bool canCover(SpriteContainer* container)
{
    return !container->isLoading() && container->shown && container->width != 0 && container->height != 0;
}

// The cover a container offers: itself (its foreground, or its background
// under an opaque tint, hides everything below) or its topmost opaque sprite.
bool findCoverIn(SpriteContainer* container, SpriteContainer*& coverContainer)
{
    if (alphaOf(container->tint) != 255)
        return false;
    RenderStateCache& cache = renderStateCache();
    bool coversItself = alphaOf(container->foregroundColor) == 255;
    if (!coversItself) {
        if (Sprite* sprite = container->findOpaqueCover()) {
            cache.coverPending = false;
            cache.coverSprite = sprite;
            return true;
        }
        coversItself = alphaOf(container->backgroundColor) == 255;
    }
    if (!coversItself || !canCover(container))
        return false;
    cache.coverPending = true;
    cache.coverSprite = nullptr;
    coverContainer = container;
    return true;
}

// Sets the cover state of the drawing helpers; the cover container, when
// the cover is a whole container.
SpriteContainer* findCover()
{
    RenderStateCache& cache = renderStateCache();
    cache.coverPending = false;
    cache.coverSprite = nullptr;
    const LayerStack::State& lists = LayerStack::state();
    SpriteContainer* coverContainer = nullptr;
    if (lists.topmostLayer && findCoverIn(lists.topmostLayer, coverContainer))
        return coverContainer;
    for (auto at = lists.stack.rbegin(); at != lists.stack.rend(); ++at)
        if (findCoverIn(*at, coverContainer))
            return coverContainer;
    return nullptr;
}

// Nothing covers the display: a black backdrop under everything.
void drawBackdrop()
{
    ContainerView backdrop;
    backdrop.width = 100.0f;
    backdrop.height = 100.0f;
    backdrop.centerX = 50.0f;
    backdrop.centerY = 50.0f;
    App::setCurrentView(backdrop, 100, 100);
    fillRect(IntRect{-1, 101, -1, 101}, 0xFF000000);
}

bool pickIn(SpriteContainer* container, KestoPoint point, std::string_view cursorModeName, PickResult& result,
            IntPoint& grabOffset, Sprite* excluded)
{
    KestoPoint local = container->fromScreen(point);
    const float at[2] = {local.x, local.y};
    return container->pick(at, cursorModeName, result, grabOffset, excluded);
}

} // namespace

void LayerStack::updateAll()
{
    State& lists = state();
    for (std::size_t i = 0; i < lists.preloadList.size(); ++i)
        lists.preloadList[i]->loadStep();
    if (lists.topmostLayer)
        lists.topmostLayer->update();
    // A container's update may change the stack: the pass walks a copy, and
    // skips the containers that left the stack or were destroyed on the way;
    // those added wait for the next tick.
    ContainerList copy = lists.stack;
    lists.updatePassRunning = true;
    for (SpriteContainer* container : copy) {
        const auto& destroyed = lists.destroyedDuringUpdate;
        if (contains(container) && std::find(destroyed.begin(), destroyed.end(), container) == destroyed.end())
            container->update();
    }
    lists.updatePassRunning = false;
    lists.destroyedDuringUpdate.clear();
    if (Layer* loadingScreen = gameDataLoadingScreen())
        loadingScreen->update();
    lists.updatingContainer = nullptr;
}

void LayerStack::drawAll()
{
    State& lists = state();
    SpriteContainer* cover = findCover();
    if (!cover && !renderStateCache().coverSprite)
        drawBackdrop();
    bool anyDrawn = false;
    bool allDrawn = true;
    // Drawing changes no list: stack changes arrive as posted events.
    for (std::size_t i = 0; i < lists.stack.size(); ++i) {
        SpriteContainer* container = lists.stack[i];
        if (container->draw(cover))
            anyDrawn = true;
        else
            allDrawn = false;
        if (container == cover)
            cover = nullptr;
    }
    if (lists.topmostLayer) {
        bool drawn = lists.topmostLayer->draw(cover);
        anyDrawn = drawn;
        allDrawn = drawn;
    }
    Layer* loadingScreen = gameDataLoadingScreen();
    if (loadingScreen && !App::isExiting()) {
        if (anyDrawn && allDrawn) {
            loadingScreen->setShown(false);
        } else {
            loadingScreen->setShown(true);
            loadingScreen->draw(nullptr);
        }
    }
    lists.displayCapture = DisplayCaptureRequest{};
}

SpriteContainer* LayerStack::pickAt(KestoPoint point, std::string_view cursorModeName, PickResult& result,
                                    IntPoint& grabOffset, Sprite* excluded)
{
    const LetterboxRect& box = App::letterbox();
    if (point.x < 0.0f || point.y < 0.0f || floatToInt(point.x) >= box.right - box.left ||
        floatToInt(point.y) >= box.bottom - box.top)
        return nullptr;
    State& lists = state();
    if (lists.topmostLayer) {
        pickIn(lists.topmostLayer, point, cursorModeName, result, grabOffset, excluded);
        return lists.topmostLayer;
    }
    for (std::size_t i = lists.stack.size(); i-- > 0;) {
        if (i >= lists.stack.size())
            continue;
        SpriteContainer* container = lists.stack[i];
        if (pickIn(container, point, cursorModeName, result, grabOffset, excluded))
            return container;
    }
    return nullptr;
}

} // namespace kesto
