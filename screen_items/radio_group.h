#pragma once

#include "core/shared_ptr.h"
#include "script/action_list.h"
#include "script/context.h"
#include "script/watched.h"

#include <vector>

namespace kesto {

class Sprite;
class SpriteContainer;
struct EventDestroyingLayerArgListType;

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
