#pragma once

// A room layer for the puzzle tests: sprites and sections packed and loaded
// on the stack, puzzles built through the kind registry into a state of the
// test's own, and lists run in the room.

#include "games/solve_item.h"
#include "games/solve_state.h"
#include "scene/containers/layer.h"
#include "scene/sprites/sprite_kinds.h"
#include "script/action_runs.h"
#include "script/context.h"
#include "tests/support/layer_scene.h"
#include "tests/support/test_actions.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kesto::test {

// What one evaluation of an item gave.
struct Figures {
    bool solved = false;
    int total = 0;
    int solvedCount = 0;
    bool operator==(const Figures&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Figures& figures)
{
    return out << (figures.solved ? "solved " : "unsolved ") << figures.solvedCount << "/" << figures.total;
}

class PuzzleRoom : public LayerScene {
protected:
    PuzzleRoom() { registerSpriteKinds(); }
    // The items built here go with `scratch`, before the base shuts the
    // stack with the room down.
    ~PuzzleRoom() override { stopAllActionRuns(); }

    // `more` packs further files beside the room, e.g. a second layer.
    void loadRoom(const std::string& sprites, const std::string& sections = "<layer/>", DataFiles more = {})
    {
        more.push_back({"kesto_win/room/room.kel", "<layer version=\"2\">" + sprites + "</layer>"});
        more.push_back({"kesto_win/room/room.kls", sections});
        ASSERT_TRUE(data.pack(more));
        room = loadLayer("room", true, true, nullptr);
        ASSERT_GT(ticksToLoad(room), 0);
        markLog().clear();
    }

    template <class Item>
    Item* build(const std::string& elementText)
    {
        ParsedDocument element(elementText);
        room->currentSolveTarget = &scratch;
        void* slot = nullptr;
        EXPECT_FALSE(SolveItem::beginElement(element.get(), room, nullptr, &slot)) << "never loading";
        room->currentSolveTarget = nullptr;
        auto* item = dynamic_cast<Item*>(static_cast<SolveItem*>(slot));
        EXPECT_NE(item, nullptr) << elementText;
        return item;
    }

    Figures evaluate(SolveItem* item)
    {
        Figures figures;
        figures.solved = item->evaluate(room, figures.total, figures.solvedCount);
        return figures;
    }

    void run(const std::string& actions)
    {
        runActionList(Context{room}, nullptr, nullptr, listFromText(actions), nullptr);
    }

    Sprite* sprite(const char* name) const { return room->findSprite(name); }

    Layer* room = nullptr;
    SolveState scratch;
};

} // namespace kesto::test
