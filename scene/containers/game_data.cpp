/*
 * Creates the game's resident container, loads it over several events and plays its named screen
 * sequences. The load listener posts its own event again until loadStep reports the end, then runs
 * the start actions. Playing a sequence only selects it and posts an event; nextScreen answers
 * each such event by trying steps until a screen is set.
 */
#include "scene/containers/game_data.h"

#include "core/element_registries.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "scene/containers/game_flags.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_events.h"
#include "scene/containers/layer_stack.h"

namespace kesto {
namespace {

GameData* theGameData = nullptr;

void onLoadGameData(const EventLoadGameDataArgListType&)
{
    GameData* gameData = GameData::instance();
    if (gameData->loadStep())
        postEvent<EventLoadGameDataArgListType>();
    else
        gameData->runStartActions();
}

} // namespace

GameData::GameData() : ResourceLayer("GameData"), gameDataLoader(this, gameDataSectionRegistry())
{
    loadState = 3;
    // The start actions run from the load event's listener, not at the end of
    // the walk.
    gameDataLoader.completion = [](SpriteContainer*) {};
    Event<EventSetNextScreenArgListType>::connect(this, &GameData::nextScreen, nextScreenConnection_);
}

GameData::~GameData()
{
    // Through the layer stack, so that whatever refers to the loading screen
    // (runs of its shown and hidden lists among them) lets go of it first.
    if (loadingScreen)
        LayerStack::destroy(loadingScreen);
    // From here on gameDataLoadingScreen returns null, and a call to instance would create a new
    // object.
    theGameData = nullptr;
    Event<EventSetNextScreenArgListType>::disconnect(nextScreenConnection_);
}

GameData* GameData::instance()
{
    if (!theGameData) {
        theGameData = new GameData();
        LayerStack::addToCache(theGameData);
    }
    return theGameData;
}

std::string GameData::dataFilePath() const
{
    return "kesto_win\\gamedata.kls";
}

void GameData::playScreenSequence(std::string_view sequenceName)
{
    auto sequence = screenSequences.find(sequenceName);
    if (sequence == screenSequences.end())
        return;
    // Points into the map, whose entries stay where they are when others are added.
    currentSequence = &sequence->second;
    nextStep = 0;
    postEvent<EventSetNextScreenArgListType>();
}

void GameData::nextScreen(const EventSetNextScreenArgListType&)
{
    if (!currentSequence)
        return;
    while (nextStep < currentSequence->size()) {
        // The index moves on before the step is tried, so the next event continues after it. Take
        // the steps {"", a}, {f, b} and {"", c} with flag f set: the first event sets a, the
        // second passes over b and sets c, and later events find nextStep at 3 and do nothing.
        const ScreenSequenceStep& step = (*currentSequence)[nextStep++];
        if (step.empty() || (!step.front().empty() && activeGameFlagIsSet(step.front())))
            continue;
        for (std::size_t screen = 1; screen < step.size(); ++screen)
            if (setScreen(step[screen]))
                return;
    }
}

void GameData::connectStartupHooks()
{
    connectForProcess<EventLoadGameDataArgListType>(onLoadGameData);
}

Layer* gameDataLoadingScreen()
{
    return theGameData ? theGameData->loadingScreen : nullptr;
}

} // namespace kesto
