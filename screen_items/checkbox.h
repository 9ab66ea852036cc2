#pragma once

#include "script/watched.h"

namespace kesto {

class DocumentLoader;
class Sprite;
class SpriteContainer;
struct XmlElement;
struct EventDestroyingLayerArgListType;
struct EventToggleCheckboxArgListType;
struct EventUpdateCheckboxArgListType;

namespace screenItems {

// Shows one of two sprites for the state of named bool values (a mask of
// checkbox value ids) and flips those values when toggled: by a script, or
// when the pointer lets go of either sprite (which it cannot move). It lives until
// one of the containers it was made in or shows a sprite of is destroyed,
// and then deletes itself.
class Checkbox {
public:
    // Each sprite comes with the container it was found in; either may be
    // null, and the checkbox works with the other alone.
    Checkbox(SpriteContainer* layer, SpriteContainer* setLayer, Sprite* setSprite, SpriteContainer* clearedLayer,
             Sprite* clearedSprite, unsigned values);
    ~Checkbox();
    Checkbox(const Checkbox&) = delete;
    Checkbox& operator=(const Checkbox&) = delete;

    // The "checkbox" layer item: builds a checkbox into the empty slot; an
    // element without "value" builds nothing.
    static bool create(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                       void** userData);

    // Shows the sprite of the first bound value's state.
    void refresh();
    // Every bound value becomes the opposite of what the sprites show. The
    // sprites change only when the value's owner announces the change.
    void toggle();
    // Set when the set sprite shows, or the cleared one is hidden.
    bool isSet() const;

    SpriteContainer* layer;
    SpriteContainer* setLayer;
    Watched<Sprite> setSprite;
    SpriteContainer* clearedLayer;
    Watched<Sprite> clearedSprite;
    unsigned values;

private:
    void onUpdate(const EventUpdateCheckboxArgListType& args);
    void onToggle(const EventToggleCheckboxArgListType& args);
    void onLayerDestroyed(const EventDestroyingLayerArgListType& args);

    int updateConnection_ = 0;
    int toggleConnection_ = 0;
    int layerConnection_ = 0;
};

} // namespace screenItems
} // namespace kesto
