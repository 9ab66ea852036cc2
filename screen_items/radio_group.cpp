#include "screen_items/radio_group.h"

#include "core/event.h"
#include "scene/sprites/sprite.h"
#include "script/action_runs.h"
#include "script/scene_events.h"

#include <algorithm>
#include <utility>

namespace kesto::screenItems {

RadioGroup::RadioGroup(SpriteContainer* layer, SharedPtr<ActionList> activate, SharedPtr<ActionList> deactivate)
    : activate(std::move(activate)), deactivate(std::move(deactivate)), layer(layer)
{
    Event<EventDestroyingLayerArgListType>::connect(this, &RadioGroup::onLayerDestroyed, layerConnection_);
}

RadioGroup::~RadioGroup()
{
    Event<EventDestroyingLayerArgListType>::disconnect(layerConnection_);
    for (Sprite* member : members)
        if (member && member->radioGroup == this)
            member->radioGroup = nullptr;
}

void RadioGroup::addMember(Sprite* sprite)
{
    sprite->radioGroup = this;
    members.emplace_back(sprite);
}

bool RadioGroup::select(const Context& context)
{
    Sprite* sprite = context.sprite;
    if (!sprite)
        return false;
    if (sprite == selected.get())
        return true;
    if (std::none_of(members.begin(), members.end(), [sprite](Sprite* member) { return member == sprite; }))
        return false;
    if (Sprite* old = selected.get()) {
        if (deactivate)
            runActionList(Context{context.container, old}, nullptr, nullptr, deactivate, nullptr);
        // The list may have destroyed the old member.
        if (selected)
            selected->selected = false;
    }
    selected = sprite;
    sprite->selected = true;
    if (activate)
        runActionList(context, nullptr, nullptr, activate, nullptr);
    return true;
}

void RadioGroup::onLayerDestroyed(const EventDestroyingLayerArgListType& args)
{
    if (args.container == layer)
        delete this;
}

} // namespace kesto::screenItems
