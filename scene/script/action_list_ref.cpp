/*
 * Parses the text of an attribute once and looks up the action list it names again at each
 * resolve. parse sorts the text into global, object, layer and name; both resolve methods evaluate
 * the name and pass it, with two lookup callbacks, to resolveListBy, which tests those fields in a
 * fixed order. The default-global switch is shared by the whole process and read during parse, so
 * a configuration must be read before the references meant to follow it are parsed.
 */
#include "scene/script/action_list_ref.h"

#include "core/bool_attribute.h"
#include "core/config_events.h"
#include "core/startup_hooks.h"
#include "core/xml_element.h"
#include "scene/script/named_lookup.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_attachments.h"
#include "script/action_list.h"
#include "script/action_runs.h"

namespace kesto {
namespace {

// The rules in their order, with the evaluated name, the container a bare
// name is searched from, and the caller's ways to find the sprite of the
// path and the layer.
template <class FindSprite, class FindLayer>
const SharedPtr<ActionList>& resolveListBy(const ActionListRef& reference, const std::string& name,
                                       const SpriteContainer* container, FindSprite findSprite, FindLayer findLayer)
{
    if (reference.global)
        return findActionList(name, nullptr);
    if (!reference.object.isEmpty()) {
        Sprite* sprite = findSprite();
        // The result is a reference, so a path without a sprite yields the shared empty pointer,
        // and no other search is tried.
        return sprite ? actionListOf(sprite->findAttached(name)) : SharedPtr<ActionList>::none();
    }
    if (!reference.layer.isEmpty()) {
        SpriteContainer* layer = findLayer();
        return layer ? findActionListInContainer(layer, name) : SharedPtr<ActionList>::none();
    }
    return container ? findActionList(name, container) : findActionListInCache(name);
}

} // namespace

void ActionListRef::parse(const std::string& text, bool allowDefaultGlobal)
{
    std::size_t colon = text.find(':');
    std::size_t tilde = text.find('~');
    global = colon == 0;
    layer = LayerRef();
    object = ObjectRef();
    // The tilde is tested before the colon, so in "a:b~c" the colon stays part of the path: object
    // gets "a:b", name gets "c" and layer stays empty.
    if (tilde != std::string::npos) {
        object.parse(text.substr(0, tilde));
        if (object.isEmpty())
            object.parse("(sprite)");
        name.parse(text.substr(tilde + 1));
    } else if (colon == std::string::npos) {
        global = allowDefaultGlobal && defaultGlobal();
        name.parse(text);
    } else {
        // For "hall:open" layer gets "hall" and name "open"; for ":open" layer parses empty text
        // and global is already set.
        layer.parse(text.substr(0, colon));
        name.parse(text.substr(colon + 1));
    }
}

const SharedPtr<ActionList>& ActionListRef::resolve(const Context& context) const
{
    return resolveListBy(*this, name.evaluate(context), context.container,
                     [&] { return object.resolve(context); }, [&] { return layer.resolve(context); });
}

const SharedPtr<ActionList>& ActionListRef::resolveInLayer(SpriteContainer* container,
                                                           const std::string& spriteName) const
{
    return resolveListBy(*this, name.expand(container, spriteName, std::string()), container,
                     [&] { return object.resolveInLayer(container, spriteName); },
                     [&] { return layer.resolveInLayer(container, spriteName); });
}

const SharedPtr<ActionList>& ActionListRef::resolveUnlessEmpty(const Context& context) const
{
    return isEmpty() ? SharedPtr<ActionList>::none() : resolve(context);
}

bool& ActionListRef::defaultGlobal()
{
    static bool on = false;
    return on;
}

void ActionListRef::readConfig(const XmlElement* root)
{
    readDefaultGlobal(root, defaultGlobal());
}

void ActionListRef::connectStartupHooks()
{
    connectForProcess<EventLoadSysConfigArgListType>(
        [](const EventLoadSysConfigArgListType& args) { readConfig(args.root); });
}

void readDefaultGlobal(const XmlElement* root, bool& defaultGlobal)
{
    // A section without the attribute also writes, turning off a switch that an earlier root
    // turned on.
    if (const XmlElement* section = root ? root->findChild("actions") : nullptr)
        defaultGlobal = getBoolAttribute(section, "allow_default_global", false);
}

bool runReferencedActionList(const ActionListRef& reference, const Context& resolveIn, const Context& runIn)
{
    const SharedPtr<ActionList>& list = reference.resolveUnlessEmpty(resolveIn);
    if (!list)
        return false;
    runActionList(runIn, nullptr, nullptr, list, nullptr);
    return true;
}

} // namespace kesto
