// A slider bound to a volume group by the group's name: dragging it changes
// what a playing wave and a playing stream of the group sound like.

#include "platform/audio/audio.h"
#include "platform/audio/stream.h"
#include "platform/audio/volume_group.h"
#include "platform/compat/testing.h"
#include "screen_items/slider.h"
#include "screen_items/slider_value.h"
#include "tests/support/sound_fixture.h"
#include "tests/support/test_scene.h"
#include "tests/support/tone_stream.h"
#include "tests/support/wave_files.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kesto {
namespace {

class SliderVolume : public test::SceneTest {
protected:
    // A slider over a 100-pixel track from x 100 to 200 at y 50, in a layer
    // of its own, bound to the value; its thumb is what the test drags.
    void makeSlider(const char* value)
    {
        room = push("room");
        test::TestSprite* track = addSprite(room, "track");
        thumb = addSprite(room, "thumb");
        track->location = {100.0f, 50.0f};
        track->bounds = {0, 100, -5, 5};
        std::string text = std::string(R"(<slider track="track" tick="thumb" value=")") + value + "\"/>";
        test::ParsedDocument document(text);
        void* slot = nullptr;
        ASSERT_FALSE(screenItems::Slider::create(document.get(), room, nullptr, &slot));
        slider.reset(static_cast<screenItems::Slider*>(slot));
        ASSERT_TRUE(slider);
    }

    test::SoundFixture sound;
    SpriteContainer* room = nullptr;
    test::TestSprite* thumb = nullptr;
    std::unique_ptr<screenItems::Slider> slider;
};

TEST_F(SliderVolume, DraggingAGroupsSliderChangesThePlayingWavesLevel)
{
    setVolumeValueRegistrar(registerSliderValue);
    initAudio();
    ASSERT_TRUE(audioReady);
    int wave = findVolumeGroup("wave").bit;
    ASSERT_EQ(findSliderValue("wave"), static_cast<unsigned>(wave)) << "the group's bit is its value's";

    test::PcmFormat mono;
    sound.loadWave("hum", test::wavFile(mono, test::toneBytes(mono, 1000.0, 480, 16000.0)), true, wave);
    playWave("hum");
    double full = sound.levelOver(20);
    ASSERT_GT(full, 0.0);

    ASSERT_NO_FATAL_FAILURE(makeSlider("wave"));

    thumb->dragMove(room, {150, 50}, {});
    EXPECT_FLOAT_EQ(getGroupVolume(wave), 0.5f);
    EXPECT_NEAR(sound.levelOver(20) / full, 0.5, 0.0025);
    thumb->dragMove(room, {100, 50}, {});
    EXPECT_EQ(sound.levelOver(20), 0.0);
}

// The stream of the group follows the slider too; a stream of another group
// keeps its level.
TEST_F(SliderVolume, DraggingAGroupsSliderChangesThePlayingStreamsLevel)
{
    setVolumeValueRegistrar(registerSliderValue);
    initAudio();
    int loop = findVolumeGroup("loop").bit;
    test::ToneStream* music = test::registerToneStream("music", 440);
    test::ToneStream* other = test::registerToneStream("other", 660);
    music->group = loop;
    other->group = findVolumeGroup("stream").bit;
    playStreamOnTrack("music", nullptr, "", 0);
    playStreamOnTrack("other", nullptr, "", 0);
    auto tones = [this] {
        std::size_t from = test::capturedFrames();
        sound.levelOver(50);
        std::size_t to = test::capturedFrames();
        return std::pair{test::toneAmplitude(test::capturedLeft(from, to), 440.0),
                         test::toneAmplitude(test::capturedLeft(from, to), 660.0)};
    };
    std::pair<double, double> full = tones();
    ASSERT_GT(full.first, 0.1);

    ASSERT_NO_FATAL_FAILURE(makeSlider("loop"));
    thumb->dragMove(room, {125, 50}, {});
    EXPECT_FLOAT_EQ(getGroupVolume(loop), 0.25f);
    std::pair<double, double> quarter = tones();
    EXPECT_NEAR(quarter.first / full.first, 0.25, 0.0025);
    EXPECT_NEAR(quarter.second / full.second, 1.0, 0.0025);
}

} // namespace
} // namespace kesto
