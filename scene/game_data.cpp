/*
 * Creates the one game data container on demand and loads it in steps driven by events. Each load
 * event runs one step and posts the next event while the loader is busy; the event that finds it
 * done runs the start actions.
 */
#include "scene/game_data.h"

#include "core/element_registries.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "scene/layer_stack.h"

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

GameData::GameData() : SpriteContainer("GameData", true), loader_(this, gameDataSectionRegistry())
{
    // The start actions run from the load event's listener, not at the end of
    // the walk.
    loader_.completion = [](SpriteContainer*) {};
}

GameData::~GameData()
{
    // Lets a later instance() build a new container instead of returning the destroyed one.
    theGameData = nullptr;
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

void GameData::connectStartupHooks()
{
    connectForProcess<EventLoadGameDataArgListType>(onLoadGameData);
}

} // namespace kesto
