#pragma once

#include <cstdint>

namespace kesto {

class Sprite;
struct AttachedObject;
struct Context;
struct SpriteDrawData;

namespace resourceItems {
struct CardAttribute;
}

namespace cards {

class Game;
class Stack;

// The attachment kind that hangs a card attribute on a card.
int attributeAttachmentTypeId();
// The attribute an attachment of that kind carries; null for other records.
resourceItems::CardAttribute* attributeOf(const AttachedObject* record);

// Hangs the attribute on the card; its display is drawn on the card.
void attachAttribute(Sprite* card, resourceItems::CardAttribute* attribute);
bool hasAttribute(const Sprite* card, const resourceItems::CardAttribute* attribute);

// Runs one effect of the attribute an attachment carries; the answer is the
// next phase to run after `phase`, 0 for none.
using AttributeHandler = std::uint32_t (*)(AttachedObject* record, std::uint32_t phase, Game* game, Sprite* card,
                                           Stack* stack);
std::uint32_t runActivateEffect(AttachedObject* record, std::uint32_t phase, Game* game, Sprite* card, Stack* stack);
std::uint32_t runPlaceEffect(AttachedObject* record, std::uint32_t phase, Game* game, Sprite* card, Stack* stack);
std::uint32_t runOtherEffect(AttachedObject* record, std::uint32_t phase, Game* game, Sprite* card, Stack* stack);
// Runs the attribute's effect of that phase, when it has one.
std::uint32_t runPhaseEffect(AttachedObject* record, std::uint32_t phase, Game* game, Sprite* card, Stack* stack);

// Calls the handler for every attribute on the card in attachment order; the
// smallest non-zero answer, 0 when none.
std::uint32_t forEachAttribute(Sprite* card, AttributeHandler handler, std::uint32_t phase, Game* game,
                               Stack* stack);

// The display sprites are sprites of a card game's layer: they are looked up
// when the first game starts and forgotten when the last one goes.
void resolveDisplays(const Context& context);
void clearDisplays();

// Draws a display sprite in the place and turn of a record drawn at (x, y),
// tinted by the host's colour.
void drawOverlay(Sprite* display, const SpriteDrawData& host, float x, float y);
// The scale a sprite is drawn at, negative while a card shows its back.
float drawnScale(const Sprite* sprite);

} // namespace cards
} // namespace kesto
