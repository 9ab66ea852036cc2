/*
 * Shows a game's scores, tells which card list holds a card, and starts the action lists that can
 * hold up a resolution. A ValueDisplay finds its sprites once, when built, and updateScoreDisplays
 * then feeds it the current scores. Lists that wait are counted in pendingRuns until their
 * completion calls resolve again.
 */
#include "games/card_game.h"

#include "core/easing.h"
#include "core/xml_element.h"
#include "games/card_stack.h"
#include "games/card_triggers.h"
#include "scene/script/number_text.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/flipbook_player.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/string_sprite.h"
#include "script/action_list.h"
#include "script/action_runs.h"

#include <algorithm>

namespace kesto::cards {
namespace {

bool holds(const std::vector<Sprite*>& cards, const Sprite* card)
{
    return card && std::find(cards.begin(), cards.end(), card) != cards.end();
}

} // namespace

std::uint32_t valueDisplayPage(std::uint32_t value, std::uint32_t maxValue, std::uint32_t frames)
{
    // With 10 frames and a maximum of 100, a value of 50 gives page 5 and 95 gives page 9. A value
    // of 100 gives 10, which the last line brings back to page 9.
    if (maxValue == 0 || frames == 0)
        return 0;
    // Clamped before the conversion: a value far above the maximum would not
    // fit the page's type.
    double page = std::min(static_cast<double>(frames) * (static_cast<double>(value) / maxValue),
                           static_cast<double>(frames));
    return std::min(static_cast<std::uint32_t>(page), frames - 1);
}

ValueDisplay::ValueDisplay(const XmlElement* element, const Context& context)
{
    std::string flipbookText = element->readText("flipbook");
    if (!flipbookText.empty())
        flipbook = ObjectRef(flipbookText, FlipbookSprite::registeredKindId()).resolveTyped(context);
    std::string stringText = element->readText("string");
    if (!stringText.empty())
        string = ObjectRef(stringText, StringSprite::registeredKindId()).resolveTyped(context);
    // The maximum and both sprites must be in place before the first update, which already
    // computes a page from them.
    element->readUnsigned("max_value", maxValue, 0);
    update(0);
}

void ValueDisplay::update(std::uint32_t value)
{
    // A flipbook sprite's own player is driven directly: asking the sprite
    // for it would restart the moving mode it is in.
    auto* book = dynamic_cast<FlipbookSprite*>(flipbook.get());
    if (FlipbookPlayer* player = book ? &book->player : flipbook ? flipbook->flipbookPlayer() : nullptr)
        player->playToPage(valueDisplayPage(value, maxValue, player->frameCount), easeLinear, false,
                           kPlayModePingpong);
    if (auto* text = dynamic_cast<StringSprite*>(string.get()))
        setNumberText(3, text, value, u",", 0);
}

int gameAttachmentTypeId()
{
    // The id is drawn on the first call and stays the same for the rest of the run.
    static const int id = newAttachmentTypeId();
    return id;
}

int cardAttachmentTypeId()
{
    static const int id = newAttachmentTypeId();
    return id;
}

bool Game::isCommonCard(const Sprite* card) const
{
    return holds(commonCards, card);
}

bool Game::isComputerCard(const Sprite* card) const
{
    return holds(computerCards, card);
}

bool Game::isPlayerCard(const Sprite* card) const
{
    return holds(playerCards, card);
}

void Game::updateScoreDisplays()
{
    if (computerDisplay)
        computerDisplay->update(computerScore);
    if (playerDisplay)
        playerDisplay->update(playerScore);
}

void Game::runResolutionList(const Context& context, const SharedPtr<ActionList>& list)
{
    if (!list)
        return;
    // A list that has ended when the call returns is not counted; one still waiting raises
    // pendingRuns, and its completion lowers it. The callback keeps a bare pointer to the game, so
    // waiting lists must be stopped before the game is destroyed.
    bool ended = runActionList(context, this, nullptr, list, [this](const SharedPtr<ActionList>&, Context, void*) {
        // A completion with no resolution running only settles the count.
        pendingRuns = std::max(pendingRuns - 1, 0);
        if (resolveStep != 0)
            resolve();
    });
    if (!ended)
        ++pendingRuns;
}

} // namespace kesto::cards
