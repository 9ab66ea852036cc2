// The demo's card rules as the engine reads them from the packed game data:
// its tokens, attributes, cards, deck and condition, and a stack on the
// second screen's panel drawing its top card, a sun card, with the display
// of the card's first attribute, through the software renderer.

#include "core/clock.h"
#include "core/file_loader.h"
#include "games/card_attributes.h"
#include "games/card_game.h"
#include "games/card_records.h"
#include "games/card_stack.h"
#include "games/card_tables.h"
#include "platform/compat/testing.h"
#include "platform/render/image.h"
#include "platform/text/freetype_library.h"
#include "platform/text/string_table.h"
#include "scene/containers/game_data.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/scene_elements.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_drawing.h"
#include "scene/sprites/sprite_kinds.h"
#include "state/card_items.h"
#include "tests/demo/demo_folder.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto::test {
namespace {

class DemoCardsTest : public RendererFixture {
protected:
    void SetUp() override
    {
        folder.enter();
        FileLoader::mountArchives();
        startFreeType();
        registerSceneElements();
        registerSpriteKinds();
        registerCardItems();
        StringTable& table = StringTable::instance();
        table.requestLanguage("en");
        for (int polls = 0; polls < 100 && table.poll(); ++polls) {
        }
        ASSERT_TRUE(start(800, 600));
        updateGlobalTime();
        GameData* gameData = GameData::instance();
        for (int tick = 0; tick < 100 && gameData->loadStep(); ++tick) {
        }
        ASSERT_FALSE(gameData->isLoading());
    }

    void TearDown() override
    {
        LayerStack::shutdown();
        cards::clearCardTables();
        StringTable::destroyInstance();
        releaseAllImages();
        stopFreeType();
        FileLoader::unmountAll();
    }

    DemoFolder folder;
};

TEST_F(DemoCardsTest, AStackOnTheSecondScreenDrawsASunCardWithItsDisplay)
{
    ASSERT_NE(resourceItems::findToken("sun"), nullptr);
    ASSERT_NE(resourceItems::findToken("moon"), nullptr);
    EXPECT_TRUE(resourceItems::findToken("moon")->singleton);
    resourceItems::CardAttribute* bright = resourceItems::findAttribute("bright");
    ASSERT_NE(bright, nullptr);
    EXPECT_NE(bright->place, nullptr);
    ASSERT_NE(resourceItems::findAttribute("warm"), nullptr);
    EXPECT_EQ(resourceItems::findAttribute("warm")->phases.size(), 1u);
    ASSERT_NE(resourceItems::findAttribute("cool"), nullptr);
    ASSERT_NE(resourceItems::findDeck("computer_cards"), nullptr);
    EXPECT_EQ(resourceItems::findDeck("computer_cards")->cards.size(), 5u);
    EXPECT_EQ(findCardData("sun_card"), (std::vector<std::string>{"bright", "warm"}));

    Layer* second = loadLayer("second", true, true, nullptr);
    for (int tick = 0; tick < 100 && second->isLoading(); ++tick)
        LayerStack::updateAll();
    ASSERT_FALSE(second->isLoading());
    Context inLayer{second, nullptr, nullptr};
    cards::resolveDisplays(inLayer);
    EXPECT_EQ(bright->display.get(), second->findSprite("sun_right"));
    EXPECT_EQ(bright->offsetX, 280.0f) << "right of the screen's centre";
    EXPECT_EQ(bright->offsetY, -90.0f);

    // A card built as the game builds one: a clone of its template with the
    // attributes its card data names.
    Sprite* base = second->findSprite("sun_left");
    Sprite* card = base->clone(base->clock);
    second->addSprite(card, nullptr);
    for (const std::string& name : findCardData("sun_card"))
        cards::attachAttribute(card, resourceItems::findAttribute(name));
    cards::Game game;
    game.container = second;
    game.computerCards = {card};
    test::ParsedDocument element(R"(<stack type="field" sprite="panel" condition="playable"/>)");
    cards::Stack stack(element.get(), inLayer, &game);
    EXPECT_TRUE(stack.canPlay(card));
    stack.placeOnTop(card);

    // The panel fades in from its start list; here it stands opaque.
    Sprite* panel = second->findSprite("panel");
    panel->color = 0xFFFFFFFF;
    useClientView();
    fillRect({0, 800, 0, 600}, 0xFF000000);
    panel->draw();
    const compat::Frame& frame = present();
    expectHash(frame, 0x446628c4daa1626eull, "demo_card_on_panel");
    EXPECT_NE(frame.at(400, 280), 0xFF000000u) << "the card over the panel";
    // The sun card is drawn at its own element scale of 0.5, and the
    // display's place on it with it.
    EXPECT_NE(frame.at(540, 235), 0xFF000000u) << "the sun on the card's right";
    EXPECT_EQ(frame.at(680, 280), 0xFF000000u);
    stack.takeTop();
    cards::clearDisplays();
}

} // namespace
} // namespace kesto::test
