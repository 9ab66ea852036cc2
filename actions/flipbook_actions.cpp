/*
 * Carries out scripted changes to a flipbook sprite's rate, page or play mode and to the sprite a
 * marker shows, and registers the flipbook and marker action names. Constructors read the XML
 * attributes once, while each run() resolves its reference afresh, so a target may appear or
 * vanish between runs. The flipbook actions find their sprite through findFlipbookSprite and skip
 * the change when it returns null. Every run() here finishes at once with kActionDone and leaves
 * its state slot untouched.
 */
#include "actions/flipbook_actions.h"

#include "core/xml_element.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/marker_sprite.h"
#include "script/action_registry.h"
#include "script/context.h"

namespace kesto::actions {

FlipbookSprite* findFlipbookSprite(const ObjectRef& flipbook, const Context& context, SpriteContainer** container)
{
    // The container is handed over before the kind is checked, so callers must go by the returned
    // sprite, not by the container.
    Sprite* found = flipbook.resolveTyped(context, container);
    if (!found || found->kindId() != FlipbookSprite::registeredKindId())
        return nullptr;
    return dynamic_cast<FlipbookSprite*>(found);
}

SetSprite::SetSprite(const XmlElement* element)
    : marker(element->readText("marker"), MarkerSprite::registeredKindId()), sprite(element->readText("sprite"))
{
}

int SetSprite::run(Context* context, void**)
{
    // The kind must match exactly before the cast is tried, so a resolved sprite of another kind
    // counts as no marker.
    Sprite* found = marker.resolveTyped(*context);
    auto* shown = found && found->kindId() == MarkerSprite::registeredKindId() ? dynamic_cast<MarkerSprite*>(found)
                                                                                : nullptr;
    if (!shown)
        return kActionDone;
    // An empty reference would be the context's sprite; here it means none.
    shown->setMarked(sprite.isEmpty() ? nullptr : sprite.resolve(*context));
    return kActionDone;
}

SetFlipbookRate::SetFlipbookRate(const XmlElement* element)
    : flipbook(element->readText("flipbook"), FlipbookSprite::registeredKindId())
{
    rate.parse(element->findAttribute("rate"));
}

int SetFlipbookRate::run(Context* context, void**)
{
    if (FlipbookSprite* shown = findFlipbookSprite(flipbook, *context))
        shown->player.keepRate(rate);
    return kActionDone;
}

SetFlipbookPage::SetFlipbookPage(const XmlElement* element)
    : flipbook(element->readText("flipbook"), FlipbookSprite::registeredKindId()), choice(element)
{
}

int SetFlipbookPage::run(Context* context, void**)
{
    if (FlipbookSprite* shown = findFlipbookSprite(flipbook, *context))
        shown->showPage(choice.choose(*context, shown->player));
    return kActionDone;
}

SetFlipbookMode::SetFlipbookMode(const XmlElement* element)
    : flipbook(element->readText("flipbook"), FlipbookSprite::registeredKindId()),
      mode(parsePlayWord(element->readText("mode")))
{
    element->readEasing(easing, easeLinear);
    // readInt fills a 32-bit integer, so the value goes through a local before it becomes a bool.
    // A non-zero number turns the option on: 2 gives true just as 1 does.
    std::int32_t flag = 0;
    element->readInt("every", flag, 0);
    every = flag != 0;
}

int SetFlipbookMode::run(Context* context, void**)
{
    if (FlipbookSprite* shown = findFlipbookSprite(flipbook, *context))
        shown->setMode(every, easing, mode);
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerFlipbookActions()
{
    using namespace actions;
    // Scripts select an action by this string, so renaming one breaks the scripts that use it.
    registerAction("set_sprite", createFromElement<SetSprite>);
    registerAction("set_flipbook_rate", createFromElement<SetFlipbookRate>);
    registerAction("set_flipbook_page", createFromElement<SetFlipbookPage>);
    registerAction("set_flipbook_mode", createFromElement<SetFlipbookMode>);
    registerAction("set_flipbook", createFromElement<SetFlipbook>);
    registerAction("play_to_page", createFromElement<PlayToPage>);
    registerAction("if_flipbook_mode", createFromElement<IfFlipbookMode>);
    registerAction("if_flipbook", createFromElement<IfFlipbook>);
}

} // namespace kesto
