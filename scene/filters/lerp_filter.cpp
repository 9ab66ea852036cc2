#include "scene/filters/lerp_filter.h"

#include "core/bool_attribute.h"
#include "core/float_convert.h"
#include "core/lerp_unsigned.h"
#include "core/xml_element.h"
#include "platform/audio/stream.h"
#include "platform/audio/wave.h"
#include "scene/containers/color_attribute.h"
#include "scene/filters/filter_targets.h"
#include "scene/sprites/emitter_speed.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite.h"
#include "script/context.h"

#include <cmath>

namespace kesto {
namespace {

std::uint8_t readByte(const XmlElement* element, const char* attributeName, std::uint8_t defaultByte)
{
    std::uint32_t value = 0;
    element->readUnsigned(attributeName, value, defaultByte);
    return static_cast<std::uint8_t>(value & 0xFFu);
}

float blend(float from, float to, float t)
{
    return from + t * (to - from);
}

Filter* createLerpFilter(const Context& context, const XmlElement* element)
{
    return new LerpFilter(context, element);
}

} // namespace

LerpFilter::LerpFilter(const Context& context, const XmlElement* element)
    : attribute(element->readText("attribute")), attributeSprite(resolveFilterSprite(element, "attr_sprite", context))
{
    element->readFloat("min", min, 0.0f);
    element->readFloat("max", max, 1.0f);
    color.enabled = element->findAttribute("start_color") != nullptr;
    color.start = readColor(*element, "start_color", context, 0xFFFFFFFF);
    color.end = readColor(*element, "end_color", context, 0xFFFFFFFF);
    scale.enabled = element->readFloat("start_scale", scale.start, 1.0f);
    element->readFloat("end_scale", scale.end, 1.0f);
    angle.enabled = element->readDegrees("start_angle", angle.start, 0.0f);
    element->readDegrees("end_angle", angle.end, 0.0f);
    glow.enabled = element->findAttribute("start_glow") != nullptr;
    glow.start = readColor(*element, "start_glow", context, 0xFFFFFFFF);
    glow.end = readColor(*element, "end_glow", context, 0xFFFFFFFF);
    markEnabled = element->findAttribute("start_mark") != nullptr;
    startMark = resolveFilterSprite(element, "start_mark", context);
    endMark = resolveFilterSprite(element, "end_mark", context);
    bool startPageGiven = element->readUnsigned("start_page", page.start, 0);
    bool endPageGiven = element->readUnsigned("end_page", page.end, 0);
    page.enabled = getBoolAttribute(element, "flipbook", false) || startPageGiven || endPageGiven;
    startVolume = readByte(element, "start_volume", 0);
    endVolume = readByte(element, "end_volume", 255);
    wave = element->readText("wave");
    stream = element->readText("stream");
    emitterEnabled = element->findAttribute("min_emit_speed") != nullptr;
    minEmitSpeedArgument.parse(element->findAttribute("min_emit_speed"));
    maxEmitSpeedArgument.parse(element->findAttribute("max_emit_speed"));
    reverse = getBoolAttribute(element, "reverse", false);
}

bool LerpFilter::position(Sprite* sprite, float& t) const
{
    // A driving sprite that went away, or a range without extent, gives no
    // position: the sprite stays as it is.
    if (attributeSprite.lost() || min == max)
        return false;
    Sprite* source = attributeSprite ? attributeSprite.get() : sprite;
    t = limitToUnit((source->attribute(attribute) - min) / (max - min));
    if (reverse)
        t = 1.0f - t;
    return true;
}

void LerpFilter::preDraw(Sprite* sprite, const AttachedObject*, bool)
{
    float t = 0.0f;
    if (!position(sprite, t))
        return;
    if (color.enabled)
        sprite->color = lerpColor(color.start, color.end, t);
    if (glow.enabled)
        sprite->glowColor = lerpColor(glow.start, glow.end, t);
    if (scale.enabled)
        sprite->scale = blend(scale.start, scale.end, t);
    if (angle.enabled)
        sprite->angle = blend(angle.start, angle.end, t);
    // Marks that never resolved, or went away, give no place.
    if (markEnabled && startMark && endMark) {
        sprite->location.x = blend(startMark->location.x, endMark->location.x, t);
        sprite->location.y = blend(startMark->location.y, endMark->location.y, t);
    }
    // Through the sprite rather than its player: a page shown over a
    // flipbook still loading replaces the mode that waits for it, instead of
    // being overwritten by that mode once the pages arrive.
    if (page.enabled) {
        if (auto* flipbook = dynamic_cast<FlipbookSprite*>(sprite))
            flipbook->showPage(lerpUnsigned(page.start, page.end, t));
    }
    if (!wave.empty() || !stream.empty())
        applyVolume(t);
    if (emitterEnabled)
        driveEmitter(sprite, t);
}

void LerpFilter::applyVolume(float t) const
{
    // The blended level is taken as a byte, as the volume bytes are.
    int level = floatToInt(t * (static_cast<float>(endVolume) - static_cast<float>(startVolume)) + startVolume);
    float volume = static_cast<float>(static_cast<std::uint8_t>(level)) / 255.0f;
    if (!wave.empty())
        setWaveVolume(wave, volume);
    if (!stream.empty())
        setStreamVolume(stream, volume);
}

void LerpFilter::driveEmitter(Sprite* sprite, float t)
{
    // The record is looked up every time, so that an emitter detached since
    // is never reached; the speeds come from the first one found.
    float* speed = nullptr;
    for (const AttachedObject* record : sprite->attached)
        if ((speed = emitterSpeedOf(record)))
            break;
    if (!speed)
        return;
    if (!emitterFound) {
        minEmitSpeed = minEmitSpeedArgument.apply(*speed);
        maxEmitSpeed = maxEmitSpeedArgument.apply(*speed);
        emitterFound = true;
    }
    *speed = blend(minEmitSpeed, maxEmitSpeed, t);
}

void registerLerpFilter()
{
    registerFilter("lerp", createLerpFilter);
}

} // namespace kesto
