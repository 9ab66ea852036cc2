/*
 * Finds the action set an attribute names in the same two stages as ActionListRef: parse fills the
 * fields, and each resolve evaluates the name and lets resolveSetBy choose the search. The star
 * form leads to a sprite's own set, while the other forms search by name. The default-global
 * switch here is separate from that of ActionListRef, though both are read from the same
 * configuration attribute.
 */
#include "scene/script/action_set_ref.h"

#include "core/config_events.h"
#include "core/startup_hooks.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/named_lookup.h"
#include "scene/sprites/sprite.h"

namespace kesto {
namespace {

// The rules in their order, with the evaluated name, the container a bare
// name is searched from, and the caller's ways to find the sprite of the
// path and the layer.
template <class FindSprite, class FindLayer>
const SharedPtr<ActionSet>& resolveSetBy(const ActionSetRef& reference, const std::string& name,
                                      const SpriteContainer* container, FindSprite findSprite, FindLayer findLayer)
{
    // The star form leaves name empty, so it must be settled before any search by name.
    if (!reference.object.isEmpty()) {
        Sprite* sprite = findSprite();
        return sprite ? sprite->actionSet : SharedPtr<ActionSet>::none();
    }
    // Tested before layer, because ":idle" leaves layer empty and would otherwise be searched like
    // a bare name.
    if (reference.global)
        return findActionSet(name, nullptr);
    if (reference.layer.isEmpty())
        return container ? findActionSet(name, container) : findActionSetInCache(name);
    SpriteContainer* layer = findLayer();
    return layer ? findActionSetInContainer(layer, name) : SharedPtr<ActionSet>::none();
}

} // namespace

void ActionSetRef::parse(const std::string& text, bool allowDefaultGlobal)
{
    // All four fields are reset because the star form returns early; a reused reference would
    // otherwise keep its former name or layer.
    object = ObjectRef();
    layer = LayerRef();
    name.clear();
    global = false;
    if (!text.empty() && text.front() == '*') {
        object.parse(text.substr(1));
        return;
    }
    std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        // The switch is copied here, so changing it later leaves this reference as it is.
        global = allowDefaultGlobal && defaultGlobal();
        name.parse(text);
        return;
    }
    global = colon == 0;
    layer.parse(text.substr(0, colon));
    name.parse(text.substr(colon + 1));
}

const SharedPtr<ActionSet>& ActionSetRef::resolve(const Context& context) const
{
    return resolveSetBy(*this, name.evaluate(context), context.container,
                     [&] { return object.resolve(context); }, [&] { return layer.resolve(context); });
}

const SharedPtr<ActionSet>& ActionSetRef::resolveInLayer(SpriteContainer* container,
                                                         const std::string& spriteName) const
{
    return resolveSetBy(*this, name.expand(container, spriteName, std::string()), container,
                     [&] { return object.resolveInLayer(container, spriteName); },
                     [&] { return layer.resolveInLayer(container, spriteName); });
}

bool& ActionSetRef::defaultGlobal()
{
    static bool on = false;
    return on;
}

void ActionSetRef::readConfig(const XmlElement* root)
{
    readDefaultGlobal(root, defaultGlobal());
}

void ActionSetRef::connectStartupHooks()
{
    connectForProcess<EventLoadSysConfigArgListType>(
        [](const EventLoadSysConfigArgListType& args) { readConfig(args.root); });
}

} // namespace kesto
