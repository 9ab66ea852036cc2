#pragma once

#include "core/shared_ptr.h"
#include "script/action_list.h"
#include "script/context.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kesto {

class Sprite;
struct XmlElement;

namespace cards {

class Game;
class Stack;
struct CardEffect;

enum TriggerSide : int {
    kTriggerComputer = 0,
    kTriggerPlayer = 1,
};

// Watches two numbers, a stack's values or a game's scores, and fires once
// its side is far enough ahead of the other. Whether it is still armed is
// kept by the lists that hold it, not by the shared record.
struct Trigger {
    // Fires when the side's number reaches the other's number changed by
    // `value`: runs the trip effect, then the trip actions in the context.
    bool fire(std::uint32_t computer, std::uint32_t player, Game* game, Sprite* card, Stack* stack,
              const Context& context) const;

    int side = kTriggerComputer;
    std::string value;
    CardEffect* trip = nullptr;
    SharedPtr<ActionList> tripActions;
};

// A "trigger" element naming a registered trigger stands for it; any other
// element reads a new trigger, registered under its "name" when it has one.
Trigger* getTrigger(const XmlElement* element, const Context& context);
// Fires the armed triggers in order and disarms those that fired.
void evaluateTriggers(std::vector<Trigger*>& active, std::uint32_t computer, std::uint32_t player, Game* game,
                      Sprite* card, Stack* stack, const Context& context);

} // namespace cards
} // namespace kesto
