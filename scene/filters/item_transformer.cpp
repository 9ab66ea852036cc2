/*
 * Reads transformers from XML and keeps them in one shared list, where they are found by name.
 * Each holds ordered rules that compare an attribute of an item with a value; match reports what
 * the first fitting rule would change and leaves the item alone, so applying the result is up to
 * the caller. A transformer leaves the list when the layer that owns it is destroyed, which needs
 * the hooks to be connected.
 */
#include "scene/filters/item_transformer.h"

#include "core/bool_attribute.h"
#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/float_convert.h"
#include "core/startup_hooks.h"
#include "core/xml_element.h"
#include "scene/sprites/sprite.h"
#include "script/scene_events.h"

#include <algorithm>

namespace kesto {
namespace {

TransformRule readRule(const XmlElement* element)
{
    TransformRule rule;
    rule.input = element->readText("input");
    element->readFloat("input_value", rule.inputValue, 0.0f);
    rule.exact = getBoolAttribute(element, "exact", false);
    rule.output = element->readText("output");
    rule.outputValue.parse(element->findAttribute("output_value"));
    element->readMilliseconds("time", rule.time, 0);
    rule.timeModifier.parse(element->findAttribute("time_modifier"));
    element->readUnsigned("tokens", rule.tokens, 0);
    rule.tokenType = element->readText("token_type");
    rule.tokenModifier.parse(element->findAttribute("token_modifier"));
    rule.destructive = getBoolAttribute(element, "destructive", true);
    return rule;
}

// The list takes the first share of the new transformer; the container is kept as a bare pointer
// and serves to find the entry again when its layer goes.
bool beginTransformer(const XmlElement* element, SpriteContainer* container, DocumentLoader*, void**)
{
    transformerList().emplace_back(new ItemTransformer(element, container));
    return false;
}

void onDestroyingLayer(const EventDestroyingLayerArgListType& args)
{
    // Erasing an owner deletes its transformer and empties the attachments
    // that hold it.
    std::erase_if(transformerList(),
                  [&args](const SharedPtr<ItemTransformer>& held) { return held->owner == args.container; });
}

} // namespace

ItemTransformer::ItemTransformer(const XmlElement* element, SpriteContainer* ownerContainer)
    : name(element->readText("name")), owner(ownerContainer),
      startActions(element->readText("start_actions"), false), stopActions(element->readText("stop_actions"), false)
{
    // Every child becomes a rule whatever its tag, and the document order is kept because match
    // depends on it.
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
        rules.push_back(readRule(child));
}

// The first fitting rule wins, so narrow rules belong before broad ones. When none fits, the
// output is left untouched.
bool ItemTransformer::match(TransformMatch& out, Sprite* item) const
{
    for (const TransformRule& rule : rules) {
        // An input of "*" tests the output attribute itself, so one rule can read and change the
        // same attribute.
        const std::string& key = rule.input == "*" ? rule.output : rule.input;
        float value = item->attribute(key);
        // With an input value of 3, an exact rule takes only 3, while any other also takes 5; 2
        // fails both, and so does a value that is not a number.
        if (value != rule.inputValue && (rule.exact || !(value > rule.inputValue)))
            continue;
        out.attribute = key;
        // A rule without an output changes the attribute it tested.
        out.outputAttribute = rule.output.empty() ? rule.input : rule.output;
        out.outputChange = rule.outputValue;
        // A scaled time that is negative or not a number takes no time.
        out.time = rule.timeModifier.operation == kModifierKeep
                       ? rule.time
                       : floatToUnsigned(rule.timeModifier.apply(value) * static_cast<float>(rule.time));
        out.tokenType = rule.tokenType;
        out.tokenChange = rule.tokenModifier;
        out.destructive = rule.destructive;
        return true;
    }
    return false;
}

std::vector<SharedPtr<ItemTransformer>>& transformerList()
{
    static std::vector<SharedPtr<ItemTransformer>> list;
    return list;
}

// On duplicate names the earliest entry wins. The result is a borrowed pointer, so a caller that
// keeps it beyond the layer's life needs a share of its own.
ItemTransformer* findTransformer(const std::string& name)
{
    for (const SharedPtr<ItemTransformer>& held : transformerList())
        if (held->name == name)
            return held.get();
    return nullptr;
}

void registerTransformerResource()
{
    ElementRegistry::registerElement("transformer", baseElementRegistry(), beginTransformer, nullptr, false);
}

// Without this connection, transformers would stay in the list with an owner that no longer
// exists.
void connectItemTransformerHooks()
{
    connectForProcess<EventDestroyingLayerArgListType>(onDestroyingLayer);
}

} // namespace kesto
