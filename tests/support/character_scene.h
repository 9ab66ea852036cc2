#pragma once

#include "scene/characters/character.h"
#include "scene/containers/layer.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"

#include <functional>
#include <string>
#include <vector>

namespace kesto::test {

// Characters in a loaded room layer of 400 x 300 shown one to one on a
// window of that size, on virtual time. The room's nodes a (100, 100),
// b (200, 100), c (200, 200) and d (100, 200) form a navigation network:
// a - b - c both ways, a - d both ways with weight 5, and the named link
// "shortcut" d - c, not connected. The test actions and the latent test
// action are registered; the runs, the watches and the character listener
// are connected.
class CharacterScene : public RendererFixture {
protected:
    CharacterScene();
    ~CharacterScene() override;

    // A character standing in the room, anchored to the sprite (or free),
    // of the room's size, with each animation a flipbook of `pages` pages
    // ("<name>" in the folder "anims"), loaded from a document that does not
    // exist: its body exists, idle.
    Character* addHero(Sprite* anchor, const std::vector<std::string>& animations, float stepPerTick,
                       std::uint32_t pages = 3);
    // One tick of the scene: 20 ms pass, the posted events, the layer stack's
    // update, the runs step.
    static void tick();
    // Ticks until the condition holds; false when it still does not after
    // `limit` ticks.
    static bool tickUntil(const std::function<bool()>& condition, int limit = 300);

    TempFolder folder;
    Layer* room = nullptr;
    Sprite* a = nullptr;
    Sprite* b = nullptr;
    Sprite* c = nullptr;
    Sprite* d = nullptr;
};

} // namespace kesto::test
