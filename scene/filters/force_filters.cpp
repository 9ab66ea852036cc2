/*
 * Drives sprites by forces, once per refresh. One filter gathers a velocity from a constant force
 * and the time passed on the sprite's clock, then moves the sprite by it. The other samples a
 * layer's particle field at the sprite's place and picks a flipbook page from the horizontal part.
 * Both rely on the layer stack's updating container for the space the sprite stands in.
 */
#include "scene/filters/force_filters.h"

#include "core/bool_attribute.h"
#include "core/clock.h"
#include "core/float_convert.h"
#include "core/random_stream.h"
#include "core/xml_element.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/particle_field_hooks.h"
#include "scene/containers/point_conversion.h"
#include "scene/containers/sprite_container.h"
#include "scene/script/layer_ref.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite.h"

#include <algorithm>

namespace kesto {
namespace {

Filter* createApplyForceFilter(const Context&, const XmlElement* element)
{
    return new ApplyForceFilter(element);
}

Filter* createDynamicPageFilter(const Context& context, const XmlElement* element)
{
    return new DynamicPageFilter(context, element);
}

} // namespace

ApplyForceFilter::ApplyForceFilter(const XmlElement* element)
{
    element->readFloat("x", forceX, 0.0f);
    element->readFloat("y", forceY, 0.0f);
}

void ApplyForceFilter::refresh(Sprite* sprite, const AttachedObject*)
{
    Clock* clock = sprite->clock;
    if (!clock || clock->isPaused())
        return;
    std::uint32_t now = clock->now();
    // The first refresh only notes the time. Without this, the whole clock reading would count as
    // elapsed time and throw the sprite away.
    if (lastTime == 0) {
        lastTime = now;
        return;
    }
    // The unsigned difference stays right even when the millisecond counter wraps around.
    float seconds = static_cast<float>(now - lastTime) * 0.001f;
    const SpriteContainer* container = LayerStack::state().updatingContainer;
    float height = container ? static_cast<float>(container->height) : 0.0f;
    // Force 0.5 in a container 1000 high over 20 ms adds 0.5 * 1000 * 0.02 = 10. Both axes use the
    // height, so equal forces push equally; without a container the velocity stays as it was.
    velocityX += forceX * height * seconds;
    // Subtracted because y grows downwards while a positive force pushes up.
    velocityY -= forceY * height * seconds;
    sprite->location.x += velocityX;
    sprite->location.y += velocityY;
    lastTime = now;
}

DynamicPageFilter::DynamicPageFilter(const Context& context, const XmlElement* element)
    : followField(getBoolAttribute(element, "follow_field", true)),
      layer(LayerRef(element->readText("field_layer")).resolve(context))
{
    element->readFloat("max_force", maxForce, 1.0f);
    element->readFloat("noise", noise, 0.0f);
}

void DynamicPageFilter::refresh(Sprite* sprite, const AttachedObject*)
{
    auto* flipbook = dynamic_cast<FlipbookSprite*>(sprite);
    // The layer's size is checked here because it divides the place below.
    if (!followField || !flipbook || !layer || layer->width == 0 || layer->height == 0)
        return;
    ParticleField* field = layer->particleField();
    std::uint32_t frames = flipbook->player.frameCount;
    if (!field || frames == 0)
        return;
    KestoPoint place = convertPoint(LayerStack::state().updatingContainer, sprite->location, layer);
    // The field is sampled at fractions of the layer's size: x 200 in a layer 800 wide becomes
    // 0.25.
    KestoPoint force = particleFieldHooks().sample(field, KestoPoint{place.x / static_cast<float>(layer->width),
                                                place.y / static_cast<float>(layer->height)});
    // Noise 0 makes this term 0, yet a number is still taken from the shared stream.
    float n = RandomStream::get("")->nextFloat() * 2.0f * noise - noise;
    float f = (n + force.x) / maxForce;
    // The integer division sets the middle page: 9 frames give 4, so f of -1, 0 and 1 lead to
    // pages 0, 4 and 8. With 10 frames, f of 1 gives 10, which the clamp lowers to 9.
    auto half = static_cast<float>(frames / 2);
    // Limited before the cast, so that a huge frame count can't turn into a negative page.
    int lastPage = static_cast<int>(std::min<std::uint32_t>(frames - 1, INT32_MAX));
    int page = std::clamp(floatToInt(f * half + half), 0, lastPage);
    flipbook->player.playToPage(static_cast<std::uint32_t>(page), easeLinear, false, kPlayModePingpong);
}

void registerForceFilters()
{
    registerFilter("apply_force", createApplyForceFilter);
    registerFilter("dynamic_page", createDynamicPageFilter);
}

} // namespace kesto
