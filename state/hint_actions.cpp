/*
 * Answers script requests about hints: some change or show the count, and two spend a hint to
 * point at something. Those two share one path: canPay, a search for a target, pay, then the hint
 * list about what was found. Paying comes after the search, so a request that finds nothing costs
 * nothing and runs the no-item or all-found list instead. The runs finish in one call, so cancel
 * has nothing to stop.
 */
#include "state/hint_actions.h"

#include "core/bool_attribute.h"
#include "core/random_stream.h"
#include "core/xml_element.h"
#include "games/solve_state.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "script/action_registry.h"
#include "state/hints_section.h"
#include "state/item_list_section.h"
#include "state/profile.h"

#include <vector>

namespace kesto::actions {
namespace {

// The topmost layer, then the stack from its top down.
std::vector<SpriteContainer*> layersFromTop()
{
    const LayerStack::State& stack = LayerStack::state();
    std::vector<SpriteContainer*> layers;
    if (stack.topmostLayer)
        layers.push_back(stack.topmostLayer);
    // The back of the stack is its top: with A, B, C in the stack and T topmost, the result is T,
    // C, B, A.
    layers.insert(layers.end(), stack.stack.rbegin(), stack.stack.rend());
    return layers;
}

// An index below count, drawn from the default random stream.
std::size_t pickIndex(std::size_t count)
{
    // count must not be 0, as the remainder would be undefined; both callers check first. A state
    // of 17 with count 5 gives index 2.
    RandomStream* stream = RandomStream::get("");
    stream->step();
    return stream->state() % count;
}

// The main solve state of the container when it holds anything to solve.
// Every layer has a main state, most of them empty, so an empty one counts
// as none.
SolveState* solveStateOf(SpriteContainer* container)
{
    SolveState* state = container ? container->solveBlock("") : nullptr;
    return state && (!state->items.empty() || !state->blocks.empty()) ? state : nullptr;
}

} // namespace

UpdateHintDisplay::UpdateHintDisplay(const XmlElement*) {}

int UpdateHintDisplay::run(Context*, void**)
{
    if (auto* hints = activeSection<profileSections::Hints>())
        hints->updateDisplay();
    return kActionDone;
}

SetUpdateHintActions::SetUpdateHintActions(const XmlElement* element)
    : actionList(element->readText("action_list"), true)
{
    element->readUnsigned("number", number, 0);
}

int SetUpdateHintActions::run(Context* context, void**)
{
    // The reference is resolved now, in this run's context, and kept for later. A null result
    // still replaces the entry, and updateDisplay skips null lists, so that count then shows
    // nothing.
    if (auto* hints = activeSection<profileSections::Hints>())
        hints->setUpdateList(number, actionList.resolveUnlessEmpty(*context));
    return kActionDone;
}

SetHints::SetHints(const XmlElement* element) : updateDisplay(getBoolAttribute(element, "update_display", true))
{
    element->readUnsigned("number", number, 0);
    element->readUnsigned("max", max, 0);
}

int SetHints::run(Context*, void**)
{
    auto* hints = activeSection<profileSections::Hints>();
    if (!hints)
        return kActionDone;
    // Both fields are set before the display list runs, and number is not held to max: with number
    // 5 and max 3, addHint refuses until the count has dropped to 2.
    hints->number = number;
    hints->max = max;
    if (updateDisplay)
        hints->updateDisplay();
    return kActionDone;
}

AddHint::AddHint(const XmlElement* element)
    : ConditionalAction(element), updateDisplay(getBoolAttribute(element, "update_display", true))
{
}

bool AddHint::test(Context*)
{
    auto* hints = activeSection<profileSections::Hints>();
    return hints && hints->addHint(updateDisplay);
}

HintAction::HintAction(const XmlElement* element)
    : hintList(element->readText("hint_action_list"), true),
      noHintList(element->readText("no_hint_action_list"), true),
      noItemList(element->readText("no_item_action_list"), true),
      allFoundList(element->readText("all_found_action_list"), true),
      updateDisplay(getBoolAttribute(element, "update_display", true)), free(getBoolAttribute(element, "free", false))
{
}

bool HintAction::canPay(Context* context)
{
    // The section is used without a null check, so callers look for it before they call. A free
    // request leaves the count unread.
    if (free || activeSection<profileSections::Hints>()->number > 0)
        return true;
    runList(noHintList, context);
    return false;
}

void HintAction::pay()
{
    if (!free)
        activeSection<profileSections::Hints>()->useHint(updateDisplay);
}

void HintAction::runHint(Context* context, SpriteContainer* layer, Sprite* sprite)
{
    // Passes the request's own context and a new one that holds the target's layer and sprite;
    // runList passes the request's context for both.
    runReferencedActionList(hintList, *context, Context{layer, sprite, nullptr});
}

void HintAction::runList(const ActionListRef& list, Context* context)
{
    runReferencedActionList(list, *context, *context);
}

HintItem::HintItem(const XmlElement* element) : HintAction(element) {}

int HintItem::run(Context* context, void**)
{
    auto* itemList = activeSection<profileSections::ItemList>();
    // canPay stands last because it needs the Hints section and may run the no-hint list, which
    // must not happen when a section is missing.
    if (!itemList || !activeSection<profileSections::Hints>() || !canPay(context))
        return kActionDone;
    if (itemList->isAllFound(false)) {
        runList(allFoundList, context);
        return kActionDone;
    }
    for (SpriteContainer* layer : layersFromTop()) {
        int found = 0;
        if (!layer->shown || itemList->countInLayer(layer, found) == 0)
            continue;
        int hintable = itemList->countHintable(layer);
        // The first shown layer with items of the list decides: if it has nothing to hint at, the
        // layers below are not tried and the no-item list runs.
        if (hintable == 0)
            break;
        pay();
        Sprite* sprite = itemList->hintableSprite(static_cast<int>(pickIndex(static_cast<std::size_t>(hintable))), layer);
        runHint(context, layer, sprite);
        return kActionDone;
    }
    runList(noItemList, context);
    return kActionDone;
}

HintSprite::HintSprite(const XmlElement* element) : HintAction(element), layer(element->readText("layer")) {}

int HintSprite::run(Context* context, void**)
{
    if (!activeSection<profileSections::Hints>() || !canPay(context))
        return kActionDone;
    SpriteContainer* target = nullptr;
    if (!layer.isEmpty()) {
        target = layer.resolve(*context);
    } else {
        for (SpriteContainer* candidate : layersFromTop()) {
            if (solveStateOf(candidate)) {
                target = candidate;
                break;
            }
        }
    }
    // Covers a search that found no layer, a "layer" that resolved to null and a named layer with
    // nothing to solve.
    if (!solveStateOf(target)) {
        runList(noItemList, context);
        return kActionDone;
    }
    std::vector<Sprite*> unsolved;
    // When updateSolveState returns true nothing is collected, and the empty vector leads to the
    // all-found list below.
    if (!target->updateSolveState())
        target->collectUnsolved(unsolved);
    if (unsolved.empty()) {
        runList(allFoundList, context);
        return kActionDone;
    }
    pay();
    Sprite* sprite = unsolved[pickIndex(unsolved.size())];
    runHint(context, target, sprite);
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerHintActions()
{
    using namespace actions;
    registerAction("update_hint_display", createFromElement<UpdateHintDisplay>);
    registerAction("set_update_hint_actions", createFromElement<SetUpdateHintActions>);
    registerAction("set_hints", createFromElement<SetHints>);
    registerAction("add_hint", createFromElement<AddHint>);
    registerAction("hint_item", createFromElement<HintItem>);
    registerAction("hint_sprite", createFromElement<HintSprite>);
}

} // namespace kesto
