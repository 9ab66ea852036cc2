// A slider bound to a volume group by the group's name: dragging it changes
// what a playing wave of the group sounds like.

#include "platform/audio/audio.h"
#include "platform/audio/volume_group.h"
#include "screen_items/slider.h"
#include "screen_items/slider_value.h"
#include "tests/support/sound_fixture.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <memory>

namespace kesto {
namespace {

class SliderVolume : public test::SceneTest {
protected:
    test::SoundFixture sound;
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

    SpriteContainer* room = push("room");
    test::TestSprite* track = addSprite(room, "track");
    test::TestSprite* thumb = addSprite(room, "thumb");
    track->location = {100.0f, 50.0f};
    track->bounds = {0, 100, -5, 5};
    test::ParsedDocument document(R"(<slider track="track" tick="thumb" value="wave"/>)");
    void* slot = nullptr;
    ASSERT_FALSE(screenItems::Slider::create(document.get(), room, nullptr, &slot));
    std::unique_ptr<screenItems::Slider> slider(static_cast<screenItems::Slider*>(slot));
    ASSERT_TRUE(slider);

    thumb->dragMove(room, {150, 50}, {});
    EXPECT_FLOAT_EQ(getGroupVolume(wave), 0.5f);
    EXPECT_NEAR(sound.levelOver(20) / full, 0.5, 0.0025);
    thumb->dragMove(room, {100, 50}, {});
    EXPECT_EQ(sound.levelOver(20), 0.0);
}

} // namespace
} // namespace kesto
