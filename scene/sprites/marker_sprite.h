#pragma once

#include "scene/sprites/sprite.h"

namespace kesto {

struct EventDestroyingSpriteArgListType;

// "marker": shows a private clone of another sprite, placed, scaled and
// turned by the marker, and mirrors its own pointer state onto the clone.
// The marker is hit-tested through the clone and is never hit while it shows
// nothing.
class MarkerSprite : public Sprite {
public:
    // At "x", "y", showing nothing.
    MarkerSprite(SpriteContainer* container, const XmlElement* element, Clock* clock);
    // A clone also shows nothing.
    MarkerSprite(const MarkerSprite& source, Clock* clock);
    ~MarkerSprite() override;

    // The id the kind's registration returned; 0 before.
    static int registeredKindId();

    bool isLoading() override { return false; }
    void releaseRequests() override {}
    int kindId() const override;
    Sprite* clone(Clock* clock) const override;
    // Through the clone placed at the marker; nothing without one.
    int getDrawData(SpriteDrawData& data, float anchorOffset[2]) override;
    // The clone's, as placed at its last drawing, when there is one.
    IntRect& getScreenBounds(IntRect& out) const override;
    IntRect& getBounds(IntRect& out) const override;
    void updateBounds() override {}
    // Brings the clone's enabled, selected, hover and press state to the marker's.
    void stateChanged() override;
    void update() override;

    // Shows a clone of the sprite (a marker stands for the sprite it shows);
    // null shows nothing. Marking the sprite already marked keeps the clone.
    void setMarked(Sprite* sprite);

    // The sprite shown; only compared and passed on, and forgotten when it is
    // destroyed.
    Sprite* marked = nullptr;

private:
    Sprite* markerClone() const { return hitTarget; }
    void placeClone();
    void onSpriteDestroyed(const EventDestroyingSpriteArgListType& args);
    void forgetMarked();

    // The listener that forgets the marked sprite; 0 while none is marked.
    int destroyedConnection_ = 0;
};

// Registers the kind "marker".
void registerMarkerSprite();

} // namespace kesto
