// The "lerp" filter: an attribute's place in a range blends the sprite's
// scale, angle, colours, place between marks, flipbook page and an attached
// emitter's speed.

#include "core/angles.h"
#include "core/clock.h"
#include "core/startup_hooks.h"
#include "particles/emitter_instance.h"
#include "particles/particle_registration.h"
#include "platform/audio/stream.h"
#include "platform/audio/wave.h"
#include "scene/containers/game_data.h"
#include "scene/filters/filter.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/flipbook_sprite.h"
#include "script/context.h"
#include "script/watched.h"
#include "tests/support/recording_stream.h"
#include "tests/support/recording_wave.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using test::ParsedDocument;
using test::TestSprite;

// Fixture with one room and one sprite. A test attaches a filter from XML text, sets the driving
// attribute and runs the pre-draw hooks by hand, since that is where the filter writes its blended
// values into the sprite.
class LerpFilterTest : public test::SceneTest {
protected:
    // Keywords, particle names and watched references must be ready before a test attaches a
    // filter, because creating one looks up the sprites and resources its element names.
    LerpFilterTest()
    {
        registerFilters();
        registerParticleNames();
        connectWatchedHooks();
    }
    ~LerpFilterTest() override { disconnectStartupHooks(); }

    // The filter of the element on the sprite, created in the room.
    void attach(Sprite* target, const std::string& element)
    {
        ParsedDocument document(element);
        // The context carries the room, so names such as marks resolve among its sprites. A failed
        // ASSERT leaves only this helper and not the calling test.
        ASSERT_NE(attachFilter(target, "lerp", document.get(), Context{layer, target}, "lerp"), nullptr);
    }

    // Must stay declared before sprite, whose initialiser uses it.
    SpriteContainer* layer = push("room");
    TestSprite* sprite = addSprite(layer, "sprite");
};

TEST_F(LerpFilterTest, TheAttributesPlaceInTheRangeBlendsTheScale)
{
    attach(sprite, "<f attribute=\"power\" min=\"0\" max=\"10\" start_scale=\"1\" end_scale=\"2\"/>");
    TestSprite* reversed = addSprite(layer, "reversed");
    // Differs from the first filter only in reverse, so one attribute value can be checked against
    // both directions.
    attach(reversed, "<f attribute=\"power\" min=\"0\" max=\"10\" start_scale=\"1\" end_scale=\"2\" reverse=\"1\"/>");
    struct Case {
        float power, scale, reversedScale;
    };
    // 2.5 of 10 is a place of 0.25, which gives 1.25, and reversed 0.75, which gives 1.75. Values
    // beyond the range are held at its ends: 20 counts as 10 and -3 as 0.
    const Case cases[] = {{5, 1.5f, 1.5f}, {20, 2, 1}, {0, 1, 2}, {-3, 1, 2}, {2.5f, 1.25f, 1.75f}};
    for (const Case& c : cases) {
        for (TestSprite* each : {sprite, reversed}) {
            each->attributes["power"] = c.power;
            // The blend must also be applied when the hooks run outside a draw, hence false here.
            each->runPreDrawHooks(false);
        }
        EXPECT_FLOAT_EQ(sprite->scale, c.scale) << c.power;
        EXPECT_FLOAT_EQ(reversed->scale, c.reversedScale) << c.power;
    }
    EXPECT_FLOAT_EQ(sprite->angle, 0.0f) << "only what the element starts is blended";
    EXPECT_EQ(sprite->color, 0xFFFFFFFFu);
}

TEST_F(LerpFilterTest, AnotherSpritesAttributeCanDriveIt)
{
    TestSprite* slider = addSprite(layer, "slider");
    slider->attributes["value"] = 1;
    // Without min and max the range is 0 to 1. Angles are written in degrees and stored in
    // radians, so 1 gives 90 degrees and 0.5 gives 45.
    attach(sprite, "<f attribute=\"value\" attr_sprite=\"slider\" start_angle=\"0\" end_angle=\"90\"/>");
    // The sprite's own 0 would give angle 0, so the quarter turn below proves that the slider is
    // read.
    sprite->attributes["value"] = 0;
    sprite->runPreDrawHooks(true);
    EXPECT_FLOAT_EQ(sprite->angle, kPi / 2);
    slider->attributes["value"] = 0.5f;
    sprite->runPreDrawHooks(true);
    EXPECT_NEAR(sprite->angle, kPi / 4, 1e-6f);

    // Removing hands the sprite back to the caller, who has to delete it.
    ASSERT_TRUE(layer->removeSprite(slider));
    delete slider;
    // An angle of 1 differs from the blend results above, so any write by the filter would show.
    sprite->angle = 1.0f;
    sprite->runPreDrawHooks(true);
    EXPECT_FLOAT_EQ(sprite->angle, 1.0f) << "a driving sprite that is gone leaves the sprite as it is";

    TestSprite* own = addSprite(layer, "own");
    own->attributes["value"] = 1;
    // A name that never resolved is treated differently from a sprite that went away: the filter
    // falls back to its own sprite, whose 1 gives the end scale of 3.
    attach(own, "<f attribute=\"value\" attr_sprite=\"nowhere\" start_scale=\"1\" end_scale=\"3\"/>");
    own->runPreDrawHooks(true);
    EXPECT_FLOAT_EQ(own->scale, 3.0f) << "a driving sprite that never resolved: the sprite's own attribute";
}

TEST_F(LerpFilterTest, ColoursBlendByteByByteTowardTheStart)
{
    GameData::instance()->namedColors["dark"] = 0xFF000000u;
    GameData::instance()->namedColors["light"] = 0x80FF4021u;
    attach(sprite, "<f attribute=\"t\" start_color=\"dark\" end_color=\"light\""
                   " start_glow=\"light\" end_glow=\"dark\"/>");
    sprite->attributes["t"] = 0.5f;
    sprite->runPreDrawHooks(true);
    // Alpha goes from FF to 80: half of -127 is -63.5, cut to -63, which gives C0. Red goes from
    // 00 to FF: 127.5 is cut to 7F.
    EXPECT_EQ(sprite->color, 0xC07F2010u) << "each byte truncated toward its start";
    // With the ends swapped the cut goes the other way: red goes from FF to 00, and 255 - 127 is
    // 80 instead of 7F.
    EXPECT_EQ(sprite->glowColor, 0xBF802011u);
}

TEST_F(LerpFilterTest, MarksPlaceTheSpriteBetweenThem)
{
    TestSprite* from = addSprite(layer, "from");
    TestSprite* to = addSprite(layer, "to");
    from->location = {100, 200};
    to->location = {300, 100};
    attach(sprite, "<f attribute=\"t\" start_mark=\"from\" end_mark=\"to\"/>");
    // A quarter of the way: x is 100 + 0.25 * 200 = 150, and y is 200 - 0.25 * 100 = 175.
    sprite->attributes["t"] = 0.25f;
    sprite->runPreDrawHooks(true);
    EXPECT_FLOAT_EQ(sprite->location.x, 150.0f);
    EXPECT_FLOAT_EQ(sprite->location.y, 175.0f);

    TestSprite* stray = addSprite(layer, "stray");
    // Lies away from the mark that does resolve, so moving the sprite to the start alone would
    // show.
    stray->location = {7, 7};
    attach(stray, "<f attribute=\"t\" start_mark=\"from\" end_mark=\"missing\"/>");
    stray->runPreDrawHooks(true);
    EXPECT_FLOAT_EQ(stray->location.x, 7.0f) << "a mark that did not resolve skips the step";
    ASSERT_TRUE(layer->removeSprite(to));
    delete to;
    sprite->runPreDrawHooks(true);
    EXPECT_FLOAT_EQ(sprite->location.x, 150.0f) << "nor does a mark that went away";
}

TEST_F(LerpFilterTest, AnEmptyRangeLeavesTheSpriteAlone)
{
    // With min equal to max the place would be a division by zero, so the filter writes nothing
    // and the scale stays 1 instead of becoming 2.
    attach(sprite, "<f attribute=\"t\" min=\"3\" max=\"3\" start_scale=\"2\"/>");
    sprite->attributes["t"] = 3;
    sprite->runPreDrawHooks(true);
    EXPECT_FLOAT_EQ(sprite->scale, 1.0f);
}

TEST_F(LerpFilterTest, PagesOfAFlipbookSpriteStandStill)
{
    auto* book = new FlipbookSprite(Clock::get(""));
    // Set by hand, since no flipbook is loaded: pages run from 0 to 9.
    book->player.frameCount = 10;
    layer->addSprite(book, nullptr);
    attach(book, "<f attribute=\"t\" start_page=\"0\" end_page=\"9\"/>");
    book->attributes["t"] = 0.5f;
    book->runPreDrawHooks(true);
    // Half way from 0 to 9 is 4.5, which is cut to 4.
    EXPECT_EQ(book->player.current, 4u) << "truncated";
    EXPECT_EQ(book->player.mode, kPlayModePage);
    // The filter sets the page directly, so the player must not run on from it.
    EXPECT_FALSE(book->player.isMoving());

    attach(sprite, "<f attribute=\"t\" flipbook=\"1\" start_scale=\"1\" end_scale=\"2\"/>");
    sprite->attributes["t"] = 1;
    sprite->runPreDrawHooks(true);
    EXPECT_FLOAT_EQ(sprite->scale, 2.0f) << "the page step passes over a sprite that is no flipbook";
}

TEST_F(LerpFilterTest, AWavesAndAStreamsVolumeFollowTheAttribute)
{
    // The recordings are given pointers to these local vectors, which is why the maps are emptied
    // at the end of the test.
    std::vector<test::RecordingWave::Play> plays;
    std::vector<test::RecordingStream::Play> streamPlays;
    test::registerRecordingWave("hum", &plays);
    test::registerRecordingStream("theme", &streamPlays);
    attach(sprite, "<f attribute=\"t\" start_volume=\"200\" end_volume=\"100\" wave=\"hum\" stream=\"theme\"/>");
    test::registerRecordingWave("buzz", &plays);
    TestSprite* loud = addSprite(layer, "loud");
    attach(loud, "<f attribute=\"t\" end_volume=\"300\" wave=\"buzz\"/>");
    attach(loud, "<f attribute=\"t\" wave=\"unknown\"/>");
    struct Case {
        float t, volume;
    };
    // Volumes are written as 0 to 255 and played as a fraction: at 0.25 the way from 200 to 100
    // gives 175, which is set as 175 / 255.
    const Case cases[] = {{0, 200}, {0.25f, 175}, {1, 100}};
    for (const Case& c : cases) {
        sprite->attributes["t"] = c.t;
        sprite->runPreDrawHooks(true);
        EXPECT_FLOAT_EQ(waveMap()["hum"].wave->volume, c.volume / 255.0f) << c.t;
        EXPECT_FLOAT_EQ(streamMap()["theme"].stream->volume, c.volume / 255.0f) << c.t;
    }
    loud->attributes["t"] = 1;
    loud->runPreDrawHooks(true);
    // 300 does not fit in a byte and wraps to 300 - 256 = 44.
    EXPECT_FLOAT_EQ(waveMap()["buzz"].wave->volume, 44.0f / 255.0f) << "volumes are bytes";
    // Uses count, because indexing the map would itself create the entry.
    EXPECT_EQ(waveMap().count("unknown"), 0u) << "a wave no resource registered is not made up";
    // Both maps are global and must let go of the recordings before plays and streamPlays end.
    waveMap().clear();
    streamMap().clear();
}

TEST_F(LerpFilterTest, AnAttachedEmittersSpeedIsDrivenFromTheSpeedFirstFound)
{
    attach(sprite, "<f attribute=\"t\" min_emit_speed=\"*0.5\" max_emit_speed=\"*2\"/>");
    sprite->attributes["t"] = 0.5f;
    // Runs once with no emitter attached, so the filter must keep looking until one appears.
    sprite->runPreDrawHooks(true);

    EmitterInstance emitter;
    emitter.speed = 10.0f;
    AttachedObject* record = newAttachedObject(emitterInstanceTypeId(), "smoke", &emitter);
    // The emitter is a local variable, so the hook frees the record only. Without a hook of its
    // own the record would have no one to free it here.
    record->setDetachedHook([](Sprite*, const AttachedObject* self) { freeAttachedObject(self); });
    sprite->pushAttached(record);
    sprite->runPreDrawHooks(true);
    // The factors apply to the emitter's own speed of 10, giving a range of 5 to 20, and its
    // middle is 12.5.
    EXPECT_FLOAT_EQ(emitter.speed, 12.5f) << "from 5 to 20";
    sprite->attributes["t"] = 1;
    sprite->runPreDrawHooks(true);
    // Had the filter read the speed again it would have started from 12.5 and reached 25.
    EXPECT_FLOAT_EQ(emitter.speed, 20.0f) << "the speeds were taken once";

    // The record is freed by its hook here and must not be used again.
    sprite->detach(record);
    sprite->runPreDrawHooks(true);
    EXPECT_FLOAT_EQ(emitter.speed, 20.0f) << "a detached emitter is not reached";
}

} // namespace
} // namespace kesto
