#pragma once

#include "core/shared_ptr.h"
#include "scene/script/action_list_ref.h"
#include "script/value_modifier.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kesto {

class Sprite;
class SpriteContainer;
struct XmlElement;

// One rule of a transformer, read from one child element whatever its name:
// which attribute of an item it looks at and which value triggers it, what it
// writes and how, how long it takes and what it costs in tokens.
struct TransformRule {
    // "*" looks at the attribute that `output` names.
    std::string input;
    float inputValue = 0.0f;
    // Only an equal value triggers the rule; otherwise a greater one does too.
    bool exact = false;
    // Empty writes the attribute `input` names.
    std::string output;
    ValueModifier outputValue;
    std::uint32_t time = 0;
    // Scales the time by the item's value when it is not the keeping one.
    ValueModifier timeModifier;
    std::uint32_t tokens = 0;
    std::string tokenType;
    ValueModifier tokenModifier;
    bool destructive = true;
};

// What matching an item gives the transforming actions.
struct TransformMatch {
    std::string attribute;
    std::string outputAttribute;
    ValueModifier outputChange;
    std::uint32_t time = 0;
    std::string tokenType;
    ValueModifier tokenChange;
    bool destructive = true;
};

// A named rule book of what an item becomes when a sprite processes it,
// declared by a "transformer" resource of a container's document and owned
// by the transformer list until that container is destroyed.
class ItemTransformer {
public:
    // "name", "start_actions", "stop_actions" and one rule per child element,
    // in document order.
    ItemTransformer(const XmlElement* element, SpriteContainer* ownerContainer);

    // The first rule whose attribute value the item meets (reading a missing
    // attribute inserts it with 0); false when none does.
    bool match(TransformMatch& out, Sprite* item) const;

    std::string name;
    SpriteContainer* owner;
    std::vector<TransformRule> rules;
    // Kept unresolved: the transforming actions resolve them when they run.
    ActionListRef startActions;
    ActionListRef stopActions;
};

// Every transformer in creation order; the list owns them, and attachments
// hold them weakly.
std::vector<SharedPtr<ItemTransformer>>& transformerList();
// The first transformer of that exact name; null when there is none.
ItemTransformer* findTransformer(const std::string& name);

// Registers the resource "transformer" in the base element registry.
void registerTransformerResource();
// Connects the listener that deletes the transformers of a destroyed container.
void connectItemTransformerHooks();

} // namespace kesto
