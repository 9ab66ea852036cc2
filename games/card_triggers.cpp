/*
 * Reads triggers into the shared card table and tests them against a pair of numbers. Callers hold
 * lists of armed triggers and pass them to evaluateTriggers, which calls fire on each and keeps
 * those that did not go off. A trigger record stores no armed state, so several lists can share
 * it.
 */
#include "games/card_triggers.h"

#include "core/xml_element.h"
#include "games/card_effects.h"
#include "games/card_tables.h"
#include "scene/script/action_list_ref.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "script/value_modifier.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace kesto::cards {
namespace {

std::unique_ptr<Trigger> readNewTrigger(const XmlElement* element, const Context& context)
{
    auto trigger = std::make_unique<Trigger>();
    trigger->value = element->readText("value");
    // Any type other than "player", a missing one included, means the computer's side.
    trigger->side = element->readText("type") == "player" ? kTriggerPlayer : kTriggerComputer;
    if (const XmlElement* trip = element->findChild("trip"))
        trigger->trip = getEffect(trip);
    trigger->tripActions = ActionListRef(element->readText("trip_actions"), true).resolveUnlessEmpty(context);
    // A list written as a child element takes the place of the one named by the attribute.
    if (const XmlElement* written = element->findChild("trip_actions"))
        trigger->tripActions = makeActionList(written, true);
    return trigger;
}

} // namespace

bool Trigger::fire(std::uint32_t computer, std::uint32_t player, Game* game, Sprite* card, Stack* stack,
                   const Context& context) const
{
    std::uint32_t mine = side == kTriggerPlayer ? player : computer;
    std::uint32_t other = side == kTriggerPlayer ? computer : player;
    IntValueModifier modifier;
    modifier.parse(value.c_str());
    // Reaching the changed number is enough. If `value` turns the other side's 10 into 15, then 14
    // does not fire and 15 does. A trigger with neither effect nor actions still reports true and
    // is disarmed.
    if (mine < modifier.applyUnsigned(other))
        return false;
    if (trip)
        trip->execute(game, nullptr, card, stack);
    if (tripActions)
        runActionList(context, nullptr, nullptr, tripActions, nullptr);
    return true;
}

Trigger* getTrigger(const XmlElement* element, const Context& context)
{
    CardTable<Trigger>& table = cardTable<Trigger>();
    std::string name = element->readText("name");
    // For a registered name the rest of the element is ignored. An element of another name is
    // always read anew and takes over its "name" in the table.
    if (std::strcmp(element->name, "trigger") == 0 && !name.empty())
        if (Trigger* registered = table.find(name))
            return registered;
    std::unique_ptr<Trigger> trigger = readNewTrigger(element, context);
    return name.empty() ? table.add(std::move(trigger)) : table.enter(name, std::move(trigger));
}

void evaluateTriggers(std::vector<Trigger*>& active, std::uint32_t computer, std::uint32_t player, Game* game,
                      Sprite* card, Stack* stack, const Context& context)
{
    // Walked on a copy: the trip actions may start at once and reach the list.
    std::vector<Trigger*> kept;
    // The two numbers are passed by value, so every trigger in this round sees the same pair even
    // if an earlier trip changes the scores.
    for (Trigger* trigger : std::vector<Trigger*>(active))
        if (!trigger->fire(computer, player, game, card, stack, context))
            kept.push_back(trigger);
    active = std::move(kept);
}

} // namespace kesto::cards
