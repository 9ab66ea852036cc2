// The pile of a stack: cards come and go at the top, or slip in at the
// bottom; only the top card shows.

#include "games/card_stack.h"

#include "scene/containers/drawn_with_layer.h"
#include "scene/containers/game_data.h"
#include "scene/input/pointer.h"
#include "scene/sprites/sprite.h"
#include "script/action_runs.h"

namespace kesto::cards {
namespace {

void runWithoutCallback(const SharedPtr<ActionList>& list, const Context& context)
{
    if (list)
        runActionList(context, nullptr, nullptr, list, nullptr);
}

} // namespace

void Stack::enterCard(Sprite* card)
{
    // The game data is never drawn: its table keeps the card away from its
    // own layer's drawing, and the stack sprite draws it.
    if (GameData* gameData = GameData::instance())
        setDrawWithLayer(card, container, gameData, true);
    else
        setDrawWithLayer(card, nullptr, nullptr, false);
    card->setActionSet(actionSet);
    refreshPointersOverSprite(card);
}

void Stack::takeTop()
{
    if (pile.empty())
        return;
    Sprite* card = pile.back();
    pile.pop_back();
    setDrawWithLayer(card, nullptr, nullptr, false);
    if (sprite) {
        card->location = sprite->location;
        card->scale = sprite->scale;
        card->aspect = sprite->aspect;
        card->color = sprite->color;
    }
    if (!pile.empty())
        pile.back()->setVisible(true);
}

void Stack::placeOnTop(Sprite* card)
{
    if (!card)
        return;
    if (Sprite* covered = top())
        covered->setVisible(false);
    enterCard(card);
    pile.push_back(card);
    SharedPtr<ActionList> ownerList;
    if (game && game->isCommonCard(card))
        ownerList = commonActions;
    else if (game && game->isComputerCard(card))
        ownerList = computerActions;
    else if (game && game->isPlayerCard(card))
        ownerList = playerActions;
    runWithoutCallback(ownerList, spriteContext());
}

void Stack::placeAtBottom(Sprite* card)
{
    if (!card)
        return;
    enterCard(card);
    card->setVisible(pile.empty());
    pile.push_front(card);
}

void Stack::reset()
{
    computerValue = 0;
    playerValue = 0;
    updateDisplays();
    activeTriggers = triggers;
    while (!pile.empty())
        takeTop();
    for (const TokenSlot& slot : tokenSlots)
        if (resourceItems::CardToken* token = slot.slot ? tokenOf(slot.slot) : nullptr)
            detachToken(slot.slot, token);
    enabled = true;
    runWithoutCallback(resetActions, spriteContext());
}

} // namespace kesto::cards
