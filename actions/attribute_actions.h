#pragma once

#include "core/shared_ptr.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/conditional_action.h"
#include "script/name_expression.h"
#include "script/value_modifier.h"

#include <cstdint>
#include <string>

namespace kesto {

class ActionList;
class Sprite;
struct AttachedObject;
struct EventSpriteAttributeUpdatedArgListType;
struct XmlElement;

// The actions on a sprite's named attributes: writing one, comparing one,
// and running a list whenever one is written. Writes are announced at the
// next tick, so a listener runs its list then, once per write.
namespace actions {

// "set_attribute": "value" applied to the attribute, then held at or above
// "min" (0) and, when given, at or below "max"; the write is announced even
// when nothing changed.
class SetAttribute : public Action {
public:
    explicit SetAttribute(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
    NameExpression attribute;
    ValueModifier value;
    float max;
    float min;
    bool hasMax;
};

// "if_has_attribute": the attribute is at least "value" (1), or with "exact"
// equal to it; a sprite that is not there takes the false list.
class IfHasAttribute : public ConditionalAction {
public:
    explicit IfHasAttribute(const XmlElement* element);

    ObjectRef sprite;
    NameExpression attribute;
    float value;
    bool exact;

protected:
    bool test(Context* context) override;
};

// "attach_attribute_listener": hangs a Listener on the sprite under "name"
// that runs "actions" after each write of the attribute, or after the first
// only when "persist" is 0.
class AttachAttributeListener : public Action {
public:
    // Owned by its record on the watched sprite: detaching the record, by
    // name or with the sprite, destroys it.
    class Listener {
    public:
        Listener(Sprite* sprite, std::string attributeName, SharedPtr<ActionList> list, bool persist,
                 std::string recordName);
        ~Listener();
        Listener(const Listener&) = delete;
        Listener& operator=(const Listener&) = delete;

        void handle(const EventSpriteAttributeUpdatedArgListType& args);

        Sprite* sprite;
        std::string attributeName;
        SharedPtr<ActionList> list;
        bool persist;
        // Listeners run in the order of these ids.
        std::uint64_t connection;
        AttachedObject* record;
    };

    explicit AttachAttributeListener(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression name;
    ObjectRef sprite;
    NameExpression attribute;
    ActionListRef actions;
    bool persist;
};

} // namespace actions

// Registers "set_attribute", "if_has_attribute" and
// "attach_attribute_listener".
void registerAttributeActions();

} // namespace kesto
