#pragma once

#include "script/value_modifier.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kesto {

class Sprite;
struct AttachedObject;
struct XmlElement;

namespace cards {

class Game;
class Stack;
struct CardCondition;

enum class EffectType : int {
    Nothing = 0,
    Score = 1,
    Swap = 2,
    Match = 3,
    Modify = 4,
    Cards = 5,
    Transfer = 6,
    Replace = 7,
    End = 8,
};

enum class EffectSide : int {
    Computer = 0,
    Player = 1,
    Both = 2,
    // The side whose deck the card belongs to.
    Owner = 3,
    // The other side.
    Opponent = 4,
};

// A change of scores or stack values, turns or card attributes that cards and
// triggers carry, and the lists it starts.
struct CardEffect {
    // Runs the effect for a card played onto a stack; the attachment is the
    // card's attribute attachment that carries the effect, or null.
    void execute(Game* game, AttachedObject* attachment, Sprite* card, Stack* stack) const;

    // True: the game's scores; false: the stack's values.
    bool score = false;
    EffectSide side = EffectSide::Both;
    EffectType type = EffectType::Nothing;
    // A number with an operation prefix, or an attribute name for replace.
    std::string value;
    CardCondition* condition = nullptr;
    std::string cardActions;
    std::string stackActions;
};

// The effect registered under the element's "name" (read and registered when
// none is yet), or a new unnamed effect.
CardEffect* getEffect(const XmlElement* element);
// The old value changed by the delta to `changed` after the modifiers of the
// play: each is applied to the signed delta in turn. Never below 0, nor past
// the largest value.
std::uint32_t applyModifiers(std::uint32_t changed, const std::vector<IntValueModifier>& modifiers,
                             std::uint32_t old);

} // namespace cards
} // namespace kesto
