// A card game that plays itself without drawing: the player's turn list
// plays the hand's top card onto the field at once, the computer answers
// with its first fit, and played cards come back under the deck, so the
// game never runs out. Each round is one tick's worth of plays (the game
// holds itself to a bound per tick); the rate is plays per second.

#include "core/array_allocation.h"
#include "core/clock.h"
#include "core/deferred_call_queue.h"
#include "core/random_stream.h"
#include "core/xml_document.h"
#include "games/card_game.h"
#include "games/card_game_actions.h"
#include "games/card_records.h"
#include "games/card_tables.h"
#include "scene/containers/layer.h"
#include "scene/script/action_registration.h"
#include "scene/sprites/marker_sprite.h"
#include "script/action_list.h"
#include "script/action_runs.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace kesto {
namespace {

// A card document parsed from text; freed with its root.
class CardText {
public:
    explicit CardText(const std::string& text)
    {
        auto* buffer = static_cast<char*>(allocateArray(text.size()));
        std::memcpy(buffer, text.data(), text.size());
        root_ = parseXmlDocument("bench", buffer, buffer, static_cast<std::uint32_t>(text.size()), false);
    }
    ~CardText() { freeXmlDocument(root_); }
    CardText(const CardText&) = delete;
    CardText& operator=(const CardText&) = delete;

    const XmlElement* get() const { return root_; }

private:
    XmlElement* root_ = nullptr;
};

void addMarker(Layer& layer, const char* name)
{
    CardText element("<marker/>");
    auto* sprite = new MarkerSprite(&layer, element.get(), Clock::get(""));
    sprite->name = name;
    layer.addSprite(sprite, nullptr);
}

void BM_CardGamePlays(benchmark::State& state)
{
    registerActions();
    registerCardGameNames();
    connectActionRunHooks();
    RandomStream::get("")->reseed(1);
    {
        CardText deck(R"(<card_deck name="bench"><c name="a"/><c name="b"/><c name="c"/><c name="d"/>)"
                      R"(<c name="e"/><c name="f"/><c name="g"/><c name="h"/></card_deck>)");
        resourceItems::readCardDeck(deck.get());
    }
    Layer layer("table", false);
    for (const char* name : {"table", "base", "deck", "hand", "computer", "field"})
        addMarker(layer, name);
    CardText turn(R"(<l><play_card from_stack="hand" to_stack="field"/></l>)");
    layer.actionLists["turn"] = makeActionList(turn.get(), true);
    CardText game(R"(<card_game table="table" base="base" common_deck="bench" reclaim_cards="1")"
                  R"( player_turn_actions="turn"><stacks><stack type="common_deck" sprite="deck"/>)"
                  R"(<stack type="player_hand" sprite="hand"><and/></stack>)"
                  R"(<stack type="computer_hand" sprite="computer"><and/></stack>)"
                  R"(<stack type="field" sprite="field"><and/></stack></stacks></card_game>)");
    void* slot = nullptr;
    cards::createCardGame(game.get(), &layer, nullptr, &slot);
    auto* played = static_cast<cards::Game*>(slot);
    played->start();
    // The first turn list runs with the first play's turn start.
    played->passTurn();
    std::int64_t plays = 0;
    for (auto _ : state) {
        DeferredCallQueue::instance().run();
        plays += played->playsThisTick;
    }
    state.SetItemsProcessed(plays);
    stopAllActionRuns();
    layer.actionLists.clear();
}
BENCHMARK(BM_CardGamePlays);

} // namespace
} // namespace kesto
