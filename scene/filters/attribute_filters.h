#pragma once

#include "scene/filters/filter.h"
#include "script/watched.h"

#include <string>

namespace kesto {

class Pointer;
class SpriteContainer;

// "track_to_attribute": writes where a pointer or a sprite stands within a
// rectangle (a bounds sprite's, else the whole space container's) as two
// named attributes of the filtered sprite, each from 0 to 1.
class TrackToAttributeFilter : public Filter {
public:
    // The pointer, sprites and attribute names resolve once in the context.
    TrackToAttributeFilter(const Context& context, const XmlElement* element);
    void refresh(Sprite* sprite, const AttachedObject* record) override;

    Pointer* targetPointer = nullptr;
    Watched<Sprite> targetSprite;
    Watched<SpriteContainer> targetContainer;
    Watched<Sprite> boundsSprite;
    Watched<SpriteContainer> boundsContainer;
    std::string xName;
    bool xFlip = false;
    std::string yName;
    bool yFlip = false;
};

// "proximity_attribute": writes how near a pointer or a sprite is to the
// filtered sprite as a named attribute, from `min` at the near distance to
// `max` at the far one; distances are fractions of the display width.
class ProximityAttributeFilter : public Filter {
public:
    ProximityAttributeFilter(const Context& context, const XmlElement* element);
    void refresh(Sprite* sprite, const AttachedObject* record) override;

    std::string attribute;
    Watched<Sprite> proximitySprite;
    Watched<SpriteContainer> proximityContainer;
    Pointer* pointer = nullptr;
    float min = 0.0f;
    float max = 1.0f;
    float minDist = 0.0f;
    float maxDist = 0.2f;
};

// Registers "track_to_attribute" and "proximity_attribute", in that order.
void registerAttributeFilters();

} // namespace kesto
