// The game data's sound resources: waves, wave sets and streams registered by
// name and owner, shared by file, played, stopped and silenced by name, and
// heard in the headless host's capture.

#include "core/random_stream.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound_resources.h"
#include "platform/audio/stream.h"
#include "platform/audio/volume_group.h"
#include "platform/audio/wave.h"
#include "platform/audio/wave_data.h"
#include "platform/audio/wave_set.h"
#include "platform/compat/testing.h"
#include "tests/support/recording_wave.h"
#include "tests/support/sound_fixture.h"
#include "tests/support/tone_stream.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kesto {
namespace {

constexpr test::PcmFormat kMono{1, 48000, 16};

// 10 ms of a 1 kHz tone: whole periods, so a looping wave sounds unbroken.
std::string toneWave(int frames = 480)
{
    return test::wavFile(kMono, test::toneBytes(kMono, 1000.0, frames, 16000.0));
}

class SoundResources : public ::testing::Test {
protected:
    SoundResources()
    {
        initAudio();
        EXPECT_TRUE(audioReady);
    }

    // Reads the element the way the game-data load does: again while it
    // reports loading.
    static void readWave(const std::string& text, std::uint64_t owner = 1)
    {
        test::ParsedDocument element(text);
        std::optional<std::string> slot;
        for (int calls = 0; calls < 1000 && readWaveResource(element.get(), owner, slot); ++calls) {
        }
    }
    static void readStream(const std::string& text, std::uint64_t owner = 1)
    {
        test::ParsedDocument element(text);
        std::optional<std::string> slot;
        for (int calls = 0; calls < 1000 && readStreamResource(element.get(), owner, slot); ++calls) {
        }
    }
    static void readWaveSet(const std::string& text, std::uint64_t owner = 1)
    {
        test::ParsedDocument element(text);
        EXPECT_FALSE(readWaveSetResource(element.get(), owner));
    }

    static Wave* wave(const std::string& name)
    {
        auto entry = waveMap().find(name);
        return entry == waveMap().end() ? nullptr : entry->second.wave.get();
    }
    static Stream* stream(const std::string& name)
    {
        auto entry = streamMap().find(name);
        return entry == streamMap().end() ? nullptr : entry->second.stream.get();
    }

    test::SoundFixture sound;
};

// The first resource of a file and loop flag makes the wave; later ones
// share it unchanged, whatever volume and group they name.
TEST_F(SoundResources, ResourcesOfOneFileShareOneSound)
{
    int effects = ensureVolumeGroup("effects");
    sound.folder.write("kesto_win/waves/tone.wav", toneWave());
    sound.folder.write("kesto_win/streams/theme.ogg", "OggS");
    readWave(R"(<wave name="a" file="tone" volume="128" volume_group="effects"/>)");
    readWave(R"(<wave name="b" file="tone" volume="64" volume_group="wave"/>)");
    readWave(R"(<wave name="c" file="tone" loop="1"/>)");
    readStream(R"(<stream name="s" file="theme" loop="1" volume="51"/>)");
    readStream(R"(<stream name="t" file="theme" volume="255" track="other"/>)");

    ASSERT_TRUE(wave("a") && wave("b") && wave("c"));
    EXPECT_EQ(wave("a"), wave("b"));
    EXPECT_NE(wave("a"), wave("c")) << "the loop flag is part of the key";
    EXPECT_FLOAT_EQ(wave("b")->baseVolume, 128 / 255.0f);
    EXPECT_EQ(wave("b")->group, effects);
    EXPECT_FLOAT_EQ(wave("c")->baseVolume, 1.0f);
    EXPECT_EQ(wave("c")->group, findVolumeGroup("wave").bit);
    EXPECT_TRUE(wave("a")->data->hasSound()) << "the load waited for the file";

    ASSERT_TRUE(stream("s") && stream("t"));
    EXPECT_EQ(stream("s"), stream("t"));
    EXPECT_TRUE(stream("t")->loop);
    EXPECT_FLOAT_EQ(stream("t")->baseVolume, 51 / 255.0f);
    EXPECT_EQ(stream("t")->group, findVolumeGroup("loop").bit);
    EXPECT_EQ(stream("t")->track, "loop");

    // The cache forgets a sound once nothing holds it.
    EXPECT_EQ(waveCache().size(), 2u);
    EXPECT_EQ(streamCache().size(), 1u);
    shutdownAudio();
    EXPECT_TRUE(waveCache().empty());
    EXPECT_TRUE(streamCache().empty());
}

TEST_F(SoundResources, TheDefaultsOfAStreamFollowItsLoopFlag)
{
    sound.folder.write("kesto_win/streams/once.ogg", "OggS");
    sound.folder.write("kesto_win/streams/loop.ogg", "OggS");
    readStream(R"(<stream name="jingle" file="once"/>)");
    readStream(R"(<stream name="music" file="loop" loop="1" volume_group="nowhere"/>)");
    ASSERT_TRUE(stream("jingle") && stream("music"));
    EXPECT_EQ(stream("jingle")->track, "");
    EXPECT_EQ(stream("jingle")->group, findVolumeGroup("stream").bit);
    EXPECT_EQ(stream("music")->group, 0) << "an unknown group is the dummy group";
    EXPECT_EQ(stream("music")->name, "loop");
}

// Nothing is registered for a file that cannot be requested, nor while the
// machine has no sound device; a rejected WAV file registers a wave that
// plays nothing, and its load ends.
TEST_F(SoundResources, WhatCannotLoadRegistersNothingAndTheLoadEnds)
{
    sound.folder.write("kesto_win/waves/junk.wav", "RIFF----WAVEjunk");
    readWave(R"(<wave name="missing" file="nothing"/>)");
    readStream(R"(<stream name="silence" file="nothing"/>)");
    EXPECT_EQ(wave("missing"), nullptr);
    EXPECT_EQ(stream("silence"), nullptr);

    readWave(R"(<wave name="junk" file="junk"/>)");
    ASSERT_NE(wave("junk"), nullptr);
    EXPECT_FALSE(wave("junk")->play(1.0f));

    shutdownAudio();
    sound.folder.write("kesto_win/waves/tone.wav", toneWave());
    test::ParsedDocument element(R"(<wave name="late" file="tone"/>)");
    std::optional<std::string> slot;
    EXPECT_FALSE(readWaveResource(element.get(), 1, slot)) << "a silent machine never holds the load up";
    EXPECT_FALSE(slot.has_value());
    readWaveSet(R"(<wave_set name="set"><w name="late"/></wave_set>)");
    EXPECT_TRUE(waveMap().empty());
    EXPECT_TRUE(waveSetMap().empty());
}

// The name read last counts as played, and no pick repeats the one before:
// a set of two waves alternates whatever the weights.
TEST_F(SoundResources, AWaveSetOfTwoAlternatesStartingWithTheFirst)
{
    std::vector<test::RecordingWave::Play> plays;
    test::registerRecordingWave("a", &plays);
    test::registerRecordingWave("b", &plays);
    RandomStream::get("")->reseed(3);
    readWaveSet(R"(<wave_set name="pair"><wave name="a"/><wave name="b" weight="3"/></wave_set>)");
    ASSERT_EQ(waveSetMap().count("pair"), 1u);
    EXPECT_EQ(waveSetMap()["pair"].set.totalWeight, 4u);
    for (int play = 0; play < 5; ++play)
        playWaveSet("pair");
    std::vector<std::string> heard;
    for (const auto& play : plays)
        heard.push_back(play.wave);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "a", "b", "a"}));
}

TEST_F(SoundResources, TheOwnersTeardownErasesExactlyItsSounds)
{
    sound.folder.write("kesto_win/waves/tone.wav", toneWave());
    sound.folder.write("kesto_win/streams/theme.ogg", "OggS");
    readWave(R"(<wave name="mine" file="tone"/>)", 7);
    readWave(R"(<wave name="theirs" file="tone"/>)", 8);
    readStream(R"(<stream name="music" file="theme"/>)", 7);
    readWaveSet(R"(<wave_set name="set"><w name="mine"/></wave_set>)", 7);
    readWaveSet(R"(<wave_set name="other"><w name="theirs"/></wave_set>)", 8);
    removeAudioResources(7);
    EXPECT_EQ(wave("mine"), nullptr);
    EXPECT_EQ(stream("music"), nullptr);
    EXPECT_EQ(waveSetMap().count("set"), 0u);
    ASSERT_NE(wave("theirs"), nullptr);
    EXPECT_EQ(waveSetMap().count("other"), 1u);
    EXPECT_EQ(waveCache().size(), 1u) << "the shared wave lives on";
    EXPECT_TRUE(streamCache().empty());
}

// A looping wave counts its plays; each stop ends one, and only the last one
// silences it. A one-shot wave stops at once.
TEST_F(SoundResources, ALoopingWaveFallsSilentWithItsLastStop)
{
    sound.folder.write("kesto_win/waves/hum.wav", toneWave());
    sound.folder.write("kesto_win/waves/blip.wav", toneWave(48000));
    readWave(R"(<wave name="hum" file="hum" loop="1"/>)");
    readWave(R"(<wave name="blip" file="blip"/>)");
    for (int play = 0; play < 3; ++play)
        playWave("hum");
    for (int stop = 0; stop < 2; ++stop) {
        stopWave("hum");
        EXPECT_GT(sound.levelOver(20), 0.0) << "stop " << stop;
    }
    stopWave("hum");
    EXPECT_EQ(sound.levelOver(20), 0.0);

    playWave("blip");
    playWave("blip");
    EXPECT_GT(sound.levelOver(20), 0.0);
    stopWave("blip");
    EXPECT_EQ(sound.levelOver(20), 0.0) << "a one-shot wave keeps no count";
}

// A layer transition silences the streams outside any track and the looping
// waves; the streams on tracks and the one-shot waves play on.
TEST_F(SoundResources, ALayerTransitionStopsUntrackedStreamsAndLoopingWaves)
{
    sound.folder.write("kesto_win/waves/hum.wav", toneWave());
    sound.folder.write("kesto_win/waves/blip.wav", toneWave(48000));
    readWave(R"(<wave name="hum" file="hum" loop="1"/>)");
    readWave(R"(<wave name="blip" file="blip"/>)");
    test::ToneStream* ambience = test::registerToneStream("ambience", 440);
    test::ToneStream* music = test::registerToneStream("music", 660, "loop");
    ambience->loop = true;
    playStreamOnTrack("ambience", nullptr, "", 0);
    playStreamOnTrack("music", nullptr, "####", 0);
    playWave("hum");
    playWave("hum");
    ASSERT_TRUE(ambience->sounding() && music->sounding());

    stopAudioOnLayerTransition();
    EXPECT_FALSE(ambience->sounding());
    EXPECT_EQ(ambience->playCount, 0);
    EXPECT_TRUE(music->sounding());
    EXPECT_EQ(wave("hum")->playCount, 0);
    EXPECT_TRUE(wave("hum")->data->voices().empty());

    playWave("blip");
    stopAudioOnLayerTransition();
    EXPECT_EQ(wave("blip")->data->voices().size(), 1u) << "a one-shot wave plays on";
}

TEST_F(SoundResources, UnknownNamesDoNothingAndReadAsZero)
{
    for (const char* name : {"", "nothing", "*"}) {
        playWave(name);
        stopWave(name);
        playWaveSet(name);
        setWaveVolume(name, 0.5f);
        setStreamVolume(name, 0.5f);
        EXPECT_EQ(getWaveVolume(name), 0.0f) << name;
        EXPECT_EQ(getStreamVolume(name), 0.0f) << name;
        EXPECT_FALSE(waveExists(name)) << name;
        EXPECT_FALSE(streamExists(name)) << name;
        EXPECT_TRUE(findStream(name).isEmpty()) << name;
    }
    EXPECT_TRUE(waveMap().empty());
    EXPECT_TRUE(streamMap().empty());
    EXPECT_EQ(sound.levelOver(20), 0.0);
}

// A group's new volume reaches every wave and stream of the group at once.
TEST_F(SoundResources, AGroupsVolumeReachesItsWavesAndStreams)
{
    int music = ensureVolumeGroup("music");
    test::ToneStream* theme = test::registerToneStream("theme", 440);
    theme->group = music;
    playStreamOnTrack("theme", nullptr, "", 0);
    std::size_t from = test::capturedFrames();
    sound.levelOver(50);
    double full = test::toneAmplitude(test::capturedLeft(from, test::capturedFrames()), 440.0);
    ASSERT_GT(full, 0.1);
    setGroupVolume(music, 0.5f);
    from = test::capturedFrames();
    sound.levelOver(50);
    EXPECT_NEAR(test::toneAmplitude(test::capturedLeft(from, test::capturedFrames()), 440.0) / full, 0.5,
                0.005);
}

} // namespace
} // namespace kesto
