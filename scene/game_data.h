#pragma once

#include "core/document_loader.h"
#include "core/event_policy.h"
#include "scene/sprite_container.h"

#include <cstdint>
#include <map>
#include <string>

namespace kesto {

// Posted by the splash once the game data has loaded and again by its own
// listener while the game data's load step is busy; when the load is done,
// the game data's start actions run.
struct EventLoadGameDataArgListType {
    using Policy = Dispatcher;
    int unused = 0;
};

// The game's one resident container: "kesto_win\gamedata.kls" with its named
// colours and the resources every layer can use. It lives in the layer
// stack's cache list until exit.
class GameData : public SpriteContainer {
public:
    // The game data, created on first use (not loaded).
    static GameData* instance();

    ~GameData() override;

    bool isLoading() override { return !loader_.done; }
    bool loadStep() override { return loader_.loadStep(); }
    void unload() override { loader_.unload(); }
    std::string dataFilePath() const override;

    // Colours 0xAARRGGBB by name, from the game data's "colors" section.
    std::map<std::string, std::uint32_t> namedColors;

    // Connects the listener that drives the load over the ticks.
    static void connectStartupHooks();

private:
    GameData();

    DocumentLoader loader_;
};

} // namespace kesto
