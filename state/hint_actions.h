#pragma once

#include "scene/script/action_list_ref.h"
#include "scene/script/layer_ref.h"
#include "script/action.h"
#include "script/conditional_action.h"

#include <cstdint>

namespace kesto {

struct XmlElement;

// The actions on the hints of the active profile; without one they change
// nothing and run nothing.
namespace actions {

// "update_hint_display": runs the list that shows the current count.
class UpdateHintDisplay : public Action {
public:
    explicit UpdateHintDisplay(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

// "set_update_hint_actions": the list that shows the count "number" on this
// screen; it runs at once when the player holds that many.
class SetUpdateHintActions : public Action {
public:
    explicit SetUpdateHintActions(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ActionListRef actionList;
    std::uint32_t number = 0;
};

// "set_hints": the count and the maximum, both always set.
class SetHints : public Action {
public:
    explicit SetHints(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    std::uint32_t number = 0;
    std::uint32_t max = 0;
    bool updateDisplay = true;
};

// "add_hint": the true list when a hint was added, the false list at the
// maximum.
class AddHint : public ConditionalAction {
public:
    explicit AddHint(const XmlElement* element);

    bool updateDisplay = true;

protected:
    bool test(Context* context) override;
};

// What hint_item and hint_sprite share: the lists that answer the request
// and whether it is paid with a hint.
class HintAction : public Action {
public:
    explicit HintAction(const XmlElement* element);
    void cancel(Context*, void**) override {}

protected:
    // False, having run the no-hint list, when a paid request finds no hint.
    bool canPay(Context* context);
    // Spends a hint unless the request is free.
    void pay();
    // Runs the hint list about the layer and the sprite.
    void runHint(Context* context, SpriteContainer* layer, Sprite* sprite);
    void runList(const ActionListRef& list, Context* context);

    ActionListRef hintList;
    ActionListRef noHintList;
    ActionListRef noItemList;
    ActionListRef allFoundList;
    bool updateDisplay = true;
    bool free = false;
};

// "hint_item": points at an unfound item of the current item list in the
// top shown layer that holds items of it.
class HintItem : public HintAction {
public:
    explicit HintItem(const XmlElement* element);
    int run(Context* context, void** state) override;
};

// "hint_sprite": points at an unsolved target of a layer's main solve state:
// the "layer", else the top layer that has something to solve.
class HintSprite : public HintAction {
public:
    explicit HintSprite(const XmlElement* element);
    int run(Context* context, void** state) override;

    LayerRef layer;
};

} // namespace actions

// Registers the hint actions.
void registerHintActions();

} // namespace kesto
