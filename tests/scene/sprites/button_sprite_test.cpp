// Buttons: their four images from the element, the image each pointer state
// shows, the click sound of a release, masks by click mode and clones.

#include "scene/sprites/button_sprite.h"
#include "tests/support/mask_images.h"
#include "tests/support/recording_wave.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kesto {
namespace {

// These tests build buttons from XML elements and drive them with the hover, press and release
// calls a pointer would cause. What shows is read back as the source rectangle from the draw data,
// and clicks are read from a list that the recording waves append to. The four rectangles in this
// document all differ, so a rectangle alone tells which image is drawn. The mask test skips the
// pointer calls: it writes the state fields itself and then has the button choose its image and
// mask again.
constexpr const char* kFullButton = R"(<button x="1">
  <up image="a" left="0" right="39" top="0" bottom="19" x="100" y="50"/>
  <over image="b" left="40" right="79" top="0" bottom="19" x="102" y="51"/>
  <down image="c" left="0" right="39" top="20" bottom="39" x="100" y="53"/>
  <disable image="d" left="40" right="79" top="20" bottom="39" x="98" y="50"/>
</button>)";

class ButtonSpriteTest : public test::SceneTest {
protected:
    // The waves keep the address of plays, which is already constructed when this body runs
    // because members are initialised first.
    ButtonSpriteTest() : room(push("room"))
    {
        registerButtonSprite();
        // At version 2 the right and bottom attributes are taken as they stand, so right="39"
        // gives 39. The expected rectangles in these tests rely on this.
        room->version = 2;
        test::registerRecordingWave("tick", &plays);
        test::registerRecordingWave("own", &plays);
    }

    // The parsed document lives only until this returns, so each test uses a button whose element
    // is already gone.
    std::unique_ptr<ButtonSprite> button(const char* document = kFullButton)
    {
        test::ParsedDocument element(document);
        return std::make_unique<ButtonSprite>(room, "room", element.get(), nullptr);
    }

    // The rectangle the button draws now.
    static IntRect drawnRect(ButtonSprite& sprite)
    {
        SpriteDrawData data;
        float anchor[2] = {0, 0};
        sprite.getDrawData(data, anchor);
        return data.sourceRect;
    }

    // Names come in playing order and pile up over a test until plays is cleared, so an expected
    // list holds earlier clicks too.
    std::vector<std::string> played() const
    {
        std::vector<std::string> names;
        for (const auto& play : plays)
            names.push_back(play.wave);
        return names;
    }

    SpriteContainer* room;
    std::vector<test::RecordingWave::Play> plays;
};

TEST_F(ButtonSpriteTest, TheUpChildPlacesTheButtonAndTheOthersLieRelativeToIt)
{
    auto sprite = button();
    EXPECT_FLOAT_EQ(sprite->location.x, 100.0f);
    EXPECT_FLOAT_EQ(sprite->location.y, 50.0f);
    // Slots run up, down, over, disabled, while the document lists over before down. That is why
    // the rectangle starting at top 20, left 0 comes second here.
    const IntRect rects[4] = {{0, 39, 0, 19}, {0, 39, 20, 39}, {40, 79, 0, 19}, {40, 79, 20, 39}};
    // Each offset is the child's position minus that of the up child: over is 102 - 100 = 2 and 51
    // - 50 = 1, disable is 98 - 100 = -2 and 0.
    const float offsets[4][2] = {{0, 0}, {0, 3}, {2, 1}, {-2, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sprite->images[static_cast<std::size_t>(i)].sourceRect, rects[i]);
        EXPECT_FLOAT_EQ(sprite->images[static_cast<std::size_t>(i)].offsetX, offsets[i][0]);
        EXPECT_FLOAT_EQ(sprite->images[static_cast<std::size_t>(i)].offsetY, offsets[i][1]);
    }
    EXPECT_EQ(sprite->current, ButtonSprite::kUp);

    auto upOnly = button(R"(<button><up image="a" right="9" bottom="9" x="5" y="6"/></button>)");
    for (const SpriteImage& image : upOnly->images) {
        EXPECT_EQ(image.sourceRect, (IntRect{0, 9, 0, 9})) << "a missing image is the up image";
        EXPECT_FLOAT_EQ(image.offsetX, 0.0f);
    }
    // At version 1 the same attributes come out one lower: right="9" ends at 8, not 9.
    room->version = 1;
    EXPECT_EQ(button(R"(<button><up right="9" bottom="9"/></button>)")->images[0].sourceRect, (IntRect{0, 8, 0, 8}));

    // With no up child the button stays at 0, so the down image keeps its whole x of 3 as its
    // offset.
    auto noUp = button(R"(<button><down right="9" bottom="9" x="3" y="4"/></button>)");
    EXPECT_FLOAT_EQ(noUp->location.x, 0.0f);
    EXPECT_EQ(noUp->images[ButtonSprite::kUp].sourceRect, IntRect{}) << "an empty up image";
    EXPECT_FLOAT_EQ(noUp->images[ButtonSprite::kDown].offsetX, 3.0f);
}

TEST_F(ButtonSpriteTest, EachPointerStateShowsItsImageAndEveryReleasePlaysTheClick)
{
    defaultClickWave() = "tick";
    auto sprite = button();
    struct Step {
        const char* what;
        int image;
        std::vector<std::string> played;
    };
    const IntRect rectOf[4] = {{0, 39, 0, 19}, {0, 39, 20, 39}, {40, 79, 0, 19}, {40, 79, 20, 39}};
    // The steps act on one button in turn, so each starts from the state the last one left. A held
    // press keeps the down image whether the pointer leaves or returns; on release, the hover
    // state picks over or up. A release away from the button clicks as well, which adds the second
    // "tick".
    std::vector<std::pair<std::function<void()>, Step>> steps = {
        {[&] { sprite->hoverEnter(); }, {"hover", ButtonSprite::kOver, {}}},
        {[&] { sprite->pressStart(IntPoint{}, room); }, {"press", ButtonSprite::kDown, {}}},
        {[&] { sprite->hoverLeave(); }, {"moved off while pressed", ButtonSprite::kDown, {}}},
        {[&] { sprite->hoverEnter(); }, {"back over", ButtonSprite::kDown, {}}},
        {[&] { sprite->pressEnd(); }, {"released over it", ButtonSprite::kOver, {"tick"}}},
        {[&] { sprite->pressStart(IntPoint{}, room); }, {"press again", ButtonSprite::kDown, {"tick"}}},
        {[&] { sprite->hoverLeave(); }, {"moved off", ButtonSprite::kDown, {"tick"}}},
        {[&] { sprite->pressEnd(); }, {"released elsewhere", ButtonSprite::kUp, {"tick", "tick"}}},
        {[&] { sprite->selected = true; }, {"selected", ButtonSprite::kDown, {"tick", "tick"}}},
    };
    for (auto& [act, step] : steps) {
        act();
        SCOPED_TRACE(step.what);
        EXPECT_EQ(drawnRect(*sprite), rectOf[step.image]);
        EXPECT_EQ(played(), step.played);
    }
    // The last step drew the down rectangle through the selected flag, yet current still holds
    // what the release chose.
    EXPECT_EQ(sprite->current, ButtonSprite::kUp) << "being selected only draws the down image";
}

TEST_F(ButtonSpriteTest, ADisabledButtonShowsItsDisableImageWhateverThePointerDoes)
{
    defaultClickWave() = "tick";
    for (const char* document : {kFullButton, R"(<button><up right="9" bottom="9"/></button>)"}) {
        auto sprite = button(document);
        sprite->setEnabled(false);
        // The expected rectangle comes from the button's own slot, because the second document has
        // no disable child and its slot holds other values.
        IntRect disabled = sprite->images[ButtonSprite::kDisabled].sourceRect;
        sprite->hoverEnter();
        EXPECT_EQ(drawnRect(*sprite), disabled);
        sprite->pressStart(IntPoint{}, room);
        EXPECT_EQ(drawnRect(*sprite), disabled);
        sprite->pressEnd();
        EXPECT_EQ(drawnRect(*sprite), disabled);
        EXPECT_TRUE(plays.empty()) << "no release of a disabled button clicks";
    }
    // The loop above compares a button with its own slot; this pins that slot to the actual
    // numbers of the up image.
    auto bare = button(R"(<button><up right="9" bottom="9"/></button>)");
    bare->setEnabled(false);
    EXPECT_EQ(drawnRect(*bare), (IntRect{0, 9, 0, 9})) << "without a disable image: the up image";
}

TEST_F(ButtonSpriteTest, TheButtonsOwnClickReplacesTheDefaultAndAnEmptyOneIsSilent)
{
    struct Case {
        const char* defaultWave;
        bool ownClick;
        const char* ownWave;
        std::vector<std::string> played;
    };
    // The flag decides, not whether a wave is named: "own" without the flag still plays "tick",
    // and the flag with an empty name plays nothing, with no fallback to the default. No recording
    // wave is registered as "unknown", so that case expects an empty list.
    const Case cases[] = {
        {"tick", false, "", {"tick"}},   {"", false, "own", {}},      {"tick", true, "own", {"own"}},
        {"tick", true, "", {}},          {"", true, "own", {"own"}},  {"tick", false, "own", {"tick"}},
        {"unknown", false, "", {}},
    };
    for (const Case& c : cases) {
        plays.clear();
        defaultClickWave() = c.defaultWave;
        auto sprite = button();
        sprite->ownClick = c.ownClick;
        sprite->clickWave = c.ownWave;
        sprite->pressStart(IntPoint{}, room);
        EXPECT_TRUE(plays.empty()) << "nothing on a press";
        sprite->pressEnd();
        EXPECT_EQ(played(), c.played) << "default \"" << c.defaultWave << "\", own " << c.ownClick << " \""
                                      << c.ownWave << "\"";
    }
}

TEST_F(ButtonSpriteTest, MasksByClickModeFollowTheImageShown)
{
    // Four 4 x 4 images, each with its own cell set.
    test::MaskImage up(4, 4, test::maskBytes(4, 4, {{0, 0}}));
    test::MaskImage down(4, 4, test::maskBytes(4, 4, {{1, 0}}));
    test::MaskImage over(4, 4, test::maskBytes(4, 4, {{2, 0}}));
    test::MaskImage disabled(4, 4, test::maskBytes(4, 4, {{3, 0}}));
    struct Case {
        int clickMode;
        std::size_t masks;
        // The mask current while up, down, over and disabled.
        int current[4];
    };
    // Mode 8 keeps one mask for down and one that the other states share, mode 6 merges all images
    // into one, mode 7 has a mask for each state, and mode 1 has none.
    const Case cases[] = {
        {8, 2, {0, 1, 0, 0}},
        {6, 1, {0, 0, 0, 0}},
        {7, 4, {0, 1, 2, 3}},
        {1, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clickMode);
        auto sprite = button(R"(<button><up right="3" bottom="3"/></button>)");
        sprite->images[ButtonSprite::kUp].image = up.image();
        sprite->images[ButtonSprite::kDown].image = down.image();
        sprite->images[ButtonSprite::kOver].image = over.image();
        sprite->images[ButtonSprite::kDisabled].image = disabled.image();
        sprite->images[ButtonSprite::kDown].offsetY = 10.0f;
        sprite->clickMode = c.clickMode;
        // Images, offset and click mode must be set before this call, since the box and the masks
        // are made from them. A 4 x 4 image spans -2 to 2, and the down image's offset of 10 moves
        // the bottom edge to 12.
        sprite->updateBounds();
        EXPECT_EQ(sprite->bounds, (IntRect{-2, 2, -2, 12})) << "the box of every image";
        ASSERT_EQ(sprite->hitMasks.size(), c.masks);

        for (int state = 0; state < 4; ++state) {
            // Writing these fields directly changes nothing by itself; stateChanged() below makes
            // the button pick its mask from them.
            sprite->enabled = state != ButtonSprite::kDisabled;
            sprite->pressCount = state == ButtonSprite::kDown ? 1 : 0;
            sprite->hoverCount = state == ButtonSprite::kOver ? 1 : 0;
            sprite->stateChanged();
            EXPECT_EQ(sprite->currentMask, c.current[state]) << "state " << state;
        }
        if (c.masks == 0)
            continue;
        // Each image's set cell, in the sprite's local pixels.
        const float upCell[2] = {-1.0f, -1.0f};
        // Cell (x, y) lies at (x - 1, y - 1) plus the image's offset, so the down cell (1, 0)
        // becomes (0, -1 + 10) = (0, 9).
        const float downCell[2] = {0.0f, 9.0f};
        // The state loop ended on disabled, so the button is put back to up before the hit tests.
        sprite->pressCount = 0;
        sprite->enabled = true;
        sprite->hoverCount = 0;
        sprite->stateChanged();
        EXPECT_TRUE(sprite->hitTest(upCell, c.clickMode));
        EXPECT_EQ(sprite->hitTest(downCell, c.clickMode), c.clickMode == 6) << "only the merged mask holds both";
        // Pressing swaps the answers in modes 7 and 8, where mask 1 holds the down cell alone. The
        // merged mask of mode 6 goes on hitting both.
        sprite->pressCount = 1;
        sprite->stateChanged();
        EXPECT_TRUE(sprite->hitTest(downCell, c.clickMode));
        EXPECT_EQ(sprite->hitTest(upCell, c.clickMode), c.clickMode == 6);
    }
}

TEST_F(ButtonSpriteTest, ACloneSharesTheImagesAndPlaysTheDefaultClick)
{
    test::MaskImage image(4, 4, {});
    auto sprite = button();
    sprite->images[ButtonSprite::kOver].image = image.image();
    sprite->ownClick = true;
    sprite->clickWave = "own";
    // The original is pressed first so that its state differs from the up image expected of the
    // clone.
    sprite->pressStart(IntPoint{}, room);
    std::unique_ptr<Sprite> copy(sprite->clone(nullptr));
    auto* clone = dynamic_cast<ButtonSprite*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->kindId(), sprite->kindId());
    // Equal pointers show that the clone refers to the same image object and not to a copy of it.
    EXPECT_EQ(clone->images[ButtonSprite::kOver].image.get(), image.image().get());
    EXPECT_EQ(clone->images[ButtonSprite::kDisabled].sourceRect, sprite->images[ButtonSprite::kDisabled].sourceRect);
    EXPECT_EQ(clone->current, ButtonSprite::kUp) << "chosen at once: the clone is not pressed";
    EXPECT_FALSE(clone->ownClick);
    EXPECT_TRUE(clone->clickWave.empty());
    EXPECT_TRUE(plays.empty());
}

TEST_F(ButtonSpriteTest, TheButtonLoadsUntilAllFourImagesHaveArrivedAndPollsEachEveryTime)
{
    test::TempFolder folder;
    folder.enter();
    // The file must exist before the button is built, as the image is expected right after
    // construction. The children's other names, a, b and c, have no file, so just the disabled
    // slot is filled.
    folder.write("kesto_win/room/d.dds", test::solidDxt1(0xF800));
    auto sprite = button();
    ASSERT_TRUE(sprite->images[ButtonSprite::kDisabled].image) << "the only file that exists";
    // Without a renderer its texture cannot be made: it keeps loading.
    EXPECT_TRUE(sprite->isLoading());
    EXPECT_TRUE(sprite->isLoading());
    // With its one unfinished image dropped, the button has nothing left to wait for; empty slots
    // do not count as loading.
    sprite->images[ButtonSprite::kDisabled].image.reset();
    EXPECT_FALSE(sprite->isLoading());

    // Images that have arrived finish at the first poll, each of them.
    test::MaskImage images[4] = {{4, 4, {}}, {4, 4, {}}, {4, 4, {}}, {4, 4, {}}};
    for (std::size_t i = 0; i < 4; ++i) {
        images[i].image()->texturePending = true;
        sprite->images[i].image = images[i].image();
    }
    // This single call has to clear the pending flag of all four images, which the loop below
    // checks one by one.
    EXPECT_FALSE(sprite->isLoading());
    for (const test::MaskImage& image : images)
        EXPECT_FALSE(image.image()->texturePending);
}

} // namespace
} // namespace kesto
