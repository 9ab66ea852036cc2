// Golden frames of a layer from kesto-pack data whose animated background
// plays, drawn through the software renderer on the null host: each frame
// fills the display in its fixed 800 x 600 view whatever the layer's own
// size, its top from one half of a frame file and its bottom band from the
// two turned pieces beside it; a flipbook of the layer's sprite set, bound
// as the background's lock-step set, shows the page of the frame's number.

#include "core/clock.h"
#include "core/file_loader.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/scene_elements.h"
#include "scene/sprites/background_sprite.h"
#include "scene/sprites/sprite_kinds.h"
#include "tests/support/background_data.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace kesto::test {
namespace {

// The lamp's three pages: white, magenta and black.
constexpr std::uint16_t kLampPages[3] = {0xFFFF, 0xF81F, 0x0000};

class BackgroundFramesTest : public RendererFixture {
protected:
    void SetUp() override
    {
        folder.enter();
        compat::options().discardFill = 0xFFFF00FF;
        registerSceneElements();
        registerSpriteKinds();
        DataFiles files = backgroundFiles("dusk", 5, R"(<b frame_rate="20" frame_count="5"/>)");
        // A layer half the size of the frames' view, its lamp in the middle.
        files.insert(files.end(),
                     {{"kesto_win/room/room.kel", R"(<layer version="2">
  <background name="back" right="400" bottom="300"/>
  <flipbook name="lamp" x="200" y="150" scale="4" path="room" object="lamp" mode="loop"/>
</layer>)"},
                      {"kesto_win/room/room.kls",
                       R"(<layer><sprite_set name="followers"><sprite name="lamp"/></sprite_set></layer>)"},
                      {"kesto_win/room/lamp.kfp", R"(<f frame_rate="1">
  <p image="white" right="7" bottom="7"/><p image="magenta" right="7" bottom="7"/>
  <p image="black" right="7" bottom="7"/>
</f>)"},
                      {"kesto_win/room/white.dds", solidDxt1(kLampPages[0])},
                      {"kesto_win/room/magenta.dds", solidDxt1(kLampPages[1])},
                      {"kesto_win/room/black.dds", solidDxt1(kLampPages[2])}});
        ASSERT_TRUE(buildArchive(folder, "kesto_win/1.aeg", files));
        FileLoader::mountArchives();
        ASSERT_TRUE(start(160, 120));
        updateGlobalTime();
        room = loadLayer("room", true, true, nullptr);
        for (int tick = 0; tick < 30 && room->isLoading(); ++tick)
            LayerStack::updateAll();
        ASSERT_FALSE(room->isLoading());
        ASSERT_TRUE(room->backgroundSprite());
    }

    void TearDown() override
    {
        LayerStack::shutdown();
        releaseAllImages();
        FileLoader::unmountAll();
    }

    TempFolder folder;
    Layer* room = nullptr;
};

TEST_F(BackgroundFramesTest, ALoopingBackgroundShowsEachFrameWithItsBottomBandAndItsFollowers)
{
    BackgroundSprite& back = *room->backgroundSprite();
    EXPECT_EQ(room->width, 400u);
    back.setBackground("dusk", kPlayModeLoop, easeLinear, false);
    for (int step = 0; step < 20 && back.loadStep(); ++step) {
    }
    ASSERT_FALSE(back.isLoadingFrames());
    room->setBackgroundLockStep(room->findSpriteSet("followers"));
    ASSERT_TRUE(back.lockStepSet);

    // At 50 ms a frame and 60 frames a second, each frame shows for three
    // presents; the loop wraps after the fifth.
    const std::string expectedFrames = "000111222333444000111222";
    const std::uint64_t frameHashes[5] = {0xd10ad9fa1e409273ull, 0x7a4e332ebd98e520ull, 0xaf4ed298cc800782ull,
                                         0x7b0bf2074ad79383ull, 0xc2718e4eed5fe3afull};
    std::string shownFrames;
    for (char expected : expectedFrames) {
        // Each present waits for the display's next refresh: 1000 / 60 ms.
        updateGlobalTime();
        LayerStack::updateAll();
        LayerStack::drawAll();
        const compat::Frame& frame = present();
        auto number = static_cast<std::uint32_t>(expected - '0');
        shownFrames += static_cast<char>('0' + back.player.current);
        std::string name = "background_frame_" + std::to_string(shownFrames.size());
        expectHash(frame, frameHashes[number], name);
        FrameColours colours = frameColours(number);
        SCOPED_TRACE(name);
        // The top 800 x 500 fills the display down to row 99; the band's
        // pieces fill the rows below, left and right. The lamp (13 pixels
        // square) shows its page of the frame's number, or its last.
        EXPECT_EQ(paletteColourOf(frame.at(20, 50)), colours.top);
        EXPECT_EQ(paletteColourOf(frame.at(2, 2)), colours.top);
        EXPECT_EQ(paletteColourOf(frame.at(40, 110)), colours.leftBand);
        EXPECT_EQ(paletteColourOf(frame.at(120, 110)), colours.rightBand);
        EXPECT_EQ(paletteColourOf(frame.at(157, 117)), colours.rightBand);
        EXPECT_EQ(paletteColourOf(frame.at(80, 60)), kLampPages[std::min(number, 2u)]);
    }
    EXPECT_EQ(shownFrames, expectedFrames);
}

} // namespace
} // namespace kesto::test
