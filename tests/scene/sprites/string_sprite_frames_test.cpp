// String sprites drawn through their sprite draw onto the software device,
// compared bit for bit by hash.

#include "platform/render/temp_textures.h"
#include "scene/sprites/sprite_drawing.h"
#include "scene/sprites/string_sprite.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/string_sprite_scene.h"

namespace kesto::test {
namespace {

class StringSpriteFrames : public RendererFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(start(160, 120));
        useClientView();
    }

    static void background() { fillRect({-10, 170, -10, 130}, 0xFF203040); }

    StringSpriteScene scene_;
};

TEST_F(StringSpriteFrames, ATextAndACompoundTextDrawInTheirBoxes)
{
    auto title = StringSpriteScene::makeSprite("<string key=\"spaced\" left=\"4\" right=\"156\" top=\"0\" bottom=\"40\" "
                                               "hAlign=\"left\" underline=\"1\" red=\"255\" green=\"224\" blue=\"128\"/>");
    auto menu = StringSpriteScene::makeSprite("<string left=\"0\" right=\"160\" top=\"50\" bottom=\"120\"/>");
    menu->color = 0xFF80E0FF;
    menu->setString("menu");

    background();
    title->draw();
    menu->draw();
    ASSERT_NE(title->textTexture, 0);
    const compat::Frame& frame = present();
    expectHash(frame, 0x73e216423729f831ull, "string_sprites");

    // Evicted bitmaps are uploaded again from the sprites' own coverage.
    resetTempTextures();
    background();
    title->draw();
    menu->draw();
    expectFrame(frame.hash(), "string_sprites_again");
}

} // namespace
} // namespace kesto::test
