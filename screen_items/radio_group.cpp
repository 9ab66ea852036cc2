/*
 * Builds a group of sprites from a layer element, then keeps one of them selected on request.
 * create resolves the action lists, makes the group and fills it child by child, running a list on
 * each member found as it goes; select later moves the selection. Each run can destroy sprites or
 * the loading layer, so watched pointers are tested again after a run before they are used. The
 * group listens for the destruction of its layer and deletes itself then, which also clears the
 * members' back pointers.
 */
#include "screen_items/radio_group.h"

#include "core/event.h"
#include "core/xml_element.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/sprite.h"
#include "script/action_runs.h"
#include "script/scene_events.h"

#include <algorithm>
#include <utility>

namespace kesto::screenItems {
namespace {

// The list the attribute names in the loading layer; empty for an empty text.
SharedPtr<ActionList> groupList(const XmlElement* element, const char* attributeName, const Context& context)
{
    return ActionListRef(element->readText(attributeName), true).resolveUnlessEmpty(context);
}

// A reference with empty text leaves the list null, and then nothing runs.
void runOnMember(const SharedPtr<ActionList>& list, SpriteContainer* container, Sprite* member)
{
    if (list)
        runActionList(Context{container, member}, nullptr, nullptr, list, nullptr);
}

// The layers of the stack from the bottom up, one for each member, until the
// stop layer or the top.
class LayerWalk {
public:
    // An inactive walk starts at null, so the stack is not asked for its bottom layer and take
    // answers null at once.
    LayerWalk(bool active, SpriteContainer* stop) : current_(active ? LayerStack::bottom() : nullptr), stop_(stop) {}

    // The next layer, or null when the walk has stopped.
    SpriteContainer* take()
    {
        // The stop layer itself is not handed out: with layers A, B, C and C as the stop, the
        // calls give A, B, then null. A null stop lets the walk run to the top.
        if (!current_ || current_ == stop_)
            return nullptr;
        SpriteContainer* layer = current_;
        current_ = LayerStack::above(layer);
        return layer;
    }

private:
    SpriteContainer* current_;
    SpriteContainer* stop_;
};

} // namespace

RadioGroup::RadioGroup(SpriteContainer* layer, SharedPtr<ActionList> activate, SharedPtr<ActionList> deactivate)
    : activate(std::move(activate)), deactivate(std::move(deactivate)), layer(layer)
{
    Event<EventDestroyingLayerArgListType>::connect(this, &RadioGroup::onLayerDestroyed, layerConnection_);
}

RadioGroup::~RadioGroup()
{
    Event<EventDestroyingLayerArgListType>::disconnect(layerConnection_);
    // Destroyed members read as null here. A member whose pointer names another group by now keeps
    // that pointer.
    for (Sprite* member : members)
        if (member && member->radioGroup == this)
            member->radioGroup = nullptr;
}

bool RadioGroup::create(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void** userData)
{
    if (*userData)
        return false;
    Context context{document, nullptr, nullptr};
    auto* group = new RadioGroup(document, groupList(element, "activate", context),
                                 groupList(element, "deactivate", context));
    *userData = group;
    LayerRef stopRef(element->readText("stop_layer"));
    SpriteContainer* stop = stopRef.isEmpty() ? nullptr : stopRef.resolve(context);
    int layerGroup = 0;
    element->readInt("layer_group", layerGroup, 0);
    SharedPtr<ActionList> setup = groupList(element, "setup", context);
    SharedPtr<ActionList> noLayer = groupList(element, "no_layer_actions", context);
    LayerWalk walk(layerGroup != 0, stop);

    // The lists run at once and may destroy the layer, and the group with it.
    Watched<SpriteContainer> loading(document);
    Watched<SpriteContainer> firstContainer;
    bool firstFound = false;
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        SpriteContainer* container = nullptr;
        Sprite* member = child->findAttribute("name")
                             ? ObjectRef(child->readText("name")).resolve(context, &container)
                             : nullptr;
        if (!member)
            continue;
        if (!firstFound) {
            firstFound = true;
            firstContainer = container;
        }
        // The member joins the list only after its setup, which may destroy
        // it: it is watched meanwhile.
        Watched<Sprite> watched(member);
        // The back pointer is set before the setup list runs, so the list already finds the member
        // tied to its group.
        member->radioGroup = group;
        if (layerGroup == 0) {
            runOnMember(setup, container, member);
        } else if (SpriteContainer* bound = walk.take()) {
            // The member takes the layer's name, and does so before the setup list runs, so the
            // list sees the new name.
            if (container)
                container->renameSprite(bound->name, member);
            runOnMember(setup, container, member);
        } else {
            // Members left over when the layers run out get this list instead of the setup: with
            // three layers and five members, the fourth and fifth.
            runOnMember(noLayer, container, member);
        }
        // This test must come before any use of the group, because onLayerDestroyed has deleted it
        // when the layer is gone.
        if (loading.lost())
            return false;
        if (watched)
            group->members.emplace_back(watched.get());
    }
    int selectFirst = 0;
    element->readInt("select_first", selectFirst, 0);
    // The front member is tested again, since the setup list of a later child may have destroyed
    // it after it joined.
    if (selectFirst != 0 && !group->members.empty() && group->members.front())
        group->select(Context{firstContainer.get(), group->members.front()});
    return false;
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
    // Membership goes by the list, not by the back pointer, so a sprite still in its setup cannot
    // be selected yet.
    if (std::none_of(members.begin(), members.end(), [sprite](Sprite* member) { return member == sprite; }))
        return false;
    if (Sprite* old = selected.get()) {
        if (deactivate)
            runActionList(Context{context.container, old}, nullptr, nullptr, deactivate, nullptr);
        // The list may have destroyed the old member.
        if (selected)
            selected->selected = false;
    }
    // The selection is stored before the activate list runs, so a select of the same sprite from
    // within that list returns true at once instead of running it again.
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
