#pragma once

#include "core/app_lifetime.h"
#include "core/clock.h"
#include "core/element_registries.h"
#include "state/level_record.h"
#include "state/levels_section.h"
#include "state/tokens_section.h"
#include "tests/state/state_action_scene.h"

#include <string>

namespace kesto::test {

// The game state's scene with a game clock of its own and levels read from
// "level_data" texts; the level lists are emptied again at the end.
class LevelScene : public StateActionScene {
protected:
    LevelScene()
    {
        updateGlobalTime();
        advance(1000);
        appLifetime().gameClock = &gameClock;
    }
    ~LevelScene() override
    {
        appLifetime().gameClock = nullptr;
        forgetLevels();
    }

    // Walks the resource elements of the text as the game data would.
    void define(const std::string& items)
    {
        ParsedDocument document("<gamedata>" + items + "</gamedata>");
        ASSERT_NE(document.get(), nullptr);
        for (const XmlElement* child = document.get()->firstChild; child; child = child->nextSibling) {
            void* slot = nullptr;
            resourceItemRegistry().begin(child, room, nullptr, &slot);
        }
    }
    static void forgetLevels()
    {
        levelList().clear();
        placeholderLevelList().clear();
        inheritedRequirements().clear();
    }
    static void advance(unsigned milliseconds)
    {
        compat::advanceVirtualTime(milliseconds);
        updateGlobalTime();
    }
    static profileSections::Levels& levels() { return *activeSection<profileSections::Levels>(); }
    static profileSections::Tokens& tokens() { return *activeSection<profileSections::Tokens>(); }

    Timer gameClock;
};

} // namespace kesto::test
