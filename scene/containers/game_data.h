#pragma once

#include "core/event_policy.h"
#include "scene/containers/document_loader.h"
#include "scene/containers/resource_layer.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {

class Layer;
struct EventSetNextScreenArgListType;

// Posted by the splash once the game data has loaded and again by its own
// listener while the game data's load step is busy; when the load is done,
// the game data's start actions run.
struct EventLoadGameDataArgListType {
    using Policy = Dispatcher;
    int unused = 0;
};

// One step of a screen sequence: the name of the flag that bypasses it
// (empty: none), then the screens to try in order.
using ScreenSequenceStep = std::vector<std::string>;
using ScreenSequence = std::vector<ScreenSequenceStep>;

// The game's one resident container: "kesto_win\gamedata.kls" with its named
// colours, its screen sequences, its loading screen and the resources every
// layer can use. It lives in the layer stack's cache list until exit. It has
// no sprite file or sprite points of its own, and its document is walked
// through the game-data sections; the resource layer's own walk stays idle.
class GameData : public ResourceLayer {
public:
    // The game data, created on first use (not loaded).
    static GameData* instance();

    // Destroys the loading screen and forgets the singleton.
    ~GameData() override;

    bool isLoading() override { return !gameDataLoader.done; }
    bool loadStep() override { return gameDataLoader.loadStep(); }
    void unload() override { gameDataLoader.unload(); }
    std::string dataFilePath() const override;

    // Starts the sequence of that name: its first step is tried at the next
    // tick. Nothing for a name without a sequence.
    void playScreenSequence(std::string_view sequenceName);
    // Sets the screen of the next step of the sequence being played, skipping
    // the steps whose bypass flag is set and those of which no screen exists.
    void nextScreen(const EventSetNextScreenArgListType& args);

    // Colours 0xAARRGGBB by name, from the game data's "colors" section.
    std::map<std::string, std::uint32_t> namedColors;
    std::map<std::string, ScreenSequence, std::less<>> screenSequences;
    // The sequence being played (null: none) and its step to try next.
    const ScreenSequence* currentSequence = nullptr;
    std::size_t nextStep = 0;
    // Shown over the scene while a container loads; owned.
    Layer* loadingScreen = nullptr;
    DocumentLoader gameDataLoader;

    // Connects the listener that drives the load over the ticks.
    static void connectStartupHooks();

private:
    GameData();

    int nextScreenConnection_ = 0;
};

// The game data's loading screen; null when there is no game data yet or it
// has none.
Layer* gameDataLoadingScreen();

} // namespace kesto
