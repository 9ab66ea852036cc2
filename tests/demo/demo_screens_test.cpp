// The demo's game data and screens as the engine's scene loads them from the
// archive the build packed: the game data with its colours and its loading
// screen, the title and the second screen as layers with their sections, the
// sprites whose kinds the engine registers built from the demo's documents,
// pictures, font and string table, and the title drawn by the layer stack
// through the software renderer, with the demo's sparkle system on a button.

#include "actions/scene_action_registration.h"
#include "core/clock.h"
#include "core/file_loader.h"
#include "core/random_stream.h"
#include "particles/emitter.h"
#include "particles/emitter_instance.h"
#include "particles/emitter_templates.h"
#include "particles/entry_counting_modifiers.h"
#include "particles/particle_registration.h"
#include "particles/particle_system_definition.h"
#include "particles/particle_system_instance.h"
#include "platform/compat/testing.h"
#include "platform/render/image.h"
#include "platform/text/freetype_library.h"
#include "platform/text/string_table.h"
#include "scene/containers/game_data.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/scene_elements.h"
#include "scene/script/action_registration.h"
#include "scene/sprites/background_sprite.h"
#include "scene/sprites/flipbook_player.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite_kinds.h"
#include "scene/sprites/string_sprite.h"
#include "script/action_runs.h"
#include "tests/demo/demo_folder.h"
#include "tests/support/renderer_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kesto::test {
namespace {

constexpr std::uint32_t kGold = 0xFFFFD678;
constexpr std::uint32_t kInk = 0xFF181E34;

std::vector<std::string> spriteNames(const SpriteContainer& container)
{
    std::vector<std::string> names;
    for (const Sprite* sprite : container.sprites)
        names.push_back(sprite->name);
    return names;
}

std::u16string textOf(SpriteContainer& container, const char* spriteName)
{
    std::u16string text;
    if (auto* string = dynamic_cast<StringSprite*>(container.findSprite(spriteName)))
        string->getText(text);
    return text;
}

// The game data loaded as the splash drives it, one step a tick; its start
// list, which sets the title, is the scripted session's to run. The screens
// are put on the stack as set_screen puts them, and run their start lists
// once loaded; the tests step those runs themselves.
class DemoScreensTest : public RendererFixture {
protected:
    void SetUp() override
    {
        folder.enter();
        FileLoader::mountArchives();
        startFreeType();
        registerSceneElements();
        registerSpriteKinds();
        registerActions();
        registerSceneActions();
        registerParticleNames();
        connectActionRunHooks();
        StringTable& table = StringTable::instance();
        table.requestLanguage("en");
        for (int polls = 0; polls < 100 && table.poll(); ++polls) {
        }
        ASSERT_FALSE(table.poll());
        ASSERT_TRUE(start(800, 600));
        updateGlobalTime();
        gameData = GameData::instance();
        for (int tick = 0; tick < 100 && gameData->loadStep(); ++tick) {
        }
        ASSERT_FALSE(gameData->isLoading());
    }

    void TearDown() override
    {
        LayerStack::shutdown();
        clearParticleSystemDefinitions();
        StringTable::destroyInstance();
        releaseAllImages();
        stopFreeType();
        FileLoader::unmountAll();
    }

    // The screen put on the stack and loaded over the ticks.
    static Layer* loadScreen(const std::string& name)
    {
        Layer* screen = loadLayer(name, true, true, nullptr);
        for (int tick = 0; tick < 100 && screen->isLoading(); ++tick)
            LayerStack::updateAll();
        return screen;
    }

    // Moves virtual time on, updates the scene and draws it.
    const compat::Frame& drawAfter(unsigned milliseconds)
    {
        compat::advanceVirtualTime(milliseconds);
        updateGlobalTime();
        LayerStack::updateAll();
        LayerStack::drawAll();
        return present();
    }

    DemoFolder folder;
    GameData* gameData = nullptr;
};

TEST_F(DemoScreensTest, TheGameDataNamesItsColoursAndLoadsItsLoadingScreenBehindTheSplash)
{
    EXPECT_EQ(gameData->namedColors, (std::map<std::string, std::uint32_t>{{"gold", kGold}, {"ink", kInk}}));
    for (const char* screen : {"loading", "title", "second", "pegs", "cards"})
        EXPECT_TRUE(layerFileExists(screen)) << screen;

    Layer* loading = gameDataLoadingScreen();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->name, "loading");
    EXPECT_FALSE(loading->isLoading()) << "the game data's walk waits for its loading screen";
    EXPECT_EQ(spriteNames(*loading), (std::vector<std::string>{"", "message"}));
    EXPECT_EQ(loading->findSprite("message")->color, kGold) << "a colour the game data names";
    EXPECT_EQ(textOf(*loading, "message"), u"Loading\u2026");

    // With no screen on the stack yet, the loading screen is drawn.
    expectHash(drawAfter(0), 0x71e0651d650f009eull, "demo_loading");
    EXPECT_TRUE(loading->shown);
}

TEST_F(DemoScreensTest, TheTitleLoadsOnTheStackWithItsSectionsAndHidesTheLoadingScreen)
{
    Layer* title = loadScreen("title");
    ASSERT_FALSE(title->isLoading());
    EXPECT_EQ(spriteNames(*title),
              (std::vector<std::string>{"", "heading", "tagline", "greeting", "welcome", "spinner", "rider", "play",
                                        "play_label", "quit", "quit_label", "cleared", "language",
                                        "language_label", "options", "options_label", "help", "credits",
                                        "credits_label", "pegs", "pegs_label", "airfield", "airfield_label",
                                        "cards", "cards_label", "confetti"}));
    EXPECT_EQ(title->width, 800u) << "the size its background gives it";
    EXPECT_EQ(title->height, 600u);
    EXPECT_EQ(title->findSprite("heading")->color, kGold);
    EXPECT_EQ(title->actionLists.count("leave"), 1u) << "the title's own action list";
    for (const char* button : {"play", "quit", "language", "options", "credits", "pegs", "airfield", "cards"})
        EXPECT_TRUE(title->findSprite(button)->actionSet) << button << " takes the set its document binds to it";

    auto* spinner = dynamic_cast<FlipbookSprite*>(title->findSprite("spinner"));
    ASSERT_TRUE(spinner && spinner->flipbook);
    EXPECT_EQ(spinner->flipbook->pageCount(), 8u);
    EXPECT_EQ(spinner->flipbook->frameRate, 10u);
    EXPECT_EQ(spinner->points, (std::vector<IntPoint>{{0, -22}, {0, 22}})) << "the points of title.ked";
    EXPECT_EQ(textOf(*title, "help"), u"Escape: back to the title, or quit") << "an entry of the string table's group";

    expectHash(drawAfter(0), 0xb37d208508883a0full, "demo_title_page_0");
    EXPECT_FALSE(gameDataLoadingScreen()->shown) << "every screen of the stack is drawn";
    EXPECT_EQ(spinner->player.current, 0u);
    expectHash(drawAfter(400), 0xa2bb4272b0811e78ull, "demo_title_page_4");
    EXPECT_EQ(spinner->player.current, 4u);
    auto* tagline = dynamic_cast<StringSprite*>(title->findSprite("tagline"));
    ASSERT_NE(tagline, nullptr);
    EXPECT_EQ(tagline->typedCount, 16) << "the start list types the tagline in at forty letters a second";
    Sprite* rider = title->findSprite("rider");
    EXPECT_FLOAT_EQ(rider->location.x, 400.0f) << "the title's start list glues it to the bright dot";
    EXPECT_FLOAT_EQ(rider->location.y, 297.0f);
}

TEST_F(DemoScreensTest, TheSecondScreenLoadsOnTheStackAndIsDrawnInTheGameDatasInk)
{
    Layer* second = loadScreen("second");
    ASSERT_FALSE(second->isLoading());
    EXPECT_EQ(LayerStack::top(), second);

    EXPECT_EQ(spriteNames(*second),
              (std::vector<std::string>{"", "heading", "heading_place", "panel", "sun_left", "sun_right", "all_found",
                                        "tokens", "star", "goal", "digit_7", "digit_2", "digit_5", "answer",
                                        "star_1", "star_2", "star_3", "well_done", "hint", "back", "back_label",
                                        "item_1", "item_2", "item_3", "items_left", "spout", "splash_pool",
                                        "splash", "star_count"}));
    EXPECT_EQ(second->width, 800u);
    EXPECT_EQ(second->height, 600u);
    EXPECT_TRUE(second->findSprite("back")->actionSet);
    EXPECT_EQ(second->findSprite("heading")->color, kInk);
    EXPECT_EQ(second->findSprite("hint")->color, kInk);
    EXPECT_EQ(textOf(*second, "hint"), u"Back, or Escape, returns to the title.");
    EXPECT_EQ(second->actionLists.count("to_title"), 1u);
    // The start list has set the sky, whose frames have not loaded yet: the
    // backdrop picture is held on screen meanwhile. The heading still waits
    // left of the screen.
    ASSERT_NE(second->backgroundSprite(), nullptr);
    EXPECT_EQ(second->backgroundSprite()->backgroundName, "sky");
    EXPECT_TRUE(second->backgroundSprite()->isLoadingFrames());
    expectHash(drawAfter(0), 0x27ae96658752cba7ull, "demo_second");
}

TEST_F(DemoScreensTest, TheSecondScreensStartListLoopsTheSkyFromTheGeneratedFrameFiles)
{
    Layer* second = loadScreen("second");
    BackgroundSprite* background = second->backgroundSprite();
    ASSERT_NE(background, nullptr);
    for (int tick = 0; tick < 100 && background->isLoadingFrames(); ++tick)
        updateActionRuns();
    ASSERT_FALSE(background->isLoadingFrames());
    EXPECT_EQ(background->player.frameCount, 6u);
    EXPECT_EQ(background->pages.size(), 3u) << "two frames a file";
    EXPECT_EQ(background->player.pageByName("dawn"), 0u);
    EXPECT_EQ(background->player.pageByName("noon"), 3u);
    EXPECT_EQ(background->player.mode, kPlayModeLoop) << "the start list's mode, once loaded";
    EXPECT_TRUE(background->visible);
    // Then the list gives the panel a solid gold glow.
    const Sprite* panel = second->findSprite("panel");
    EXPECT_EQ(panel->glowColor, 0xFFFFD678u);
    EXPECT_FLOAT_EQ(panel->glowSize, 0.02f);
    EXPECT_TRUE(panel->glowInside);
    // The panel's fade in has begun, from transparent, and the heading's
    // slide with it; no run steps here, so both stay at their start.
    EXPECT_EQ(panel->color >> 24, 0u);
    EXPECT_LT(second->findSprite("heading")->location.x, 0.0f);

    // Six frames a second: frame 0 at once, frame 3 some 560 ms later, the
    // display refreshing 60 times a second.
    expectHash(drawAfter(0), 0xbf33c70b80d5e027ull, "demo_sky_dawn");
    EXPECT_EQ(background->player.current, 0u);
    for (int present = 0; present < 33; ++present)
        drawAfter(0);
    expectHash(drawAfter(0), 0xe9aa06af37a63517ull, "demo_sky_noon");
    EXPECT_EQ(background->player.current, 3u);
}

TEST_F(DemoScreensTest, TheSparkleSystemRisesFromThePlayButton)
{
    Layer* title = loadScreen("title");
    Sprite* play = title->findSprite("play");
    ASSERT_NE(play, nullptr);
    // The title's start list adds the system on the button and starts it.
    ParticleSys::ParticleSystemInstance* instance = findParticleSystem("sparkle");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->sprite, play);
    EXPECT_TRUE(instance->active);
    ParticleSystemDefinition* sparkle = findParticleSystemDefinition("sparkle");
    ASSERT_NE(sparkle, nullptr);
    for (int poll = 0; poll < 50 && sparkle->poll(); ++poll) {
    }
    ASSERT_FALSE(sparkle->pending);
    EXPECT_EQ(sparkle->max, 40u) << "read from the packed archive";
    ASSERT_NE(sparkle->particleSprite, nullptr);
    for (int poll = 0; poll < 50 && sparkle->particleSprite->isLoading(); ++poll)
        updateActionRuns();
    ASSERT_FALSE(sparkle->particleSprite->isLoading());

    particleRandomStream().reseed(2026);
    for (int frame = 0; frame < 9; ++frame)
        drawAfter(50);
    // Within half a second the sparks, each living 0.8 s, have not filled the
    // pool of 40. They are drawn behind the button: those above it show.
    expectHash(drawAfter(50), 0x23852dd7d1847673ull, "demo_title_sparkle");
    EXPECT_EQ(instance->liveCount(), 32);
}

TEST_F(DemoScreensTest, TheGameDatasConfettiPrimedOnTheTitle)
{
    SharedPtr<Emitter> confetti = findEmitterTemplate("confetti");
    ASSERT_TRUE(confetti) << "the game data declares the template";
    EXPECT_TRUE(confetti->loaded) << "read from the packed archive while the game data loaded";
    EXPECT_EQ(confetti->max, 60u);
    EXPECT_TRUE(confetti->burst);
    EXPECT_EQ(confetti->kind, EmitterKind::kDisplays);

    Layer* title = loadScreen("title");
    Sprite* spinner = title->findSprite("spinner");
    Sprite* piece = title->findSprite("confetti");
    ASSERT_TRUE(spinner && piece);
    EXPECT_FALSE(piece->visible) << "only the emitter shows the piece";
    drawAfter(0);
    AttachedObject* burst =
        createEmitterInstance(confetti, 0, title, spinner, "", "confetti", false, piece, 0, "", true, 0.0f);
    ASSERT_NE(burst, nullptr);
    // A second of particles already in flight: 62 frames of 16 ms, the
    // first of which only starts the clock.
    activateEmitterInstance(1000, 16, spinner, burst);
    EmitterInstance* instance = emitterInstanceOf(burst);
    EXPECT_EQ(instance->age, 976u);
    int live = 0;
    for (const EmitterParticle2& particle : instance->particles2)
        live += particle.age != 0 ? 1 : 0;
    EXPECT_EQ(live, 60) << "one burst fills the pool";
    expectHash(drawAfter(0), 0xb788a21be77f558bull, "demo_title_confetti");
}

TEST_F(DemoScreensTest, ConfettiFallsIntoTheSecondScreensPoolAndSplashes)
{
    Layer* second = loadScreen("second");
    Sprite* spout = second->findSprite("spout");
    Sprite* pool = second->findSprite("splash_pool");
    Sprite* splash = second->findSprite("splash");
    ASSERT_TRUE(spout && pool && splash);
    EXPECT_EQ(splash->color >> 24, 0u) << "the line waits transparent";
    // The start list steps on with the frames; at its end it turns the strip
    // under the panel upside down, throws the confetti from it and binds the
    // pool's trigger to it.
    for (int frame = 0; frame < 100 && !spout->findAttached("catch"); ++frame) {
        drawAfter(16);
        updateActionRuns();
    }
    EXPECT_NEAR(spout->angle, kPi, 1e-5f);
    ASSERT_NE(emitterInstanceOf(spout->findAttached("confetti")), nullptr);
    auto* counting = dynamic_cast<particleModifiers::Trigger*>(particleModifierOf(pool->findAttached("catch")));
    ASSERT_NE(counting, nullptr);
    ASSERT_NE(spout->findAttached("catch"), nullptr);
    for (int frame = 0; frame < 150 && counting->count < 10; ++frame) {
        drawAfter(16);
        updateActionRuns();
    }
    EXPECT_GE(counting->count, 10u);
    updateActionRuns();
    EXPECT_EQ(splash->color >> 24, 255u) << "the threshold list shows the line";
    EXPECT_EQ(textOf(*second, "splash"), u"Splash!");
    expectHash(drawAfter(16), 0x35f6bf77a4bd6191ull, "demo_second_splash");
}

} // namespace
} // namespace kesto::test
