// The bindings that refer to objects living elsewhere, and the renaming,
// detaching and testing of any record.

#include "actions/binding_actions.h"

#include "actions/action_target.h"
#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_set.h"
#include "scene/sprites/sprite_set_hold.h"
#include "script/action_list.h"
#include "script/action_registry.h"
#include "script/context.h"

#include <string>

namespace kesto {
namespace actions {
namespace {

// The evaluated name, or the bound object's own when that is empty.
std::string bindingName(const NameExpression& name, const Context& context, const std::string& ownName)
{
    // Evaluated at run time because the text may depend on the context. An expression that
    // evaluates to nothing counts the same as an absent name: binding a sprite named "hat" without
    // a name makes a record called "hat".
    std::string evaluated = name.evaluate(context);
    return evaluated.empty() ? ownName : evaluated;
}

} // namespace

RenameBinding::RenameBinding(const XmlElement* element)
    : sprite(element->readText("sprite")), oldName(element->readText("old_name")),
      newName(element->readText("new_name"))
{
}

int RenameBinding::run(Context* context, void**)
{
    // Both names are evaluated only when the host exists, and are passed on as they come, even
    // when empty.
    if (Sprite* host = sprite.resolve(*context))
        host->renameAttached(oldName.evaluate(*context), newName.evaluate(*context));
    return kActionDone;
}

DetachObject::DetachObject(const XmlElement* element)
    : sprite(element->readText("sprite")), name(element->readText("name")),
      detachSprite(element->readText("detach_sprite"))
{
}

// Removes a record either by its name or by the sprite it holds. The name comes first: when it
// evaluates to some text, "detach_sprite" is not looked at, even if no record has that name.
int DetachObject::run(Context* context, void**)
{
    Sprite* host = sprite.resolve(*context);
    if (!host)
        return kActionDone;
    std::string recordName = name.evaluate(*context);
    if (!recordName.empty()) {
        host->detachNamed(recordName);
        return kActionDone;
    }
    // Reached only with an empty name. A sprite that does not resolve leaves the host's records as
    // they are.
    if (Sprite* held = detachSprite.resolve(*context))
        host->detachBoundSprite(held);
    return kActionDone;
}

BindSpriteSet::BindSpriteSet(const XmlElement* element)
    : spriteSet(element->readText("sprite_set")), bindTo(element->readText("bind_to")),
      name(element->readText("name"))
{
}

// Resolves the set together with the container it lives in, then the host, and hands all of it to
// the host under the chosen name. If either lookup fails, no binding is made.
int BindSpriteSet::run(Context* context, void**)
{
    SpriteContainer* container = nullptr;
    SpriteSet* set = spriteSet.resolve(*context, &container);
    // The host is looked up only when the set was found, so a non-null host also proves that the
    // set is valid. The call below relies on this when it reads set->name.
    Sprite* host = set ? bindTo.resolve(*context) : nullptr;
    if (host)
        host->bindSpriteSet(set, container, bindingName(name, *context, set->name));
    return kActionDone;
}

BindSprite::BindSprite(const XmlElement* element)
    : sprite(element->readText("sprite")), bindTo(element->readText("bind_to")), name(element->readText("name"))
{
}

int BindSprite::run(Context* context, void**)
{
    SpriteContainer* container = nullptr;
    // The lookup also fills in the container where the sprite was found. The host needs both,
    // because the bound sprite may live in another container than the host.
    Sprite* bound = sprite.resolve(*context, &container);
    Sprite* host = bound ? bindTo.resolve(*context) : nullptr;
    if (host)
        host->bindSprite(container, bound, bindingName(name, *context, bound->name));
    return kActionDone;
}

BindLayer::BindLayer(const XmlElement* element)
    : layer(element->readText("layer")), bindTo(element->readText("bind_to")), name(element->readText("name"))
{
}

// Works like the other bindings, except that the layer resolves to the container itself, so there
// is no separate owner to pass along. The container's name is the fallback for the record.
int BindLayer::run(Context* context, void**)
{
    SpriteContainer* container = layer.resolve(*context);
    Sprite* host = container ? bindTo.resolve(*context) : nullptr;
    if (host)
        host->bindLayer(container, bindingName(name, *context, container->name));
    return kActionDone;
}

BindActionList::BindActionList(const XmlElement* element)
    : actionList(element->readText("action_list"), false), sprite(element->readText("sprite")),
      spriteSet(element->readText("sprite_set")), name(element->readText("name"))
{
}

// Binds one action list to a single sprite or to the members of a set, whichever chooseTarget()
// picks. The members share the same list object; it is not copied for them.
int BindActionList::run(Context* context, void**)
{
    // The result is a reference to a pointer held elsewhere, not a pointer of this run's own,
    // which is why it is copied before the loop.
    const SharedPtr<ActionList>& list = actionList.resolveUnlessEmpty(*context);
    if (!list)
        return kActionDone;
    // The list is shared before any binding is made: a member's binding may
    // replace the reference's own.
    SharedPtr<ActionList> shared = list;
    // Evaluated once before the loop, so all members get the same record name. Unlike the other
    // bindings this one has no fallback: an empty name is passed on as it is.
    std::string recordName = name.evaluate(*context);
    ActionTarget target = chooseTarget(*context, nullptr, &spriteSet, sprite);
    forEachTargetSprite(target, true,
                        [&](Sprite* member, SpriteContainer*) { member->bindActionList(shared, recordName); });
    return kActionDone;
}

IfHasAttachedObject::IfHasAttachedObject(const XmlElement* element)
    : SceneCondition(element), sprite(element->readText("sprite")), name(element->readText("name"))
{
}

// Keeps two negative answers apart: a host that does not resolve gives Unresolved, while a host
// without a record of that name gives the outcome for false.
TestOutcome IfHasAttachedObject::evaluate(Context* context)
{
    Sprite* host = sprite.resolve(*context);
    if (!host)
        return TestOutcome::Unresolved;
    return outcomeOf(host->findAttached(name.evaluate(*context)) != nullptr);
}

} // namespace actions

// Ties the XML names to their classes. The factory template builds each class from its element, so
// a class added here needs a constructor that takes a const XmlElement*.
void registerBindingActions()
{
    using namespace actions;
    registerAction("rename_binding", createFromElement<RenameBinding>);
    registerAction("detach_object", createFromElement<DetachObject>);
    registerAction("copy_sprite", createFromElement<CopySprite>);
    registerAction("bind_sprite_set", createFromElement<BindSpriteSet>);
    registerAction("bind_sprite", createFromElement<BindSprite>);
    registerAction("bind_layer", createFromElement<BindLayer>);
    registerAction("bind_action_list", createFromElement<BindActionList>);
    registerAction("attach_sprite", createFromElement<AttachSprite>);
    registerAction("attach_in_layer_filter", createFromElement<AttachInLayerFilter>);
    registerAction("attach_flipbook", createFromElement<AttachFlipbook>);
    registerAction("attach_filter", createFromElement<AttachFilter>);
    registerAction("attach_attribute_bar", createFromElement<AttachAttributeBar>);
    registerAction("if_has_attached_object", createFromElement<IfHasAttachedObject>);
}

} // namespace kesto
