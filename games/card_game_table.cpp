// The card table: the game hung on the table sprite, its stacks and the cards
// it clones for the three decks, how cards are drawn, and its end.

#include "games/card_game.h"

#include "core/bool_attribute.h"
#include "core/color.h"
#include "core/random_stream.h"
#include "core/shuffle_vector.h"
#include "core/xml_element.h"
#include "games/card_attributes.h"
#include "games/card_records.h"
#include "games/card_stack.h"
#include "games/card_triggers.h"
#include "platform/render/sprite_draw_data.h"
#include "scene/containers/sprite_container.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_drawing.h"
#include "script/action_runs.h"
#include "state/card_deck_section.h"
#include "state/card_items.h"
#include "state/profile.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace kesto::cards {
namespace {

std::map<std::uint64_t, Game*>& gamesBySerial()
{
    static std::map<std::uint64_t, Game*> games;
    return games;
}

std::uint64_t nextGameSerial()
{
    static std::uint64_t serial = 0;
    return ++serial;
}

int& tableGameCount()
{
    static int count = 0;
    return count;
}

void eraseCard(std::vector<Sprite*>& cards, const Sprite* card)
{
    cards.erase(std::remove(cards.begin(), cards.end(), card), cards.end());
}

// A card lying face down (drawn at a scale of 0 or below) shows the back
// image, upright and at the card's size.
void drawCardBack(const Game& game, Sprite* card, const SpriteDrawData& cardData)
{
    if (drawnScale(card) * game.scale > 0.0f || !game.back)
        return;
    SpriteDrawData data;
    float anchor[2] = {0.0f, 0.0f};
    if (game.back->buildDrawData(data, anchor) == 0 || !data.image)
        return;
    data.x = cardData.x;
    data.y = cardData.y;
    data.upX = -cardData.upX;
    data.upY = -cardData.upY;
    data.applyAnchor(anchor[0], anchor[1]);
    data.color = multiplyColorsBy256(data.color, cardData.color);
    drawSpriteData(data);
}

} // namespace

Game* liveGame(std::uint64_t serial)
{
    auto found = gamesBySerial().find(serial);
    return found == gamesBySerial().end() ? nullptr : found->second;
}

int liveGameCount()
{
    return tableGameCount();
}

Game* findGame(const Sprite* sprite)
{
    if (!sprite)
        return nullptr;
    for (const AttachedObject* record : sprite->attached)
        if (record->typeId == gameAttachmentTypeId())
            return static_cast<Game*>(record->data);
    return nullptr;
}

Game::Game() : gameAttachment(gameAttachmentTypeId(), "", this), cardAttachment(cardAttachmentTypeId(), "", this)
{
    serial_ = nextGameSerial();
    gamesBySerial()[serial_] = this;
    cardAttachment.setAdjustDrawDataHook([this](Sprite*, const AttachedObject*, SpriteDrawData& data, bool) {
        data.upX *= scale;
        data.upY *= scale;
    });
    cardAttachment.setPostDrawHook(
        [this](Sprite* card, const AttachedObject*, SpriteDrawData& data) { drawCardBack(*this, card, data); });
    watchCardDetach();
}

// One record hangs on every card, and a sprite takes a record's detached hook
// away as it runs it: each run puts the hook back for the other cards.
void Game::watchCardDetach()
{
    cardAttachment.setDetachedHook([this](Sprite* card, const AttachedObject*) {
        watchCardDetach();
        forgetCard(card);
    });
}

Game::Game(Sprite* tableSprite, const XmlElement* element, SpriteContainer* tableContainer, const Context& context)
    : Game()
{
    container = tableContainer;
    table = tableSprite;
    gameAttachment.setDetachedHook([this](Sprite*, const AttachedObject*) {
        // The table has let go already.
        table = nullptr;
        delete this;
    });
    table->pushAttached(&gameAttachment);
    reclaimCards = getBoolAttribute(element, "reclaim_cards", false);
    dragCards = getBoolAttribute(element, "drag_cards", true);
    base = ObjectRef(element->readText("base")).resolve(context);
    if (std::string backText = element->readText("back"); !backText.empty())
        back = ObjectRef(backText).resolve(context);
    element->readFloat("scale", scale, 1.0f);
    counted_ = true;
    if (++tableGameCount() == 1)
        resolveDisplays(context);
    if (const XmlElement* child = element->findChild("computer_display"))
        computerDisplay = std::make_unique<ValueDisplay>(child, context);
    if (const XmlElement* child = element->findChild("player_display"))
        playerDisplay = std::make_unique<ValueDisplay>(child, context);
    computerTurnActions = ActionListRef(element->readText("computer_turn_actions"), true).resolveUnlessEmpty(context);
    playerTurnActions = ActionListRef(element->readText("player_turn_actions"), true).resolveUnlessEmpty(context);
    readStacks(element, context);
    if (const XmlElement* child = element->findChild("triggers"))
        for (const XmlElement* trigger = child->firstChild; trigger; trigger = trigger->nextSibling)
            triggers.push_back(getTrigger(trigger, context));
    activeTriggers = triggers;
}

void Game::readStacks(const XmlElement* gameElement, const Context& context)
{
    const XmlElement* stacksElement = gameElement->findChild("stacks");
    if (!stacksElement)
        return;
    for (const XmlElement* child = stacksElement->firstChild; child; child = child->nextSibling) {
        Stack* stack = stacks.emplace_back(std::make_unique<Stack>(child, context, this)).get();
        switch (stack->type) {
        case kCommonDeck:
            commonDeck = stack;
            if (const resourceItems::CardDeck* deck = resourceItems::findDeck(gameElement->readText("common_deck")))
                buildDeck(deck->cards, commonCards, stack);
            break;
        case kComputerDeck:
            computerDeck = stack;
            if (const resourceItems::CardDeck* deck = resourceItems::findDeck(gameElement->readText("computer_deck")))
                buildDeck(deck->cards, computerCards, stack);
            break;
        case kPlayerDeck:
            playerDeck = stack;
            if (const auto* section = activeSection<profileSections::CardDeck>())
                buildDeck(section->cards, playerCards, stack);
            break;
        default:
            break;
        }
    }
}

// A second deck stack of a side takes the deck over: the side's cards are
// built anew onto it, and the first keeps what it holds.
void Game::buildDeck(const std::vector<std::string>& names, std::vector<Sprite*>& cards, Stack* deck)
{
    std::vector<Sprite*> built;
    for (const std::string& name : names)
        if (Sprite* card = buildCard(name))
            built.push_back(card);
    shuffleOnto(built, deck);
    cards.insert(cards.end(), built.begin(), built.end());
}

Sprite* Game::buildCard(const std::string& name)
{
    if (!base || !container)
        return nullptr;
    Sprite* card = base->clone(base->clock);
    for (const std::string& attributeName : findCardData(name))
        if (resourceItems::CardAttribute* attribute = resourceItems::findAttribute(attributeName))
            attachAttribute(card, attribute);
    card->pushAttached(&cardAttachment);
    container->addSprite(card, table);
    return card;
}

void Game::shuffleOnto(std::vector<Sprite*>& cards, Stack* deck)
{
    if (RandomStream* stream = RandomStream::get(""))
        shuffleVector(cards, *stream);
    if (deck)
        for (Sprite* card : cards)
            deck->placeOnTop(card);
}

Stack* Game::stackOfCard(const Sprite* card) const
{
    if (!card)
        return nullptr;
    for (const auto& stack : stacks)
        if (std::find(stack->pile.begin(), stack->pile.end(), card) != stack->pile.end())
            return stack.get();
    return dragSource;
}

void Game::forgetCard(Sprite* card)
{
    eraseCard(commonCards, card);
    eraseCard(computerCards, card);
    eraseCard(playerCards, card);
    // A card destroyed in the player's hand ends the drag: no drop will come.
    if (draggedCard_ == card) {
        draggedCard_ = nullptr;
        dragSource = nullptr;
    }
    // A card destroyed while it is resolved ends its part in the play.
    if (activeCard == card) {
        activeCard = nullptr;
        cardPlaced = true;
    }
}

Game::~Game()
{
    cancelOwnerRuns(this, false);
    gamesBySerial().erase(serial_);
    stacks.clear();
    // Only a table's game built its cards and hangs on them; the lists of a
    // game put together by hand may name cards that are gone already.
    for (std::vector<Sprite*>* side : {&commonCards, &computerCards, &playerCards})
        while (counted_ && !side->empty()) {
            Sprite* card = side->back();
            if (!card->detach(&cardAttachment))
                side->pop_back();
        }
    computerDisplay.reset();
    playerDisplay.reset();
    if (counted_ && --tableGameCount() == 0)
        clearDisplays();
    if (table) {
        gameAttachment.detached = nullptr;
        table->detach(&gameAttachment);
    }
}

bool createCardGame(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void** userData)
{
    if (*userData)
        return false;
    Context context{document, nullptr, nullptr};
    SpriteContainer* tableContainer = nullptr;
    Sprite* tableSprite = ObjectRef(element->readText("table")).resolve(context, &tableContainer);
    if (tableSprite)
        *userData = new Game(tableSprite, element, tableContainer, context);
    return false;
}

} // namespace kesto::cards
