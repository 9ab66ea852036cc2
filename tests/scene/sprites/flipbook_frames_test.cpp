// Golden frames of a looping flipbook drawn through the software device on
// the null host: the pages appear at the frames their timing gives.

#include "core/clock.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite_drawing.h"
#include "tests/support/flipbook_pages.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

class FlipbookFrames : public test::RendererFixture {
protected:
    void SetUp() override
    {
        folder_.enter();
        compat::options().discardFill = 0xFFFF00FF;
        ASSERT_TRUE(start(160, 120));
        useClientView();
        updateGlobalTime();
    }

    void TearDown() override { releaseAllImages(); }

    test::TempFolder folder_;
};

TEST_F(FlipbookFrames, ALoopingFlipbookShowsEachPageAtItsFrames)
{
    folder_.write("kesto_win/lamps/red.dds", test::solidDxt1(0xF800));
    folder_.write("kesto_win/lamps/green.dds", test::solidDxt1(0x07E0));
    folder_.write("kesto_win/lamps/blue.dds", test::solidDxt1(0x001F));
    test::writePageDocument(folder_, "lamps", "cycle", R"(<f frame_rate="10">
  <p image="red" right="7" bottom="7"/>
  <p image="green" right="7" bottom="7"/>
  <p image="blue" right="7" bottom="7"/>
</f>)");
    test::ParsedDocument element(R"(<flipbook x="80" y="60" scale="4" path="lamps" object="cycle"/>)");
    FlipbookSprite sprite(nullptr, element.get(), Clock::get(""));
    for (int i = 0; i < 50 && sprite.isLoading(); ++i) {
    }
    ASSERT_TRUE(sprite.flipbook);
    ASSERT_EQ(sprite.player.mode, kPlayModeLoop);

    // At 100 ms a page and 60 frames a second, each page shows for six
    // frames; the loop wraps on the frame at 300 ms and starts again there.
    const std::string expectedPages = "0000001111112222220000001111112222220000";
    const std::uint64_t pageHashes[3] = {0xb4de9c9bab654f7dull, 0x6629c20bdb63c77dull, 0xf407d241f6c6af7dull};
    const std::uint32_t pageColours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    std::string shownPages;
    for (char expected : expectedPages) {
        // Each present waits for the display's next refresh: 1000 / 60 ms.
        updateGlobalTime();
        sprite.update();
        fillRect({-10, 170, -10, 130}, 0xFF000000);
        sprite.draw();
        const compat::Frame& frame = present();
        int page = expected - '0';
        shownPages += static_cast<char>('0' + sprite.player.current);
        expectHash(frame, pageHashes[page], "flipbook_frame_" + std::to_string(shownPages.size()));
        EXPECT_EQ(frame.at(80, 60), pageColours[page]) << "frame " << shownPages.size();
        EXPECT_EQ(frame.at(60, 60), 0xFF000000u) << "the page is 32 pixels wide";
    }
    EXPECT_EQ(shownPages, expectedPages);
}

} // namespace
} // namespace kesto
