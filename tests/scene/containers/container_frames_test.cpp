// Golden frames of a container loaded from kesto-pack data and drawn through
// the software renderer on the null host: its background fill, a picture
// with a glow, a translucent turned box, an additive box, then a region
// showing a capture of the display, then the container's tint and
// foreground. Frames are compared bit for bit by hash; a mismatch saves the
// frame as a picture in the folder the test started in.

#include "core/element_registries.h"
#include "core/file_loader.h"
#include "scene/containers/layer_stack.h"
#include "scene/sprites/region_sprite.h"
#include "scene/sprites/sprite_kind_registry.h"
#include "scene/sprites/sprite_kinds.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_container.h"
#include "tests/support/test_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kesto::test {
namespace {

class ContainerFramesTest : public RendererFixture {
protected:
    void SetUp() override
    {
        folder.enter();
        compat::options().discardFill = 0xFFFF00FF;
        registerSpriteKinds();
        TestPicture::registerKind();
        ASSERT_TRUE(buildArchive(
            folder, "kesto_win/1.aeg",
            {{"kesto_win/room/room.kel",
              "<layer version=\"2\">"
              "<test_picture name=\"pic\" image=\"pic\" right=\"15\" bottom=\"15\" x=\"40\" y=\"40\" scale=\"2\"/>"
              "<test_picture name=\"box\" x=\"100\" y=\"40\" right=\"29\" bottom=\"19\" red=\"255\" green=\"64\""
              " alpha=\"160\" angle=\"30\"/>"
              "<test_picture name=\"light\" x=\"120\" y=\"90\" right=\"19\" bottom=\"19\" green=\"255\""
              " alpha=\"200\" blend_mode=\"additive\"/>"
              "<region name=\"mirror\" left=\"10\" right=\"70\" top=\"70\" bottom=\"115\"/>"
              "</layer>"},
             {"kesto_win/room/room.kls", "<layer red=\"32\" green=\"48\" blue=\"64\"/>"},
             {"kesto_win/room/pic.dds", patternedDxt5Picture(0xF800)},
             {"kesto_win/room/pic.kes", discMask16()}}));
        FileLoader::mountArchives();
        ASSERT_TRUE(start(160, 120));
        room = new TestContainer(baseElementRegistry(), "room", true);
        LayerStack::insert(room, nullptr);
        for (int tick = 0; tick < 20 && room->isLoading(); ++tick)
            LayerStack::updateAll();
        ASSERT_FALSE(room->isLoading());
        room->setBackground(nullptr, 160, 120);
    }

    void TearDown() override
    {
        LayerStack::shutdown();
        FileLoader::unmountAll();
    }

    TempFolder folder;
    TestContainer* room = nullptr;
};

TEST_F(ContainerFramesTest, ASceneOfAFewSprites)
{
    Sprite* pic = room->findSprite("pic");
    pic->glowColor = 0xC0FFFF00;
    pic->glowSize = 0.05f;
    room->draw(nullptr);
    expectFrame(0x8d361cb33dce5aafull, "container_scene");

    // The capture is the frame as drawn: taking it changes nothing on screen.
    auto* mirror = dynamic_cast<RegionSprite*>(room->findSprite("mirror"));
    ASSERT_NE(mirror, nullptr);
    LayerStack::state().displayCapture = {room, mirror};
    LayerStack::drawAll();
    EXPECT_EQ(mirror->captureWidth, 160u);
    EXPECT_EQ(LayerStack::state().displayCapture.target, nullptr) << "the request lasts one paint";
    expectFrame(0x8d361cb33dce5aafull, "container_scene");

    mirror->color = 0xFFFFFFFF;
    room->draw(nullptr);
    expectFrame(0xf4baf562d946ab2cull, "container_mirror");

    room->tint = 0x80FFFFFF;
    room->foregroundColor = 0x40000080;
    room->draw(nullptr);
    expectFrame(0xfa53066a09b44be1ull, "container_tinted");
}

} // namespace
} // namespace kesto::test
