// The audio actions run from documents against the least audio services:
// waves and wave sets played, volumes set and faded, streams stopped and
// waited for, muting, and the click sounds of buttons.

#include "actions/audio_actions.h"
#include "actions/scene_action_registration.h"
#include "core/clock.h"
#include "core/random_stream.h"
#include "platform/audio/audio.h"
#include "platform/audio/stream.h"
#include "platform/audio/volume_group.h"
#include "platform/audio/wave.h"
#include "platform/audio/wave_set.h"
#include "platform/compat/testing.h"
#include "scene/sprites/button_sprite.h"
#include "scene/sprites/sprite_kinds.h"
#include "script/action_runs.h"
#include "tests/support/action_scene.h"
#include "tests/support/recording_stream.h"
#include "tests/support/recording_wave.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kesto {
namespace {

using Marks = std::vector<std::string>;

// Audio services running on virtual time, with two waves and a stream that record what is asked of
// them instead of sounding. A test runs actions with play(), moves the clock with pass() and lets
// waiting runs and fades go on with tick(); it then reads the recorded plays, the applied volumes
// and the marks. Passing time alone advances no fade.
class AudioActionsTest : public test::ActionScene {
protected:
    AudioActionsTest()
    {
        // Virtual time makes the fades see exactly the milliseconds a test passes, so their
        // volumes can be compared without a tolerance.
        compat::useVirtualTime(1000);
        updateGlobalTime();
        initAudio();
        registerSceneActions();
        bell = test::registerRecordingWave("bell", &plays);
        drum = test::registerRecordingWave("drum", &plays);
        theme = test::registerRecordingStream("theme", &streamPlays);
        markLog().clear();
    }
    ~AudioActionsTest() override
    {
        // Waiting runs go before the audio services they wait on. The mute state and the default
        // click are global and would otherwise carry over into the next test.
        stopAllActionRuns();
        shutdownAudio();
        setMuted(false);
        defaultClickWave().clear();
    }

    static std::vector<std::string>& markLog() { return test::markLog(); }

    // Runs the actions as a top-level list; true when it ended at once.
    bool play(const std::string& actions) { return run("<list>" + actions + "</list>", Context{}); }
    static void pass(DWORD milliseconds)
    {
        compat::advanceVirtualTime(milliseconds);
        updateGlobalTime();
    }
    // The names of the waves in the order they were played, without the other details of the
    // record.
    std::vector<std::string> played() const
    {
        std::vector<std::string> names;
        for (const auto& entry : plays)
            names.push_back(entry.wave);
        return names;
    }

    std::vector<test::RecordingWave::Play> plays;
    std::vector<test::RecordingStream::Play> streamPlays;
    test::RecordingWave* bell = nullptr;
    test::RecordingWave* drum = nullptr;
    test::RecordingStream* theme = nullptr;
};

TEST_F(AudioActionsTest, AWaveSetWinsOverTheWaveAndPlaysByWeightWithoutRepeating)
{
    WaveSet& pair = waveSetMap()["pair"].set;
    pair.add(1, "bell");
    pair.add(3, "drum");
    // A fixed seed makes the draws repeatable, so the order of the two plays can be expected
    // exactly.
    RandomStream::get("")->reseed(1);
    play(R"(<play_wave wave="drum" wave_set="pair"/><play_wave wave="drum" wave_set="pair"/>)");
    // The first draw (16807 / 2^31) gives the bell; the second draw gives the
    // bell again, played last, so the set draws once more and gives the drum.
    EXPECT_EQ(played(), (Marks{"bell", "drum"}));

    plays.clear();
    // A wave set that is named but unknown plays nothing, even though the wave beside it exists:
    // there is no falling back from the set to the wave.
    play(R"(<play_wave wave="nothing"/><play_wave wave_set="none" wave="bell"/><play_wave/>)");
    EXPECT_TRUE(plays.empty()) << "unknown names play nothing";
    play(R"(<play_wave wave="bell"/>)");
    EXPECT_EQ(played(), Marks{"bell"});
}

TEST_F(AudioActionsTest, StopWaveTakesOnePlayOfALoopingWave)
{
    // The counts are set by hand. One stop takes the looping bell from 2 to 1 and leaves the drum,
    // which does not loop, at 3.
    bell->loop = true;
    bell->playCount = 2;
    drum->playCount = 3;
    play(R"(<stop_wave wave="bell"/><stop_wave wave="drum"/><stop_wave wave="nothing"/>)");
    EXPECT_EQ(bell->playCount, 1);
    EXPECT_EQ(drum->playCount, 3) << "a wave that does not loop counts no plays";
    // Two stops for the one remaining play: the count ends at 0 and does not go below it.
    play(R"(<stop_wave wave="bell"/><stop_wave wave="bell"/>)");
    EXPECT_EQ(bell->playCount, 0);
}

// The low 8 bits of the unsigned decimal count, as a fraction of 255.
TEST_F(AudioActionsTest, SetVolumeSetsTheWaveAndTheStreamByte)
{
    // 256 has low bits of 0 and 300 leaves 300 - 256 = 44. -1 wraps to a number whose low 8 bits
    // are all set, which is 255. A missing attribute counts as 0.
    const struct {
        const char* attribute;
        float volume;
    } cases[] = {
        {R"(volume="255")", 1.0f},
        {R"(volume="256")", 0.0f},
        {R"(volume="300")", static_cast<float>(44 / 255.0)},
        {R"(volume="-1")", 1.0f},
        {"", 0.0f},
    };
    for (const auto& c : cases) {
        // Both start at 0.5, which none of the cases yields, so a volume that was not written
        // would be noticed.
        setWaveVolume("bell", 0.5f);
        setStreamVolume("theme", 0.5f);
        play(std::string(R"(<set_volume wave="bell" stream="theme" )") + c.attribute + "/>");
        EXPECT_EQ(getWaveVolume("bell"), c.volume) << c.attribute;
        EXPECT_EQ(getStreamVolume("theme"), c.volume) << c.attribute << ": both are set";
    }
    play(R"(<set_volume wave="drum" volume="51"/>)");
    EXPECT_EQ(getWaveVolume("drum"), static_cast<float>(51 / 255.0));
    // The 0 is left from the last case above.
    EXPECT_EQ(getStreamVolume("theme"), 0.0f) << "no stream named, none changed";
}

TEST_F(AudioActionsTest, TheGroupVolumeScalesTheEffectiveVolumeTheSoundIsGiven)
{
    int effects = ensureVolumeGroup("effects");
    // The index is used below to reach into the groups, so the test stops here without a valid
    // one.
    ASSERT_NE(effects, 0);
    EXPECT_EQ(ensureVolumeGroup("effects"), effects) << "a second call makes no second group";
    volumeGroups()[effects].volume = 0.5f;
    bell->group = effects;
    // The bell is given its own volume 1.0 times its base 0.8 times the group's 0.5, which is 0.4.
    // The drum is in no group and gets the full 1.0.
    bell->baseVolume = 0.8f;
    play(R"(<set_volume wave="bell" volume="255"/><set_volume wave="drum" volume="255"/>)");
    ASSERT_FALSE(bell->appliedVolumes.empty());
    EXPECT_FLOAT_EQ(bell->appliedVolumes.back(), 0.4f);
    ASSERT_FALSE(drum->appliedVolumes.empty());
    EXPECT_FLOAT_EQ(drum->appliedVolumes.back(), 1.0f);
    EXPECT_EQ(getWaveVolume("bell"), 1.0f) << "the wave keeps its own volume";

    // The stream is given 1.0 times its fade 0.5 times the group's 0.5, which is 0.25.
    theme->fade = 0.5f;
    theme->group = effects;
    play(R"(<set_volume stream="theme" volume="255"/>)");
    ASSERT_FALSE(theme->appliedVolumes.empty());
    EXPECT_FLOAT_EQ(theme->appliedVolumes.back(), 0.25f) << "a stream's fade counts too";
}

TEST_F(AudioActionsTest, WithoutWaitAFadeLetsTheListGoOnAndFadesOnItsOwn)
{
    setWaveVolume("bell", 0.0f);
    setStreamVolume("theme", 0.0f);
    // The list ends at once, before the fade has moved. After 500 of the 1000 milliseconds the
    // bell is halfway from 0 to 200, at 100, and after the rest it is at 200.
    EXPECT_TRUE(play(R"(<fade_volume wave="bell" stream="theme" volume="200" duration="1"/><test_mark tag="on"/>)"));
    EXPECT_EQ(takeMarks(), Marks{"on"});
    pass(500);
    tick();
    EXPECT_EQ(getWaveVolume("bell"), static_cast<float>(100 / 255.0));
    pass(500);
    tick();
    EXPECT_EQ(getWaveVolume("bell"), static_cast<float>(200 / 255.0));
    EXPECT_EQ(getStreamVolume("theme"), 0.0f) << "with a wave named the stream is not faded";
}

TEST_F(AudioActionsTest, WithWaitTheListResumesOnTheTickTheTargetIsSet)
{
    setStreamVolume("theme", 1.0f);
    // From 255 down to 55 in one second is 200 steps of volume. After 900 milliseconds an even
    // fade stands at 75, still above the target, so the list has to go on waiting until the last
    // 100 have passed.
    EXPECT_FALSE(play(R"(<fade_volume stream="theme" volume="55" duration="1" wait="1"/><test_mark tag="on"/>)"));
    for (int step = 0; step < 3; ++step) {
        pass(300);
        tick();
        EXPECT_TRUE(takeMarks().empty()) << step;
        EXPECT_GT(getStreamVolume("theme"), static_cast<float>(55 / 255.0)) << step;
    }
    pass(100);
    tick();
    EXPECT_EQ(takeMarks(), Marks{"on"});
    EXPECT_EQ(getStreamVolume("theme"), static_cast<float>(55 / 255.0));
}

TEST_F(AudioActionsTest, AFadeOnAPausedClockHoldsUntilTheClockResumes)
{
    Clock* slow = Clock::get("slow");
    setWaveVolume("bell", 0.0f);
    // The fade starts while its clock still runs; the pause comes after it.
    EXPECT_FALSE(play(R"(<fade_volume wave="bell" volume="255" duration="1" clock="slow" wait="1"/>)"
                      R"(<test_mark tag="on"/>)"));
    slow->pause();
    // Five times the duration passes on the global clock, but the fade reads the paused one and
    // does not move.
    pass(5000);
    tick();
    EXPECT_EQ(getWaveVolume("bell"), 0.0f);
    EXPECT_TRUE(takeMarks().empty());
    slow->resume(false);
    // None of the paused time is made up for: the whole second of the fade still has to pass after
    // the clock resumes.
    pass(1000);
    tick();
    EXPECT_EQ(takeMarks(), Marks{"on"});
    EXPECT_EQ(getWaveVolume("bell"), 1.0f);
}

// 0 x infinity at an unchanged clock time is not a number: the fade ends.
TEST_F(AudioActionsTest, AFadeOfNoTimeEndsAtTheNextRunWithTheTarget)
{
    EXPECT_FALSE(play(R"(<fade_volume wave="bell" volume="10" wait="1"/><test_mark tag="on"/>)"));
    // The first run of the action suspends without touching the volume; the target is set by the
    // tick that follows.
    EXPECT_EQ(getWaveVolume("bell"), 1.0f);
    tick();
    EXPECT_EQ(takeMarks(), Marks{"on"});
    EXPECT_EQ(getWaveVolume("bell"), static_cast<float>(10 / 255.0));
    // Only a value that is not a number differs from itself, so this catches one among the volumes
    // given to the wave.
    for (float applied : bell->appliedVolumes)
        EXPECT_FALSE(applied != applied) << "no volume that is not a number";
}

TEST_F(AudioActionsTest, StopStreamLeavesStreamsOnTracksAndTakesOnePlayAtATime)
{
    // "music" is registered with a track and the other two without one, which is the difference
    // the stops below depend on.
    auto* wind = test::registerRecordingStream("amb_wind", &streamPlays);
    auto* rain = test::registerRecordingStream("amb_rain", &streamPlays);
    auto* music = test::registerRecordingStream("music", &streamPlays, "tune");
    wind->loop = true;
    wind->playCount = 2;
    rain->playCount = 1;
    theme->playCount = 1;
    // Played through the action so that the stream really is on its track; setting the count by
    // hand would not show that.
    play(R"(<play_stream stream="music"/>)");
    ASSERT_EQ(music->playCount, 1);
    ASSERT_EQ(music->trackTag, "tune");

    // The exclamation mark turns the pattern around, so it matches names that do not begin with
    // "amb". "theme" loses its play, while "music" matches as well but is left to its track.
    play(R"(<stop_stream stream="!amb*"/>)");
    EXPECT_EQ(theme->playCount, 0);
    EXPECT_EQ(wind->playCount, 2);
    EXPECT_EQ(rain->playCount, 1);
    EXPECT_EQ(music->playCount, 1) << "a stream on a track is its track's";
    // A named stop takes one play from each match: the wind goes from 2 to 1 and the rain from 1
    // to 0.
    play(R"(<stop_stream stream="amb_*"/>)");
    EXPECT_EQ(wind->playCount, 1);
    EXPECT_EQ(rain->playCount, 0);
    EXPECT_FALSE(stopStream("music")) << "no stream on no track matched";
    EXPECT_TRUE(stopStream("amb_wind"));

    wind->playCount = 5;
    theme->playCount = 3;
    // Without a name the stop is complete: the counts of 5 and 3 go straight to 0 instead of down
    // by one. The stream on a track is still passed over.
    play("<stop_stream/>");
    EXPECT_EQ(wind->playCount, 0);
    EXPECT_EQ(theme->playCount, 0);
    EXPECT_EQ(music->playCount, 1);
}

TEST_F(AudioActionsTest, WaitForStreamEndsAtOnceForAnUnknownOrSilentStream)
{
    // The first stream does not exist, the second exists but has no plays; neither may suspend the
    // list.
    EXPECT_TRUE(play(R"(<wait_for_stream stream="nothing"/><test_mark tag="a"/>)"));
    EXPECT_TRUE(play(R"(<wait_for_stream stream="theme"/><test_mark tag="b"/>)"));
    EXPECT_EQ(takeMarks(), (Marks{"a", "b"}));
}

TEST_F(AudioActionsTest, WaitForALoopingStreamLastsUntilItIsStopped)
{
    theme->loop = true;
    theme->playCount = 1;
    EXPECT_FALSE(play(R"(<wait_for_stream stream="theme"/><test_mark tag="ended"/>)"));
    // A looping stream does not end by itself, so several ticks pass without the mark until the
    // stop takes its one play.
    tick(5);
    EXPECT_TRUE(takeMarks().empty());
    play(R"(<stop_stream stream="theme"/>)");
    tick();
    EXPECT_EQ(takeMarks(), Marks{"ended"});
}

TEST_F(AudioActionsTest, AWaitedStreamDroppedFromTheMapIsStillSafeToRead)
{
    theme->playCount = 1;
    EXPECT_FALSE(play(R"(<wait_for_stream stream="theme"/><test_mark tag="ended"/>)"));
    // After this the fixture's pointer is valid just because the waiting run still holds the
    // stream. It must not be used once that run has ended.
    streamMap().clear();
    tick();
    EXPECT_TRUE(takeMarks().empty()) << "the run holds the stream";
    theme->end();
    tick();
    EXPECT_EQ(takeMarks(), Marks{"ended"});
}

TEST_F(AudioActionsTest, MutingSetsTheMasterFactorOnceAndTheConditionFollows)
{
    const std::string condition = R"(<if_muted><true><test_mark tag="muted"/></true>)"
                                  R"(<false><test_mark tag="sounding"/></false></if_muted>)";
    // Asking for no mute while nothing is muted is no change, so the volumes are not applied
    // again.
    play(R"(<mute_audio muted="0"/>)" + condition);
    EXPECT_FALSE(audioMuted);
    EXPECT_TRUE(bell->appliedVolumes.empty()) << "an unchanged state applies nothing";
    play("<mute_audio/>" + condition);
    EXPECT_TRUE(audioMuted);
    EXPECT_EQ(masterVolume, 0.0f);
    EXPECT_EQ(bell->appliedVolumes.size(), 1u);
    play("<mute_audio/>" + condition);
    EXPECT_EQ(bell->appliedVolumes.size(), 1u) << "a second mute applies the volumes no more";
    // The attribute decides and not the name of the action: unmuting with muted="1" leaves the
    // sound muted.
    play(R"(<unmute_audio muted="1"/>)");
    EXPECT_TRUE(audioMuted);
    play("<unmute_audio/>" + condition);
    EXPECT_FALSE(audioMuted);
    EXPECT_EQ(masterVolume, 1.0f);
    EXPECT_EQ(bell->appliedVolumes.size(), 2u);
    // Four of the five lists end with the condition, hence four marks; the one with muted="1" has
    // none.
    EXPECT_EQ(takeMarks(), (Marks{"sounding", "muted", "muted", "sounding"}));
}

// Adds a layer with one button named "ok" to the audio scene, for the actions that change click
// sounds.
class ButtonClickActionsTest : public AudioActionsTest {
protected:
    ButtonClickActionsTest() : room(pushLayer("room"))
    {
        registerSpriteKinds();
        test::ParsedDocument element(R"(<button><up left="0" right="9" top="0" bottom="9"/></button>)");
        ok = new ButtonSprite(room, "room", element.get(), nullptr);
        ok->name = "ok";
        room->addSprite(ok, nullptr);
    }

    Layer* room;
    ButtonSprite* ok = nullptr;
};

TEST_F(ButtonClickActionsTest, TheButtonsClickIsItsOwnUntilTheWaveAttributeIsLeftOut)
{
    // The layer is given as the context, so "ok" is looked up in it and (layer) in a wave name
    // becomes "room".
    Context context{room, nullptr, nullptr};
    run(R"(<list><set_button_click button="ok" wave="drum"/></list>)", context);
    EXPECT_TRUE(ok->ownClick);
    EXPECT_EQ(ok->clickWave, "drum");
    // An empty wave and a missing one differ: the empty one stays the button's own click and plays
    // nothing, the missing one gives the button back to the default.
    run(R"(<list><set_button_click button="ok" wave=""/></list>)", context);
    EXPECT_TRUE(ok->ownClick) << "an empty wave silences the button";
    EXPECT_EQ(ok->clickWave, "");
    run(R"(<list><set_button_click button="ok"/></list>)", context);
    EXPECT_FALSE(ok->ownClick) << "back to the default click";
    // An unknown button is passed over without ending the list, so the default click after it is
    // still set.
    run(R"(<list><set_button_click button="nothing" wave="bell"/><set_default_click wave="(layer)_x"/></list>)",
        context);
    EXPECT_FALSE(ok->ownClick);
    EXPECT_EQ(defaultClickWave(), "room_x");
}

} // namespace
} // namespace kesto
