/*
 * Holds the behaviour that sprite kinds share: building from an element, copying for clones,
 * saving and restoring state, and the setters that scripts use. A change of the enabled state is
 * stored first, then announced through stateChanged, then followed by a refresh of the pointers
 * over the sprite. Attribute writes take effect at once, while their event waits in the deferred
 * call queue. The virtual methods defined here are mostly neutral defaults for kinds that lack the
 * feature.
 */
#include "scene/sprites/sprite.h"

#include "core/deferred_call_queue.h"
#include "core/event.h"
#include "core/float_convert.h"
#include "core/number_parse.h"
#include "core/xml_element.h"
#include "scene/containers/color_attribute.h"
#include "scene/input/pointer.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite_attribute_parsers.h"
#include "script/angle_attribute.h"
#include "script/context.h"
#include "script/scene_events.h"
#include "script/scene_queries.h"
#include "script/value_modifier.h"
#include "script/watched.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace kesto {
namespace {

// The action engine reaches the tickets and the name of a sprite through
// these answers, given when the first sprite is made: before that no sprite
// can be asked about.
void answerSpriteQueries()
{
    static const bool answered = [] {
        SceneQueries& queries = sceneQueries();
        queries.spriteTickets = [](Sprite* sprite) -> StepTickets& { return *sprite; };
        queries.spriteName = [](const Sprite* sprite) -> const std::string& { return sprite->name; };
        return true;
    }();
    (void)answered;
}

// An attribute update waiting for the next tick. The sprite is watched: an
// update of a sprite destroyed meanwhile reaches no listener, not even one of
// a new sprite that took over its address.
struct PendingAttributeUpdate {
    Watched<Sprite> sprite;
    std::string name;
};

void postAttributeUpdate(Sprite* sprite, const std::string& attributeName)
{
    DeferredCallQueue& queue = DeferredCallQueue::instance();
    void* at = queue.allocate(sizeof(PendingAttributeUpdate), alignof(PendingAttributeUpdate));
    // The queue hands out raw storage, so the update is constructed in place and the second
    // function given to push has to run its destructor, which releases the name and the watch.
    // Only the name travels, not the value: after two writes before the tick, a listener that
    // reads the attribute sees the later value.
    auto* update = new (at) PendingAttributeUpdate{sprite, attributeName};
    queue.push({update,
                [](void* object) {
                    auto* pending = static_cast<PendingAttributeUpdate*>(object);
                    if (Sprite* written = pending->sprite.get())
                        fireEvent<EventSpriteAttributeUpdatedArgListType>(written, pending->name);
                },
                [](void* object) { static_cast<PendingAttributeUpdate*>(object)->~PendingAttributeUpdate(); }});
}

} // namespace

Sprite::Sprite(SpriteContainer* container, const XmlElement* element, Clock* spriteClock) : clock(spriteClock)
{
    answerSpriteQueries();
    // Both parsers take null for a missing attribute, so these modes are set even without an
    // element; the remaining fields then keep their declared defaults.
    clickMode = parseClickMode(element ? element->findAttribute("click_mode") : nullptr);
    filterClickMask = parseMaskFilter(element ? element->findAttribute("filter_click_mask") : nullptr);
    if (!element)
        return;
    color = readColor(*element, "color", Context{container}, 0xFFFFFFFF);
    if (const char* hide = element->findAttribute("hide"))
        visible = parseInt32(hide) == 0;
    ValueModifier angleModifier;
    readAngle(*element, angleModifier);
    angle = angleModifier.apply(0.0f);
    blendMode = parseBlendMode(element);
    element->readFloat("scale", baseScale, 1.0f);
    element->readFloat("aspect", baseAspect, 1.0f);
}

// Name, location, colour, action set and attached records are not copied, so a caller such as
// attachCopy places the clone itself. The hit target falls back to the clone rather than pointing
// at the source. Attributes go straight into the map, which posts no update events.
Sprite::Sprite(const Sprite& source, Clock* spriteClock)
    : blendMode(source.blendMode), clickMode(source.clickMode), filterClickMask(source.filterClickMask),
      clock(spriteClock), maskRect(source.maskRect), bounds(source.bounds), hitMasks(source.hitMasks),
      currentMask(source.currentMask), baseScale(source.baseScale), baseAspect(source.baseAspect),
      attributes(source.attributes)
{
    answerSpriteQueries();
}

Sprite::~Sprite()
{
    // Comes first, while the records and common fields are still intact. The derived part is
    // already destroyed, so virtual calls from a listener reach the versions of this class, and
    // the pure virtual ones must not be called.
    fireEvent<EventDestroyingSpriteArgListType>(this);
    // A hook may detach other records, so walk a copy and run only the hooks
    // of records that are still attached.
    std::vector<AttachedObject*> records = attached;
    for (AttachedObject* record : records)
        detach(record);
}

void Sprite::saveState(SpriteState& state) const
{
    state.flagMap["visible"] = visible;
    state.flagMap["enabled"] = enabled;
    state.floatMap["scale"] = scale;
    state.floatMap["aspect"] = aspect;
    state.floatMap["angle"] = angle;
    state.floatMap["loc_x"] = location.x;
    state.floatMap["loc_y"] = location.y;
    // Only the alpha byte is saved, not the red, green and blue: the colour 0x80FF0000 stores 128.
    state.intMap["alpha"] = static_cast<int>(color >> 24);
    for (const auto& [attributeName, value] : attributes)
        state.attributeMap[attributeName] = value;
}

void Sprite::restoreState(const SpriteState& state)
{
    // A flag missing from the state falls back to the current value, as do the scale, aspect,
    // angle and location below.
    setVisible(SpriteState::lookup(state.flagMap, "visible", visible));
    bool restoredEnabled = SpriteState::lookup(state.flagMap, "enabled", enabled);
    if (restoredEnabled != enabled) {
        enabled = restoredEnabled;
        stateChanged();
        refreshPointersOverSprite(this);
    }
    scale = SpriteState::lookup(state.floatMap, "scale", scale);
    aspect = SpriteState::lookup(state.floatMap, "aspect", aspect);
    angle = SpriteState::lookup(state.floatMap, "angle", angle);
    location.y = SpriteState::lookup(state.floatMap, "loc_y", location.y);
    location.x = SpriteState::lookup(state.floatMap, "loc_x", location.x);
    auto alpha = static_cast<std::uint32_t>(SpriteState::lookup(state.intMap, "alpha", 0));
    color = (color & 0x00FFFFFF) | (alpha << 24);
    // Going through setAttribute posts an update event for each saved attribute, even an unchanged
    // one. Attributes that the state does not name stay as they are.
    for (const auto& [attributeName, value] : state.attributeMap)
        setAttribute(attributeName, value);
}

bool Sprite::covers(const ContainerView&) const
{
    return false;
}

bool Sprite::setSourceRect(const IntRect&)
{
    return false;
}

bool Sprite::getSourceRect(IntRect&) const
{
    return false;
}

void Sprite::gainKeyboardFocus(bool) {}

void Sprite::loseKeyboardFocus() {}

void Sprite::keyTyped(int) {}

FlipbookPlayer* Sprite::flipbookPlayer()
{
    return nullptr;
}

IntRect& Sprite::getScreenBounds(IntRect& out) const
{
    // Adding in double keeps large coordinates exact that a float sum would round, since a float
    // holds whole numbers exactly only up to 2^24.
    out.left = floatToInt(static_cast<double>(bounds.left) + location.x);
    out.right = floatToInt(static_cast<double>(bounds.right) + location.x);
    out.top = floatToInt(static_cast<double>(bounds.top) + location.y);
    out.bottom = floatToInt(static_cast<double>(bounds.bottom) + location.y);
    return out;
}

IntRect& Sprite::getBounds(IntRect& out) const
{
    out = bounds;
    return out;
}

void Sprite::stateChanged() {}

void Sprite::update() {}

void Sprite::setVisible(bool value)
{
    visible = value;
    if (!value)
        drawnTransform = DrawnTransform{};
}

void Sprite::setEnabled(bool value)
{
    // Leaving early on an equal value keeps stateChanged and the pointer refresh tied to real
    // changes.
    if (value == enabled)
        return;
    enabled = value;
    stateChanged();
    refreshPointersOverSprite(this);
}

void Sprite::setActionSet(SharedPtr<ActionSet> set)
{
    actionSet = std::move(set);
    refreshPointersOverSprite(this);
}

float Sprite::attribute(const std::string& attributeName)
{
    // The insertion posts no update event, but the new entry is saved by saveState and copied to
    // clones from then on.
    return attributes[attributeName];
}

void Sprite::setAttribute(const std::string& attributeName, float value)
{
    attributes[attributeName] = value;
    postAttributeUpdate(this, attributeName);
}

void Sprite::modifyAttribute(const std::string& attributeName, const ValueModifier& modifier, bool asInteger)
{
    // Uses find so that a missing name counts as 0 without being inserted before the modifier has
    // run.
    auto entry = attributes.find(attributeName);
    float value = modifier.apply(entry != attributes.end() ? entry->second : 0.0f);
    if (asInteger)
        value = std::trunc(value);
    setAttribute(attributeName, value);
}

} // namespace kesto
