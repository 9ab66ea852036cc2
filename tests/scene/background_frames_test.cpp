// Golden frames of an animated background from kesto-pack data, played in a
// container and drawn through the software renderer on the null host: each
// frame fills the display in its fixed 800 x 600 view whatever the
// container's own size, its top from one half of a frame file and its
// bottom band from the two turned pieces beside it.

#include "core/clock.h"
#include "core/element_registries.h"
#include "core/file_loader.h"
#include "scene/background_sprite.h"
#include "scene/layer_stack.h"
#include "scene/sprite_kinds.h"
#include "tests/support/background_data.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_container.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kesto::test {
namespace {

class BackgroundFramesTest : public RendererFixture {
protected:
    void SetUp() override
    {
        folder.enter();
        compat::options().discardFill = 0xFFFF00FF;
        registerSpriteKinds();
        DataFiles files = backgroundFiles("dusk", 5, R"(<b frame_rate="20" frame_count="5"/>)");
        // A container half the size of the frames' view.
        files.emplace_back("kesto_win/room/room.kel",
                           R"(<layer version="2"><background name="back" right="400" bottom="300"/></layer>)");
        files.emplace_back("kesto_win/room/room.kls", "<layer/>");
        ASSERT_TRUE(buildArchive(folder, "kesto_win/1.aeg", files));
        FileLoader::mountArchives();
        ASSERT_TRUE(start(160, 120));
        updateGlobalTime();
        room = new TestContainer(baseElementRegistry(), "room", true);
        LayerStack::insert(room, nullptr);
        for (int tick = 0; tick < 20 && room->isLoading(); ++tick)
            LayerStack::updateAll();
        ASSERT_FALSE(room->isLoading());
        ASSERT_TRUE(room->backgroundSprite());
    }

    void TearDown() override
    {
        LayerStack::shutdown();
        releaseAllImages();
    }

    TempFolder folder;
    SpriteContainer* room = nullptr;
};

TEST_F(BackgroundFramesTest, ALoopingBackgroundShowsEachFrameWithItsBottomBand)
{
    BackgroundSprite& back = *room->backgroundSprite();
    EXPECT_EQ(room->width, 400u);
    back.setBackground("dusk", kPlayModeLoop, easeLinear, false);
    for (int step = 0; step < 20 && back.loadStep(); ++step) {
    }
    ASSERT_FALSE(back.isLoadingFrames());

    // At 50 ms a frame and 60 frames a second, each frame shows for three
    // presents; the loop wraps after the fifth.
    const std::string expectedFrames = "000111222333444000111222";
    const std::uint64_t frameHashes[5] = {0x8ecd3ee2124be47dull, 0xbc7aa7b21d920cfdull, 0xb1cf6e9985f8fffdull,
                                         0x38f29638ac795b3dull, 0x75a7864f92f34d7dull};
    std::string shownFrames;
    for (char expected : expectedFrames) {
        // Each present waits for the display's next refresh: 1000 / 60 ms.
        updateGlobalTime();
        room->update();
        room->draw(nullptr);
        const compat::Frame& frame = present();
        std::uint32_t number = static_cast<std::uint32_t>(expected - '0');
        shownFrames += static_cast<char>('0' + back.player.current);
        std::string name = "background_frame_" + std::to_string(shownFrames.size());
        expectHash(frame, frameHashes[number], name);
        FrameColours colours = frameColours(number);
        SCOPED_TRACE(name);
        // The top 800 x 500 fills the display down to row 99; the band's
        // pieces fill the rows below, left and right.
        EXPECT_EQ(paletteColourOf(frame.at(80, 50)), colours.top);
        EXPECT_EQ(paletteColourOf(frame.at(2, 2)), colours.top);
        EXPECT_EQ(paletteColourOf(frame.at(40, 110)), colours.leftBand);
        EXPECT_EQ(paletteColourOf(frame.at(120, 110)), colours.rightBand);
        EXPECT_EQ(paletteColourOf(frame.at(157, 117)), colours.rightBand);
    }
    EXPECT_EQ(shownFrames, expectedFrames);
}

} // namespace
} // namespace kesto::test
