#pragma once

#include "scene/filters/filter.h"
#include "script/value_modifier.h"
#include "script/watched.h"

#include <cstdint>
#include <string>

namespace kesto {

// "lerp": blends the sprite's colour, glow, scale, angle, place between two
// marks, flipbook page, a sound's volume and an attached emitter's speed
// between their start and end values, as an attribute moves through a range.
class LerpFilter : public Filter {
public:
    // The start and end of one blended quantity, and whether the element
    // asks for it.
    template <class T>
    struct Range {
        T start{};
        T end{};
        bool enabled = false;
    };

    // Object paths ("attr_sprite", "start_mark", "end_mark") resolve once,
    // in the context.
    LerpFilter(const Context& context, const XmlElement* element);
    void preDraw(Sprite* sprite, const AttachedObject* record, bool drawing) override;

    std::string attribute;
    // Null (never resolved) means the filtered sprite; a sprite destroyed
    // later stops the filter.
    Watched<Sprite> attributeSprite;
    float min = 0.0f;
    float max = 1.0f;
    Range<std::uint32_t> color;
    Range<float> scale;
    Range<float> angle;
    Range<std::uint32_t> glow;
    Watched<Sprite> startMark;
    Watched<Sprite> endMark;
    bool markEnabled = false;
    Range<std::uint32_t> page;
    std::uint8_t startVolume = 0;
    std::uint8_t endVolume = 255;
    std::string wave;
    std::string stream;
    bool emitterEnabled = false;
    // Whether an emitter was found and the speeds were taken from it.
    bool emitterFound = false;
    ValueModifier minEmitSpeedArgument;
    ValueModifier maxEmitSpeedArgument;
    float minEmitSpeed = 0.0f;
    float maxEmitSpeed = 0.0f;
    bool reverse = false;

private:
    // Where the attribute stands in the range, 0 to 1; false when there is
    // nothing to blend by.
    bool position(Sprite* sprite, float& t) const;
    void applyVolume(float t) const;
    void driveEmitter(Sprite* sprite, float t);
};

// Registers "lerp".
void registerLerpFilter();

} // namespace kesto
