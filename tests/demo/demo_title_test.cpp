// The demo's title screen as a container of the engine's scene, loaded from
// the archive the build packed and drawn through the software renderer: the
// sprites whose kinds the engine registers are built from the demo's own
// documents, pictures, font and string table.

#include "core/clock.h"
#include "core/element_registries.h"
#include "core/file_loader.h"
#include "core/string_table.h"
#include "platform/compat/testing.h"
#include "platform/render/image.h"
#include "platform/text/freetype_library.h"
#include "scene/flipbook_sprite.h"
#include "scene/layer_stack.h"
#include "scene/sprite_drawing.h"
#include "scene/sprite_kinds.h"
#include "scene/string_sprite.h"
#include "tests/demo/demo_folder.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/test_container.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto::test {
namespace {

class DemoTitleTest : public RendererFixture {
protected:
    void SetUp() override
    {
        folder.enter();
        FileLoader::mountArchives();
        startFreeType();
        registerSpriteKinds();
        StringTable& table = StringTable::instance();
        table.requestLanguage("en");
        for (int polls = 0; polls < 100 && table.poll(); ++polls) {
        }
        ASSERT_FALSE(table.poll());
        ASSERT_TRUE(start(800, 600));
        updateGlobalTime();
        title = new TestContainer(layerElementRegistry(), "title");
        LayerStack::insert(title, nullptr);
        for (int tick = 0; tick < 100 && title->isLoading(); ++tick)
            LayerStack::updateAll();
        ASSERT_FALSE(title->isLoading());
        // The background sprite gives a screen its size; until its kind is
        // registered the test gives the title the size of its backdrop.
        title->setBackground(nullptr, 800, 600);
    }

    void TearDown() override
    {
        LayerStack::shutdown();
        StringTable::destroyInstance();
        releaseAllImages();
        stopFreeType();
        FileLoader::unmountAll();
    }

    // Moves virtual time on, updates the title and draws it on black.
    const compat::Frame& drawAfter(unsigned milliseconds)
    {
        compat::advanceVirtualTime(milliseconds);
        updateGlobalTime();
        LayerStack::updateAll();
        fillRect({-10, 810, -10, 610}, 0xFF000000);
        LayerStack::drawAll();
        return present();
    }

    DemoFolder folder;
    TestContainer* title = nullptr;
};

TEST_F(DemoTitleTest, TheRegisteredKindsAreBuiltFromTheTitleDocuments)
{
    // The background and the two buttons wait for their kinds (issue 17).
    std::vector<std::string> names;
    for (const Sprite* sprite : title->sprites)
        names.push_back(sprite->name);
    EXPECT_EQ(names, (std::vector<std::string>{"heading", "tagline", "spinner", "play_label", "quit_label", "help"}));

    auto* spinner = dynamic_cast<FlipbookSprite*>(title->findSprite("spinner"));
    ASSERT_TRUE(spinner && spinner->flipbook);
    EXPECT_EQ(spinner->flipbook->pageCount(), 8u);
    EXPECT_EQ(spinner->flipbook->frameRate, 10u);
    EXPECT_EQ(spinner->points, (std::vector<IntPoint>{{0, -22}, {0, 22}})) << "the points of title.ked";

    auto* help = dynamic_cast<StringSprite*>(title->findSprite("help"));
    ASSERT_NE(help, nullptr);
    std::u16string text;
    help->getText(text);
    EXPECT_EQ(text, u"Escape: back to the title, or quit") << "an entry of the string table's group";
}

TEST_F(DemoTitleTest, TheSpinnerTurnsUnderTheTexts)
{
    // The heading's colour is the game data's "gold", which the game data
    // names once its sections are registered (issue 11); until then it is
    // the transparent colour of an unknown name and the heading is not seen.
    auto* spinner = dynamic_cast<FlipbookSprite*>(title->findSprite("spinner"));
    ASSERT_NE(spinner, nullptr);
    expectHash(drawAfter(0), 0x3aeea151bb324f33ull, "demo_title_page_0");
    EXPECT_EQ(spinner->player.current, 0u);
    expectHash(drawAfter(400), 0x5595b6e9e329e891ull, "demo_title_page_4");
    EXPECT_EQ(spinner->player.current, 4u);
}

} // namespace
} // namespace kesto::test
