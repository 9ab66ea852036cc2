// Visibility and enabled state of whole sprite sets and layers.

#include "actions/sprite_property_actions.h"

#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_set.h"
#include "script/context.h"

#include <cstddef>

namespace kesto::actions {

SetMembersAction::SetMembersAction(const XmlElement* element) : set(element->readText("set")) {}

// A set that does not resolve leaves everything as it was, and an entry whose sprite is null is
// passed over, so `change` can take a reference.
template <class Change>
void SetMembersAction::changeMembers(const Context& context, Change change) const
{
    SpriteSet* members = set.resolve(context);
    if (!members)
        return;
    // The size is read again on each pass and entries are reached by index, so the loop stays
    // within the list even if a change alters the number of entries.
    for (std::size_t i = 0; i < members->entries.size(); ++i)
        if (Sprite* member = members->entries[i].sprite)
            change(*member);
}

// Finishes within the run and leaves the state slot alone, as do the three runs below, so a later
// run resolves the set again and sees its current members.
int HideSet::run(Context* context, void**)
{
    changeMembers(*context, [](Sprite& member) { member.setVisible(false); });
    return kActionDone;
}

int ShowSet::run(Context* context, void**)
{
    changeMembers(*context, [](Sprite& member) { member.setVisible(true); });
    return kActionDone;
}

int DisableSet::run(Context* context, void**)
{
    changeMembers(*context, [](Sprite& member) { member.setEnabled(false); });
    return kActionDone;
}

int EnableSet::run(Context* context, void**)
{
    changeMembers(*context, [](Sprite& member) { member.setEnabled(true); });
    return kActionDone;
}

ShowHideAllSprites::ShowHideAllSprites(const XmlElement* element, bool show)
    : layer(element->readText("layer")), show(show)
{
}

// The layer is looked up at run time; when none is found the action still reports done, so the
// list goes on.
int ShowHideAllSprites::run(Context* context, void**)
{
    if (SpriteContainer* container = layer.resolve(*context))
        container->setAllSpritesShown(show);
    return kActionDone;
}

} // namespace kesto::actions
