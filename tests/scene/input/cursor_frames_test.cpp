// A golden frame of the mouse pointer's cursor, painted over the scene
// through the software device on the null host.

#include "app/app.h"
#include "core/clock.h"
#include "core/view_layout.h"
#include "platform/render/image.h"
#include "scene/input/cursor.h"
#include "scene/input/cursor_cache.h"
#include "scene/input/pointer.h"
#include "scene/sprites/sprite_kinds.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

class CursorFrames : public test::RendererFixture {
protected:
    void SetUp() override
    {
        folder_.enter();
        registerSpriteKinds();
        updateGlobalTime();
    }

    void TearDown() override
    {
        destroyAllPointers();
        releaseAllImages();
    }

    test::TempFolder folder_;
};

TEST_F(CursorFrames, ThePointerCursorIsDrawnAtThePointerMovedByItsAnchor)
{
    // An 8 x 8 green picture from the cursors' folder, centred on the
    // sprite; the anchor puts the pointer's hot spot on its top-left pixel.
    folder_.write("kesto_win/cursors/green.dds", test::solidDxt1(0x07E0));
    folder_.write("kesto_win/cursors/hand.kcu", test::scrambledDocument(R"(<cursor anchorX="4" anchorY="4">
  <static image="green" right="7" bottom="7"/>
</cursor>)"));
    // 200 x 120 client pixels show the 4:3 view area between bars 20 wide.
    ASSERT_TRUE(start(200, 120));
    ASSERT_EQ(App::letterbox().left, 20);

    Pointer* mouse = createPointer("mouse");
    ASSERT_NE(mouse, nullptr);
    mouse->cursor.setDefaultCursor("hand");
    mouse->move(80, 50);
    for (int tick = 0; tick < 50 && !mouse->hasCursorImage(); ++tick)
        updatePointers();
    ASSERT_TRUE(mouse->hasCursorImage());
    for (int tick = 0; tick < 50 && mouse->cursor.baseCursor->loadStep(); ++tick)
        updatePointers();

    // An empty scene paints black, the bars too; the cursor comes last.
    App::paint();
    const compat::Frame& frame = present();
    expectHash(frame, 0x2eb5361ebf5d615ull, "cursor_frame");
    constexpr std::uint32_t kGreen = 0xFF00FF00u;
    constexpr std::uint32_t kScene = 0xFF000000u;
    EXPECT_EQ(frame.at(80, 50), kGreen) << "the hot spot";
    EXPECT_EQ(frame.at(87, 57), kGreen);
    EXPECT_EQ(frame.at(79, 50), kScene);
    EXPECT_EQ(frame.at(80, 49), kScene);
    EXPECT_EQ(frame.at(88, 57), kScene);
    EXPECT_EQ(frame.at(87, 58), kScene);
}

} // namespace
} // namespace kesto
