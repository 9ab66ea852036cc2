// Flipbook sprites in a container loaded from kesto-pack data and drawn
// through the software renderer on the null host: they share their pages,
// play them over the frames, and their masks are filtered once.

#include "core/clock.h"
#include "core/element_registries.h"
#include "core/file_loader.h"
#include "scene/containers/layer_stack.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite_drawing.h"
#include "scene/sprites/sprite_kinds.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_container.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto::test {
namespace {

class FlipbookContainerTest : public RendererFixture {
protected:
    void SetUp() override
    {
        folder.enter();
        registerSpriteKinds();
        // The red page's mask has its middle pixel (3, 3) alone.
        std::string redMask(8, '\0');
        redMask[3] = 0x08;
        ASSERT_TRUE(buildArchive(
            folder, "kesto_win/1.aeg",
            {{"kesto_win/room/room.kel",
              "<layer version=\"2\">"
              "<flipbook name=\"lamp\" x=\"40\" y=\"60\" scale=\"4\" path=\"lamps\" object=\"cycle\""
              " filter_click_mask=\"grow\"/>"
              "<flipbook name=\"twin\" x=\"120\" y=\"60\" scale=\"4\" path=\"lamps\" object=\"cycle\""
              " mode=\"reverse\"/>"
              "</layer>"},
             {"kesto_win/room/room.kls", "<layer/>"},
             {"kesto_win/lamps/cycle.kfp", "<f frame_rate=\"10\">"
                                           "<p image=\"red\" right=\"7\" bottom=\"7\"/>"
                                           "<p image=\"green\" right=\"7\" bottom=\"7\"/>"
                                           "<p image=\"blue\" right=\"7\" bottom=\"7\"/>"
                                           "</f>"},
             {"kesto_win/lamps/red.dds", solidDxt1(0xF800)},
             {"kesto_win/lamps/red.kes", redMask},
             {"kesto_win/lamps/green.dds", solidDxt1(0x07E0)},
             {"kesto_win/lamps/blue.dds", solidDxt1(0x001F)}}));
        FileLoader::mountArchives();
        ASSERT_TRUE(start(160, 120));
        useClientView();
        updateGlobalTime();
        room = new TestContainer(baseElementRegistry(), "room", true);
        LayerStack::insert(room, nullptr);
        for (int tick = 0; tick < 30 && room->isLoading(); ++tick)
            LayerStack::updateAll();
        ASSERT_FALSE(room->isLoading());
        room->setBackground(nullptr, 160, 120);
        lamp = dynamic_cast<FlipbookSprite*>(room->findSprite("lamp"));
        twin = dynamic_cast<FlipbookSprite*>(room->findSprite("twin"));
        ASSERT_TRUE(lamp && twin);
    }

    void TearDown() override
    {
        LayerStack::shutdown();
        releaseAllImages();
        FileLoader::unmountAll();
    }

    TempFolder folder;
    TestContainer* room = nullptr;
    FlipbookSprite* lamp = nullptr;
    FlipbookSprite* twin = nullptr;
};

// The colour a page's picture is drawn in.
std::uint32_t pageColour(char page)
{
    const std::uint32_t colours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    return colours[page - '0'];
}

TEST_F(FlipbookContainerTest, SpritesShareTheirPagesAndPlayThemFrameByFrame)
{
    ASSERT_TRUE(lamp->flipbook);
    EXPECT_EQ(lamp->flipbook.get(), twin->flipbook.get()) << "one flipbook for one path and object";
    EXPECT_EQ(twin->player.mode, kPlayModeReverse);

    // Six frames a page at 60 frames a second and 10 pages a second; the
    // reversed twin stops on the first page.
    const std::string lampPages = "000000111111222222000000111111";
    const std::string twinPages = "222222111111000000000000000000";
    for (std::size_t frame = 0; frame < lampPages.size(); ++frame) {
        updateGlobalTime();
        LayerStack::updateAll();
        fillRect({-10, 170, -10, 130}, 0xFF000000);
        LayerStack::drawAll();
        const compat::Frame& shown = present();
        EXPECT_EQ(shown.at(40, 60), pageColour(lampPages[frame])) << "lamp, frame " << frame;
        EXPECT_EQ(shown.at(120, 60), pageColour(twinPages[frame])) << "twin, frame " << frame;
        EXPECT_EQ(shown.at(80, 60), 0xFF000000u) << "frame " << frame;
    }
    EXPECT_EQ(twin->player.mode, kPlayModeFirst);
}

TEST_F(FlipbookContainerTest, AGrownMaskIsGrownOnceAfterLoading)
{
    // The opaque pixel lies at the sprite's origin; "grow" widens it by the
    // expand count (5), not twice that.
    auto hits = [this](float x, float y) {
        const float local[2] = {x, y};
        return lamp->hitTest(local, lamp->clickMode);
    };
    EXPECT_TRUE(hits(0, 0));
    EXPECT_TRUE(hits(5, 0));
    EXPECT_TRUE(hits(-3, 2));
    EXPECT_FALSE(hits(6, 0));
    EXPECT_FALSE(hits(3, 3));
    EXPECT_EQ(lamp->maskRect.left, -9) << "the mask rectangle is widened once too";
}

} // namespace
} // namespace kesto::test
