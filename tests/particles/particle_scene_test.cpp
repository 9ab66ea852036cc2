// Particles driven entirely by a layer's documents, packed with kesto-pack
// and replayed on the null host in 16 ms frames: the start list reseeds the
// default stream, hangs a falling emitter on a cloud and a water pool and a
// trigger on the sprites below, and binds both to the emitter. After 120
// frames the pool's level, the thresholds passed and the live particles
// match a first run, and the frame matches its golden hash. A second layer
// rains physics particles onto a floor outline, pulled down by a force, and
// none ever sinks through it.

#include "actions/scene_action_registration.h"
#include "core/clock.h"
#include "core/file_loader.h"
#include "core/startup_hooks.h"
#include "particles/emitter_instance.h"
#include "particles/emitter_templates.h"
#include "particles/particle_registration.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/scene_elements.h"
#include "scene/script/action_registration.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_kinds.h"
#include "script/action_runs.h"
#include "script/watched.h"
#include "platform/render/image.h"
#include "state/flags_section.h"
#include "state/profile.h"
#include "state/profile_manager.h"
#include "state/state_registration.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto::test {
namespace {

// A 160 x 120 layer: a cloud at the top, the drop picture the particles
// show, a pool along the bottom and a red gauge bar above it.
const char kPondSprites[] = R"(<layer version="2">
  <background image="sky" left="0" right="160" top="0" bottom="120"/>
  <static name="cloud" image="cloud" left="0" right="15" top="0" bottom="7" x="80" y="12"/>
  <static name="drop" image="drop" left="0" right="3" top="0" bottom="3" x="-40" y="-40"/>
  <static name="gauge" image="gauge" left="0" right="99" top="0" bottom="3" x="80" y="60"/>
  <static name="pool" image="water" left="0" right="119" top="0" bottom="19" x="80" y="108"/>
</layer>)";

const char kPondDocument[] = R"(<layer>
  <emitter_template name="rain" file="rain"/>
  <action_list name="five"><set_flag flag="five"/></action_list>
  <action_list name="twenty"><set_flag flag="twenty"/></action_list>
  <start_actions>
    <reseed seed="7"/>
    <attach_emitter attach_to="cloud" display="drop" emitter="rain" name="rain" lifetime="60"/>
    <attach_modifier attach_to="pool" modifier="water_pool" name="pool" shape="bounds" attribute="level"
                     fill_speed="0.5" drain_delay="10"/>
    <attach_modifier attach_to="gauge" modifier="trigger" name="gauge" shape="bounds">
      <t threshold="5" actions="five"/><t threshold="20" actions="twenty"/>
    </attach_modifier>
    <bind_modifier emitter="cloud" modifier="pool" name="pool"/>
    <bind_modifier emitter="cloud" modifier="gauge" name="gauge"/>
  </start_actions>
</layer>)";

// A kind-1 drizzle from a strip under the cloud.
const char kRain[] = R"(<emitter>
  <particles max="80" emit_time="0.03" type="rectangle" width="40" height="2"/>
  <emit heading="170" max_heading="190" speed="70" max_speed="100"/>
  <lifetime particle="3" max_particle="4"/>
</emitter>)";

// Physics hail from the cloud onto a floor 100 pixels wide, pulled down.
const char kYardSprites[] = R"(<layer version="2">
  <background image="sky" left="0" right="160" top="0" bottom="120"/>
  <static name="cloud" image="cloud" left="0" right="15" top="0" bottom="7" x="80" y="12"/>
  <static name="drop" image="drop" left="0" right="3" top="0" bottom="3" x="-40" y="-40"/>
  <static name="ground" image="water" left="0" right="119" top="0" bottom="19" x="80" y="90"/>
</layer>)";

const char kYardPoints[] = R"(<points><sprite name="ground">
  <point x="-50" y="0"/><point x="50" y="0"/>
</sprite></points>)";

const char kYardDocument[] = R"(<layer>
  <emitter_template name="hail" file="hail"/>
  <start_actions>
    <reseed seed="7"/>
    <attach_emitter attach_to="cloud" display="drop" emitter="hail" name="hail" lifetime="60" radius="3"/>
    <attach_modifier attach_to="ground" modifier="block" name="floor" vertical_decay="0.4"/>
    <attach_modifier attach_to="ground" modifier="force" name="gravity" acceleration="-300"/>
    <bind_modifier emitter="cloud" modifier="ground" name="ground"/>
  </start_actions>
</layer>)";

const char kHail[] = R"(<emitter>
  <particles max="40" emit_time="0.05" type="rectangle" width="40" height="2"/>
  <emit heading="160" max_heading="200" speed="40" max_speed="80"/>
  <physics inertia="1"/>
</emitter>)";

class ParticleSceneTest : public RendererFixture {
protected:
    void SetUp() override
    {
        folder.enter();
        const DataFiles files = {
            {"kesto_win/pond/pond.kel", kPondSprites},
            {"kesto_win/pond/pond.kls", kPondDocument},
            {"kesto_win/yard/yard.kel", kYardSprites},
            {"kesto_win/yard/yard.ked", kYardPoints},
            {"kesto_win/yard/yard.kls", kYardDocument},
            {"kesto_win/emitters/rain.kem", kRain},
            {"kesto_win/emitters/hail.kem", kHail},
            {"kesto_win/pond/sky.dds", solidDxt1(0x2945)},
            {"kesto_win/pond/cloud.dds", solidDxt1(0xC618)},
            {"kesto_win/pond/drop.dds", solidDxt1(0x07FF)},
            {"kesto_win/pond/water.dds", solidDxt1(0x001F)},
            {"kesto_win/pond/gauge.dds", solidDxt1(0xF800)},
            {"kesto_win/yard/sky.dds", solidDxt1(0x2945)},
            {"kesto_win/yard/cloud.dds", solidDxt1(0xC618)},
            {"kesto_win/yard/drop.dds", solidDxt1(0xFFE0)},
            {"kesto_win/yard/water.dds", solidDxt1(0x03E0)},
        };
        ASSERT_TRUE(buildArchive(folder, "kesto_win/1.aeg", files));
        FileLoader::mountArchives();
        registerSceneElements();
        registerSpriteKinds();
        registerActions();
        registerSceneActions();
        registerGameStateNames();
        registerParticleNames();
        connectActionRunHooks();
        connectWatchedHooks();
        connectParticleHooks();
        ProfileManager::init();
        ASSERT_TRUE(start(160, 120));
        updateGlobalTime();
    }

    void TearDown() override
    {
        LayerStack::shutdown();
        ProfileManager::shutdown();
        clearEmitterTemplates();
        disconnectStartupHooks();
        releaseAllImages();
        FileLoader::unmountAll();
    }

    // The layer on the stack, loaded and past its start list.
    static Layer* loadScene(const std::string& name)
    {
        Layer* layer = loadLayer(name, true, true, nullptr);
        for (int tick = 0; tick < 100 && layer->isLoading(); ++tick) {
            LayerStack::updateAll();
            updateActionRuns();
        }
        EXPECT_FALSE(layer->isLoading()) << name;
        updateActionRuns();
        return layer;
    }

    // One 16 ms frame: the scene's update, the runs and the drawing, which
    // gives the sprites their drawn places. Presenting waits for the
    // display's refresh, so only the last frame is presented.
    static void frame()
    {
        compat::advanceVirtualTime(16);
        updateGlobalTime();
        LayerStack::updateAll();
        updateActionRuns();
        LayerStack::drawAll();
    }

    static bool flagSet(const std::string& flag)
    {
        auto* flags = activeSection<profileSections::Flags>();
        return flags && flags->saved.count(flag) != 0;
    }

    TempFolder folder;
};

TEST_F(ParticleSceneTest, RainFillsThePoolAndPassesTheGaugesThresholds)
{
    Layer* pond = loadScene("pond");
    Sprite* cloud = pond->findSprite("cloud");
    Sprite* pool = pond->findSprite("pool");
    ASSERT_TRUE(cloud && pool);
    EmitterInstance* rain = emitterInstanceOf(cloud->findAttached("rain"));
    ASSERT_NE(rain, nullptr);
    ASSERT_NE(pool->findAttached("pool"), nullptr);
    ASSERT_NE(pond->findSprite("gauge")->findAttached("gauge"), nullptr);
    for (int count = 0; count < 120; ++count)
        frame();
    int live = 0;
    for (const EmitterParticle1& record : rain->particles1)
        live += record.age != 0 ? 1 : 0;
    // Recorded once from this run.
    EXPECT_FLOAT_EQ(pool->attribute("level"), 0.0951999053f);
    EXPECT_TRUE(flagSet("five"));
    EXPECT_TRUE(flagSet("twenty"));
    EXPECT_EQ(live, 63);
    expectHash(present(), 0x0697f4bc5da51353ull, "particle_scene_pond");
}

TEST_F(ParticleSceneTest, HailNeverSinksThroughTheFloor)
{
    Layer* yard = loadScene("yard");
    Sprite* cloud = yard->findSprite("cloud");
    Sprite* ground = yard->findSprite("ground");
    ASSERT_TRUE(cloud && ground);
    ASSERT_EQ(ground->points.size(), 2u);
    EmitterInstance* hail = emitterInstanceOf(cloud->findAttached("hail"));
    ASSERT_NE(hail, nullptr);
    const float floorY = ground->location.y;
    const float left = ground->location.x - 50.0f;
    const float right = ground->location.x + 50.0f;
    int landed = 0;
    for (int count = 0; count < 240; ++count) {
        frame();
        for (const EmitterParticle3& record : hail->particles3) {
            if (record.age == 0 || record.position.x < left || record.position.x > right)
                continue;
            ASSERT_LE(record.position.y, floorY + record.radius) << "frame " << count;
            landed += record.position.y > floorY - 2.0f * record.radius ? 1 : 0;
        }
    }
    EXPECT_GT(landed, 0) << "the hail reached the floor";
}

} // namespace
} // namespace kesto::test
