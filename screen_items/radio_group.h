#pragma once

#include "core/shared_ptr.h"
#include "script/action_list.h"
#include "script/context.h"
#include "script/watched.h"

#include <vector>

namespace kesto {

class DocumentLoader;
class Sprite;
class SpriteContainer;
struct EventDestroyingLayerArgListType;
struct XmlElement;

namespace screenItems {

// Member sprites of which at most one is selected; selecting one runs the
// "deactivate" list on the member selected before and the "activate" list on
// the new one. Each member points back at its group. The group lives until
// the container it was made in is destroyed, and then deletes itself.
class RadioGroup {
public:
    RadioGroup(SpriteContainer* layer, SharedPtr<ActionList> activate, SharedPtr<ActionList> deactivate);
    ~RadioGroup();
    RadioGroup(const RadioGroup&) = delete;
    RadioGroup& operator=(const RadioGroup&) = delete;

    // The "radio_group" layer item: builds a group of the sprites its
    // children name (a child that names none is skipped) into the empty slot.
    // With "layer_group" the members take the names of the stack's layers
    // from the bottom up, until "stop_layer" or the top.
    static bool create(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                       void** userData);

    void addMember(Sprite* sprite);
    // Selects the context's sprite, running the lists as new top-level runs:
    // "deactivate" about the old member in the context's container, then
    // "activate" about the context itself. True when the sprite is, or
    // already was, the selected member (no list runs then); false when it
    // is no member.
    bool select(const Context& context);

    std::vector<Watched<Sprite>> members;
    Watched<Sprite> selected;
    SharedPtr<ActionList> activate;
    SharedPtr<ActionList> deactivate;
    SpriteContainer* layer;

private:
    void onLayerDestroyed(const EventDestroyingLayerArgListType& args);

    int layerConnection_ = 0;
};

} // namespace screenItems
} // namespace kesto
