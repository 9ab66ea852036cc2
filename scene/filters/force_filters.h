#pragma once

#include "scene/filters/filter.h"
#include "script/watched.h"

#include <cstdint>

namespace kesto {

class SpriteContainer;

// "apply_force": moves the sprite like a body under a constant force, in
// container heights per second squared (a positive y pushes up). It starts
// measuring time at its first refresh and stands still while the sprite's
// clock is paused.
class ApplyForceFilter : public Filter {
public:
    explicit ApplyForceFilter(const XmlElement* element);
    void refresh(Sprite* sprite, const AttachedObject* record) override;

    float forceX = 0.0f;
    float forceY = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    // Milliseconds of the sprite's clock at the last refresh; 0 before the first.
    std::uint32_t lastTime = 0;
};

// "dynamic_page": turns a flipbook sprite toward the page that matches the
// horizontal force of a layer's particle field where the sprite stands; the
// middle page means no force.
class DynamicPageFilter : public Filter {
public:
    // "field_layer" resolves once in the context (empty: the context's layer).
    DynamicPageFilter(const Context& context, const XmlElement* element);
    void refresh(Sprite* sprite, const AttachedObject* record) override;

    bool followField = true;
    // Forgotten when destroyed.
    Watched<SpriteContainer> layer;
    float maxForce = 1.0f;
    float noise = 0.0f;
};

// Registers "apply_force" and "dynamic_page", in that order.
void registerForceFilters();

} // namespace kesto
