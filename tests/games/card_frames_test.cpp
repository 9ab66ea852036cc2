// Golden frames of what cards and token slots draw over themselves, through
// the software device on the null host: an attribute's display keeps its
// place on the card as the card turns, a card showing its back draws none,
// and a token's display is drawn on its slot.

#include "games/card_attributes.h"
#include "games/card_game.h"
#include "games/card_records.h"
#include "games/card_stack.h"
#include "scene/sprites/sprite_drawing.h"
#include "scene/sprites/static_sprite.h"
#include "tests/platform/frame_colours.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace kesto {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kRed = 0xFFFF0000u;
// Displays take the colour of what they are drawn on over 256: on a white
// card their alpha is 254, so they show 253 of a full channel.
constexpr std::uint32_t kGreen = 0xFF00FD00u;
constexpr std::uint32_t kBlue = 0xFF0000FDu;

class CardFrames : public test::RendererFixture {
protected:
    void SetUp() override
    {
        folder_.enter();
        compat::options().discardFill = 0xFFFF00FF;
        ASSERT_TRUE(start(160, 120));
        useClientView();
        folder_.write("kesto_win/room/card.dds", test::blockDxt1(20, 20, [](int, int) -> std::uint16_t { return 0xF800; }));
        folder_.write("kesto_win/room/mark.dds", test::blockDxt1(8, 8, [](int, int) -> std::uint16_t { return 0x07E0; }));
        folder_.write("kesto_win/room/coin.dds", test::blockDxt1(8, 8, [](int, int) -> std::uint16_t { return 0x001F; }));
    }

    void TearDown() override
    {
        sprites_.clear();
        releaseAllImages();
    }

    // A picture of the room's folder, loaded, standing at (x, y).
    StaticSprite* picture(const char* image, int size, float x, float y)
    {
        std::string text = std::string("<static image=\"") + image + "\" right=\"" + std::to_string(size - 1) +
                           "\" bottom=\"" + std::to_string(size - 1) + "\"/>";
        test::ParsedDocument element(text);
        auto& sprite = sprites_.emplace_back(std::make_unique<StaticSprite>(nullptr, "room", element.get(), nullptr));
        for (int i = 0; i < 50 && sprite->isLoading(); ++i) {
        }
        EXPECT_TRUE(sprite->picture.image);
        sprite->updateBounds();
        sprite->location = {x, y};
        return sprite.get();
    }

    test::TempFolder folder_;
    std::vector<std::unique_ptr<StaticSprite>> sprites_;
};

TEST_F(CardFrames, AnAttributeDisplayKeepsItsPlaceOnTheCard)
{
    StaticSprite* mark = picture("mark", 8, 0.0f, 0.0f);
    resourceItems::CardAttribute attribute;
    attribute.display = mark;
    // 30 right of and 10 above the centre of its layer.
    attribute.offsetX = 30.0f;
    attribute.offsetY = -10.0f;
    struct Case {
        const char* name;
        float angle;
        float scale;
        std::uint64_t hash;
        // Where the mark's middle lies, if it is drawn.
        int markX, markY;
        bool drawn;
    };
    const Case cases[] = {
        {"card_attribute_upright", 0.0f, 1.0f, 0x0aa44699ff71f95dull, 110, 50, true},
        {"card_attribute_turned", std::numbers::pi_v<float> / 2.0f, 1.0f, 0xc55291dc2db7215dull, 90, 90, true},
        {"card_attribute_back", 0.0f, -1.0f, 0xdb7d8ba0621bfd5dull, 110, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StaticSprite* card = picture("card", 20, 80.0f, 60.0f);
        card->angle = c.angle;
        card->scale = c.scale;
        cards::attachAttribute(card, &attribute);
        fillRect({-10, 170, -10, 130}, kBlack);
        card->draw();
        const compat::Frame& frame = present();
        expectHash(frame, c.hash, c.name);
        EXPECT_EQ(frame.at(80, 60), kRed);
        EXPECT_TRUE(test::nearColour(frame.at(c.markX, c.markY), c.drawn ? kGreen : kBlack));
    }
}

TEST_F(CardFrames, ATokenDisplayIsDrawnOnItsSlot)
{
    StaticSprite* coin = picture("coin", 8, 0.0f, 0.0f);
    StaticSprite* slot = picture("card", 20, 40.0f, 60.0f);
    resourceItems::CardToken token;
    token.display = coin;
    cards::attachToken(slot, nullptr, &token);
    fillRect({-10, 170, -10, 130}, kBlack);
    slot->draw();
    const compat::Frame& frame = present();
    expectHash(frame, 0xd201b02ef113ffddull, "card_token_slot");
    EXPECT_TRUE(test::nearColour(frame.at(40, 60), kBlue));
    EXPECT_EQ(frame.at(40 - 8, 60), kRed);
    cards::detachToken(slot, &token);
}

TEST_F(CardFrames, ACardFaceDownShowsTheBackAtTheGamesScale)
{
    StaticSprite* back = picture("mark", 8, 0.0f, 0.0f);
    struct Case {
        const char* name;
        float cardScale;
        float gameScale;
        // Pixels right of the middle and their colours.
        std::vector<std::pair<int, std::uint32_t>> row;
    };
    const Case cases[] = {
        {"face up", 0.5f, 1.0f, {{0, kRed}, {4, kRed}, {6, kBlack}}},
        {"face down", -0.5f, 1.0f, {{0, kGreen}, {3, kRed}, {6, kBlack}}},
        {"edge on", 0.0f, 1.0f, {{0, kBlack}}},
        {"face down at twice the size", -0.5f, 2.0f, {{0, kGreen}, {3, kGreen}, {6, kRed}, {11, kBlack}}},
        {"face up at twice the size", 0.5f, 2.0f, {{0, kRed}, {9, kRed}, {11, kBlack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cards::Game game;
        game.back = back;
        game.scale = c.gameScale;
        StaticSprite* card = picture("card", 20, 80.0f, 60.0f);
        card->scale = c.cardScale;
        card->pushAttached(&game.cardAttachment);
        fillRect({-10, 170, -10, 130}, kBlack);
        card->draw();
        const compat::Frame& frame = present();
        for (const auto& [dx, colour] : c.row)
            EXPECT_TRUE(test::nearColour(frame.at(80 + dx, 60), colour)) << dx;
        EXPECT_EQ(card->scale, c.cardScale) << "the card keeps its own scale";
        card->detach(&game.cardAttachment);
    }
}

} // namespace
} // namespace kesto
