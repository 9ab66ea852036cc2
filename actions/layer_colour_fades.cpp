/*
 * Fades one colour field of a sprite container from its present value to a fixed one, as a
 * scripted action. The first run takes a pooled state, notes the clock, start time and start
 * colour, and suspends. Later runs blend by elapsed time until progress reaches 1, then write the
 * target colour and give the state back. The three classes at the end differ only in the field and
 * default colour they pass.
 */
#include "actions/animation_actions.h"
#include "actions/timed_action.h"
#include "core/clock.h"
#include "core/lerp_unsigned.h"
#include "core/xml_element.h"
#include "scene/containers/color_attribute.h"
#include "scene/containers/sprite_container.h"
#include "script/record_pool.h"
#include "script/watched.h"

namespace kesto::actions {
namespace {

struct LayerFadeState {
    explicit LayerFadeState(SpriteContainer* faded) : container(faded) {}
    // A layer destroyed under the fade stops its run; the watch keeps a
    // last run from writing to it meanwhile.
    Watched<SpriteContainer> container;
    std::uint32_t startTime = 0;
    std::uint32_t startColor = 0;
    Clock* clock = nullptr;
};

RecordPool<LayerFadeState>& layerFadeStatePool()
{
    static RecordPool<LayerFadeState> pool;
    return pool;
}

} // namespace

LayerColourFade::LayerColourFade(const XmlElement* element, std::uint32_t SpriteContainer::*colour,
                                 std::uint32_t defaultColor)
    : colour(colour), color(readColor(*element, "color", Context{}, defaultColor)),
      inverseDuration(readInverseDuration(*element, infiniteInverse())), easing(readTimedEasing(*element)),
      layer(element->readText("layer")), clock(element->readText("clock")),
      hasClock(element->findAttribute("clock") != nullptr)
{
}

// The pool is shared by the three fade kinds, so this counts their running fades together.
std::size_t LayerColourFade::stateCount()
{
    return layerFadeStatePool().takenCount();
}

int LayerColourFade::run(Context* context, void** slot)
{
    auto* state = static_cast<LayerFadeState*>(*slot);
    if (!state) {
        SpriteContainer* faded = layer.resolve(*context);
        if (!faded)
            return kActionDone;
        state = layerFadeStatePool().take(faded);
        // A written clock attribute wins over the layer's own clock; the lookup also serves a
        // layer that has none.
        state->clock = hasClock || !faded->clock ? Clock::get(clock.evaluate(*context)) : faded->clock;
        state->startTime = state->clock->now();
        state->startColor = faded->*colour;
        *slot = state;
        // No colour is written yet, so even a fade without duration needs a second run to finish.
        return kActionSuspend;
    }
    SpriteContainer* faded = state->container;
    float t = timedProgress(easing, state->clock->now() - state->startTime, inverseDuration);
    if (faded && t < 1.0f) {
        // Blends from the stored start colour, not the current one, so rounding does not add up
        // from run to run.
        faded->*colour = lerpColor(state->startColor, color, t);
        return kActionSuspend;
    }
    if (faded)
        faded->*colour = color;
    layerFadeStatePool().give(state);
    *slot = nullptr;
    return kActionDone;
}

// The layer keeps the colour of the last run; neither the start nor the target colour is put back.
void LayerColourFade::cancel(Context*, void** slot)
{
    layerFadeStatePool().give(static_cast<LayerFadeState*>(*slot));
    *slot = nullptr;
}

// Without a state, before the first run or after the end, the answer is false even for the named
// layer.
bool LayerColourFade::refersTo(Context*, void** slot, SpriteContainer* container)
{
    auto* state = static_cast<LayerFadeState*>(*slot);
    return state && state->container == container;
}

FadeLayerForeground::FadeLayerForeground(const XmlElement* element)
    : LayerColourFade(element, &SpriteContainer::foregroundColor, 0xFF000000u)
{
}

FadeLayerColor::FadeLayerColor(const XmlElement* element)
    : LayerColourFade(element, &SpriteContainer::tint, 0xFFFFFFFFu)
{
}

FadeLayerBackground::FadeLayerBackground(const XmlElement* element)
    : LayerColourFade(element, &SpriteContainer::backgroundColor, 0xFF000000u)
{
}

} // namespace kesto::actions
