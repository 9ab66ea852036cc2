/*
 * Shows a private clone of another sprite and passes drawing, bounds, updates and pointer state on
 * to it. setMarked makes the clone and starts listening for the marked sprite's destruction. The
 * marker owns the clone through hitTarget and deletes it on a change of mark or in its destructor.
 * Drawing copies the marker's placement onto the clone first.
 */
#include "scene/sprites/marker_sprite.h"

#include "core/event.h"
#include "scene/input/pointer.h"
#include "scene/sprites/sprite_kind_registry.h"
#include "script/scene_events.h"

namespace kesto {
namespace {

int markerKindId = 0;

Sprite* createMarkerSprite(SpriteContainer* container, const std::string&, const XmlElement* element, Clock* clock)
{
    return new MarkerSprite(container, element, clock);
}

} // namespace

MarkerSprite::MarkerSprite(SpriteContainer* container, const XmlElement* element, Clock* clock)
    : Sprite(container, element, clock)
{
    hitTarget = nullptr;
    if (element)
        readPoint(element, location);
}

MarkerSprite::MarkerSprite(const MarkerSprite& source, Clock* clock) : Sprite(source, clock)
{
    // Two markers holding one clone would both delete it.
    hitTarget = nullptr;
}

MarkerSprite::~MarkerSprite()
{
    // Disconnects the listener, which would otherwise call into a destroyed marker.
    forgetMarked();
    delete markerClone();
}

int MarkerSprite::registeredKindId()
{
    return markerKindId;
}

int MarkerSprite::kindId() const
{
    return markerKindId;
}

Sprite* MarkerSprite::clone(Clock* clock) const
{
    return new MarkerSprite(*this, clock);
}

void MarkerSprite::setMarked(Sprite* sprite)
{
    // A marker is replaced by the sprite it shows, so passing this marker itself changes nothing.
    if (auto* other = dynamic_cast<MarkerSprite*>(sprite))
        sprite = other->marked;
    if (sprite == marked)
        return;
    forgetMarked();
    delete markerClone();
    // Cleared before the early return, so that it never keeps pointing at the deleted clone.
    hitTarget = nullptr;
    if (!sprite)
        return;
    marked = sprite;
    Event<EventDestroyingSpriteArgListType>::connect(this, &MarkerSprite::onSpriteDestroyed, destroyedConnection_);
    Sprite* shown = sprite->clone(clock);
    shown->scale = 1.0f;
    shown->angle = 0.0f;
    shown->location = KestoPoint{};
    hitTarget = shown;
}

// Can be called repeatedly: a connection id of 0 means there is nothing to disconnect.
void MarkerSprite::forgetMarked()
{
    marked = nullptr;
    if (destroyedConnection_ != 0)
        Event<EventDestroyingSpriteArgListType>::disconnect(destroyedConnection_);
    destroyedConnection_ = 0;
}

// The clone stays: it is the marker's own, and only the marked sprite went.
void MarkerSprite::onSpriteDestroyed(const EventDestroyingSpriteArgListType& args)
{
    if (args.sprite == marked)
        forgetMarked();
}

// Needs a clone; getDrawData checks for one first.
void MarkerSprite::placeClone()
{
    Sprite* shown = markerClone();
    shown->scale = scale;
    shown->angle = angle;
    shown->location = location;
}

int MarkerSprite::getDrawData(SpriteDrawData& data, float anchorOffset[2])
{
    Sprite* shown = markerClone();
    if (!shown)
        return 1;
    placeClone();
    int result = shown->getDrawData(data, anchorOffset);
    if (result != 0)
        drawnTransform = shown->drawnTransform;
    return result;
}

IntRect& MarkerSprite::getScreenBounds(IntRect& out) const
{
    if (Sprite* shown = markerClone())
        return shown->getScreenBounds(out);
    return Sprite::getScreenBounds(out);
}

IntRect& MarkerSprite::getBounds(IntRect& out) const
{
    if (Sprite* shown = markerClone())
        return shown->getBounds(out);
    return Sprite::getBounds(out);
}

void MarkerSprite::stateChanged()
{
    Sprite* shown = markerClone();
    if (!shown)
        return;
    if (shown->enabled != enabled) {
        shown->enabled = enabled;
        shown->stateChanged();
        refreshPointersOverSprite(shown);
    }
    shown->selected = selected;
    // Presses end before hovers do, and hovers start before presses. With 2 presses on the clone
    // and 0 on the marker, pressEnd runs until the clone's count is 0; each loop relies on its
    // call moving that count.
    while (shown->pressCount > pressCount)
        shown->pressEnd();
    while (shown->hoverCount > hoverCount)
        shown->hoverLeave();
    while (shown->hoverCount < hoverCount)
        shown->hoverEnter();
    while (shown->pressCount < pressCount)
        shown->pressStart(IntPoint{}, nullptr);
}

void MarkerSprite::update()
{
    if (Sprite* shown = markerClone())
        shown->update();
}

void registerMarkerSprite()
{
    markerKindId = registerSpriteKind("marker", createMarkerSprite);
}

} // namespace kesto
