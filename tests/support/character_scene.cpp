/*
 * Builds a loaded room layer with four nodes and a navigation network for character tests, and
 * steps it on virtual time. The constructor registers the kinds and hooks first, then loads the
 * layer, adds the nodes and builds the network whose links name them. addHero puts a character
 * into the room and runs tickUntil, which repeats tick until the body exists. The destructor takes
 * things down in the order runs, layers, hooks.
 */
#include "tests/support/character_scene.h"

#include "app/window.h"
#include "core/app_events.h"
#include "core/clock.h"
#include "core/deferred_call_queue.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "platform/compat/testing.h"
#include "scene/characters/navigation_network.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/scene_elements.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite_kinds.h"
#include "script/action_runs.h"
#include "script/watched.h"
#include "tests/support/flipbook_pages.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_latent_action.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

namespace kesto::test {
namespace {

Sprite* addNode(Layer* layer, const char* name, float x, float y)
{
    auto* node = new TestSprite(name);
    node->location = KestoPoint{x, y};
    layer->addSprite(node, nullptr);
    return node;
}

} // namespace

CharacterScene::CharacterScene()
{
    folder.enter();
    registerSceneElements();
    registerSpriteKinds();
    registerTestActions();
    registerTestLatentAction();
    connectWatchedHooks();
    connectActionRunHooks();
    connectCharacterHooks();
    // The log is not a member of the fixture, so marks of an earlier test in this process could
    // still be in it.
    markLog().clear();
    EXPECT_TRUE(start(400, 300));

    room = new Layer("room", false);
    LayerStack::state().stack.push_back(room);
    while (room->loadStep()) {
    }
    room->setBackground(nullptr, 400, 300);
    a = addNode(room, "a", 100.0f, 100.0f);
    b = addNode(room, "b", 200.0f, 100.0f);
    c = addNode(room, "c", 200.0f, 200.0f);
    d = addNode(room, "d", 100.0f, 200.0f);
    // Each pair is written at one end alone: a lists b, but b does not list a, and c has no entry
    // of its own.
    ParsedDocument network("<navigation_network>"
                           "<n name=\"a\"><l sprite=\"b\"/><l sprite=\"d\" weight=\"5\"/></n>"
                           "<n name=\"b\"><l sprite=\"c\"/></n>"
                           "<n name=\"d\"><l sprite=\"c\" name=\"shortcut\" connected=\"0\"/></n>"
                           "</navigation_network>");
    room->navigationNetworkPtr = std::make_unique<NavigationNetwork>(network.get(), room);
}

CharacterScene::~CharacterScene()
{
    // The runs stop while the layers they may act on still exist, and the hooks stay connected
    // through both steps.
    stopAllActionRuns();
    LayerStack::shutdown();
    disconnectStartupHooks();
}

Character* CharacterScene::addHero(Sprite* anchor, const std::vector<std::string>& animations, float stepPerTick,
                                   std::uint32_t pages)
{
    Character* hero = addCharacter("hero", room, anchor);
    hero->setBackground(nullptr, 400, 300);
    // The speed is per second, the argument per tick of the display: 2 at a rate of 60 gives 120
    // and a reciprocal of 1/120. A step of 0 would make the reciprocal infinite.
    hero->speed = stepPerTick * static_cast<float>(displayRefreshRate());
    hero->speedReciprocal = 1.0f / hero->speed;
    for (const std::string& name : animations)
        hero->anims[name] = flipbookOfPages(pages, name);
    tickUntil([hero] { return hero->body != nullptr; });
    return hero;
}

void CharacterScene::tick()
{
    // The time moves before the clock is updated, so events, layers and runs of this tick all come
    // after the new time is set.
    compat::advanceVirtualTime(20);
    updateGlobalTime();
    DeferredCallQueue::instance().run();
    LayerStack::updateAll();
    updateActionRuns();
}

bool CharacterScene::tickUntil(const std::function<bool()>& condition, int limit)
{
    // The condition is tested before each tick, so one that already holds costs no time, and once
    // more after the last tick.
    for (int i = 0; i < limit; ++i) {
        if (condition())
            return true;
        tick();
    }
    return condition();
}

} // namespace kesto::test
