// Static sprites: their rectangle by document version, the shifted window,
// opacity once the image has loaded, covering the view, masks by click mode
// and clones.

#include "scene/containers/container_view.h"
#include "scene/sprites/static_sprite.h"
#include "tests/support/mask_images.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <memory>

namespace kesto {
namespace {

class StaticSpriteTest : public test::SceneTest {
protected:
    StaticSpriteTest() : room(push("room")) {}

    // The version is set before the sprite is built because the constructor reads the rectangle by
    // it. The document is gone when this returns, so the sprite can't rely on its element
    // afterwards.
    std::unique_ptr<StaticSprite> fromElement(const char* document, unsigned version = 2)
    {
        room->version = version;
        test::ParsedDocument element(document);
        return std::make_unique<StaticSprite>(room, "room", element.get(), nullptr);
    }

    // A picture of 100 x 20 pixels shown whole, at (50, 40).
    static std::unique_ptr<StaticSprite> picture(const SharedPtr<Image>& image = {})
    {
        // Built without an element, so nothing is read or loaded and the image, rectangle and
        // location are set by hand.
        auto sprite = std::make_unique<StaticSprite>(nullptr, "", nullptr, nullptr);
        sprite->picture.image = image;
        sprite->picture.sourceRect = IntRect{0, 99, 0, 19};
        sprite->location = KestoPoint{50.0f, 40.0f};
        return sprite;
    }

    // A fully opaque mask image of 100 x 20 pixels.
    static test::MaskImage opaqueImage()
    {
        // One bit for each pixel, packed without padding between rows: 100 * 20 / 8 = 250 bytes.
        return test::MaskImage(100, 20, std::vector<std::uint8_t>(250, 0xFF));
    }

    SpriteContainer* room;
};

TEST_F(StaticSpriteTest, OlderDocumentsEndTheRectangleOnePixelEarlier)
{
    for (unsigned version : {1u, 2u}) {
        auto sprite = fromElement(R"(<static image="none" left="0" right="99" top="5" bottom="25" x="7" y="-3"/>)",
                                  version);
        SCOPED_TRACE(version);
        // Only the right and bottom ends depend on the version: 99 and 25 become 98 and 24 in
        // version 1, while left and top stay as written.
        EXPECT_EQ(sprite->picture.sourceRect, (IntRect{0, version < 2 ? 98 : 99, 5, version < 2 ? 24 : 25}));
        EXPECT_FLOAT_EQ(sprite->location.x, 7.0f);
        EXPECT_FLOAT_EQ(sprite->location.y, -3.0f);
        EXPECT_FALSE(sprite->picture.image) << "the file does not exist";
        EXPECT_EQ(sprite->sourceShift, IntRect{});
    }
}

TEST_F(StaticSpriteTest, TheShiftedWindowCropsTheSourceAndMovesTheQuadByHalfTheShift)
{
    struct Case {
        IntRect shift;
        IntRect shown;
        float x, y;
    };
    // Each edge moves by its own shift and is then cut to the picture, and the centre moves by
    // half the sum of the two shifts on its axis. For {10, 10} the columns 0..99 become 10..109,
    // cut to 10..99, and x becomes 50 + 20 / 2 = 60. For a right shift of -150 the edge 99 - 150 =
    // -51 is held at 0, and x becomes 50 - 75 = -25. With top and bottom at 30 the window lies
    // below the picture, so both ends collapse to 30. The last case overflows if edges or shifts
    // are added as 32-bit integers.
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 99, 0, 19}, 50, 40},
        {{10, 10, 0, 0}, {10, 99, 0, 19}, 60, 40},
        {{-10, -10, 0, 0}, {0, 89, 0, 19}, 40, 40},
        // A crop wider than the picture leaves nothing of it, from either side.
        {{0, -150, 0, 0}, {0, 0, 0, 19}, -25, 40},
        {{0, 0, 0, -40}, {0, 99, 0, 0}, 50, 20},
        {{0, -50, 4, 0}, {0, 49, 4, 19}, 25, 42},
        {{0, 0, 30, 30}, {0, 99, 30, 30}, 50, 70},
        {{2147483647, 2147483647, 0, 0}, {2147483647, 2147483647, 0, 19}, 2147483647.0f + 50.0f, 40},
    };
    test::MaskImage image = opaqueImage();
    // One sprite serves all cases, so each shift must apply to the untouched picture rectangle and
    // not to the result of the case before.
    auto sprite = picture(image.image());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shift.left << " " << c.shift.right << " " << c.shift.top << " "
                                        << c.shift.bottom);
        ASSERT_TRUE(sprite->setSourceRect(c.shift));
        IntRect stored;
        ASSERT_TRUE(sprite->getSourceRect(stored));
        EXPECT_EQ(stored, c.shift);
        SpriteDrawData data;
        // getDrawData moves the place it is handed, so the record has to start with the sprite's
        // location.
        data.x = sprite->location.x;
        data.y = sprite->location.y;
        float anchor[2] = {0.0f, 0.0f};
        EXPECT_EQ(sprite->getDrawData(data, anchor), 2);
        EXPECT_EQ(data.sourceRect, c.shown);
        EXPECT_FLOAT_EQ(data.x, c.x);
        EXPECT_FLOAT_EQ(data.y, c.y);
        EXPECT_EQ(data.image.get(), image.image().get());
    }
}

TEST_F(StaticSpriteTest, WithoutAnImageOnlyThePlaceIsDrawn)
{
    auto sprite = picture();
    SpriteDrawData data;
    float anchor[2] = {0.0f, 0.0f};
    // The result is 1 here and 2 when there is an image to draw.
    EXPECT_EQ(sprite->getDrawData(data, anchor), 1);
    // isLoading is more than a query: the call that finds nothing left to load also sets loaded
    // and settles opaque, which stays false without an image.
    EXPECT_FALSE(sprite->isLoading()) << "nothing to wait for";
    EXPECT_TRUE(sprite->loaded);
    EXPECT_FALSE(sprite->opaque);
}

TEST_F(StaticSpriteTest, OpacityIsMeasuredOnceWithinTheSourceRectangle)
{
    // The last four pixels of the last row are clear.
    std::vector<std::uint8_t> bytes(250, 0xFF);
    // The low bit of a byte is its leftmost pixel, so 0x0F sets columns 92 to 95 of the last row
    // and clears 96 to 99.
    bytes[249] = 0x0F;
    test::MaskImage image(100, 20, bytes);
    struct Case {
        IntRect source;
        bool opaque;
    };
    // Leaving out the last row avoids the clear pixels and gives an opaque picture. A rectangle
    // that reaches column 100, one past the picture, doesn't count as opaque even though the
    // pixels it does contain are.
    for (const Case& c : {Case{{0, 99, 0, 18}, true}, Case{{0, 99, 0, 19}, false}, Case{{0, 100, 0, 18}, false}}) {
        auto sprite = picture(image.image());
        sprite->picture.sourceRect = c.source;
        // This call takes the measurement, so the source rectangle has to be set before it.
        EXPECT_FALSE(sprite->isLoading());
        EXPECT_EQ(sprite->opaque, c.opaque) << c.source.right << " " << c.source.bottom;
        // Measured once: a later change of the rectangle keeps the answer.
        sprite->picture.sourceRect = IntRect{0, 99, 0, 19};
        EXPECT_FALSE(sprite->isLoading());
        EXPECT_EQ(sprite->opaque, c.opaque);
    }
}

TEST_F(StaticSpriteTest, CoversTheViewWhenTheOpaqueScaledPictureContainsIt)
{
    // The three factors enlarge the bounds around the location. A view is given by its width and
    // height and then its centre.
    struct Case {
        float scale, aspect, baseScale;
        ContainerView view;
        bool covers;
    };
    // The picture spans 0..100 x 30..50 around (50, 40).
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, {100, 20, 50, 40, 0, -1}, true},
        {1.0f, 1.0f, 1.0f, {100.1f, 20, 50, 40, 0, -1}, true},
        {1.0f, 1.0f, 1.0f, {101, 20, 50, 40, 0, -1}, false},
        {1.0f, 1.0f, 1.0f, {100, 20, 51, 40, 0, -1}, false},
        {2.0f, 1.0f, 1.0f, {150, 30, 50, 40, 0, -1}, true},
        {1.0f, 1.0f, 2.0f, {150, 30, 50, 40, 0, -1}, true},
        {1.0f, 0.5f, 1.0f, {100, 20, 50, 40, 0, -1}, false},
        {1.0f, 0.5f, 1.0f, {50, 20, 50, 40, 0, -1}, true},
    };
    // The view of 100.1 sticks out by 0.05 on either side and still passes, while 101 sticks out
    // by 0.5 and fails, so the test for containment has a small tolerance. Both scales multiply
    // the size: a factor of 2 gives 200 x 40, enough for 150 x 30. An aspect of 0.5 narrows only
    // the width, to 25..75, so a view 50 wide fits at full height.
    test::MaskImage image = opaqueImage();
    for (const Case& c : cases) {
        auto sprite = picture(image.image());
        // Opacity is settled here, and covers refuses a picture not known to be opaque, so the
        // call must come first.
        sprite->isLoading();
        sprite->bounds = IntRect{-50, 50, -10, 10};
        sprite->scale = c.scale;
        sprite->aspect = c.aspect;
        sprite->baseScale = c.baseScale;
        EXPECT_EQ(sprite->covers(c.view), c.covers)
            << c.scale << " " << c.aspect << " " << c.baseScale << " view " << c.view.width << "x" << c.view.height;
    }
    test::MaskImage clearImage(100, 20, std::vector<std::uint8_t>(250, 0));
    auto clear = picture(clearImage.image());
    clear->isLoading();
    clear->bounds = IntRect{-50, 50, -10, 10};
    // A view of 10 x 10 lies well inside the picture, which leaves the missing opacity as the only
    // ground for refusing.
    EXPECT_FALSE(clear->covers(ContainerView{10, 10, 50, 40, 0, -1})) << "not opaque";
}

TEST_F(StaticSpriteTest, OnlyTheOnionAndPixelModesBuildAMaskOfTheImage)
{
    // Cell (0, 0) of a 4 x 2 image is set.
    test::MaskImage image(4, 2, test::maskBytes(4, 2, {{0, 0}}));
    struct Case {
        int clickMode;
        std::size_t masks;
    };
    for (Case c : {Case{1, 0}, Case{2, 0}, Case{5, 0}, Case{6, 1}, Case{7, 1}, Case{8, 0}}) {
        auto sprite = std::make_unique<StaticSprite>(nullptr, "", nullptr, nullptr);
        sprite->picture.image = image.image();
        sprite->picture.sourceRect = IntRect{0, 3, 0, 1};
        // The click mode has to be set before updateBounds, which decides by it whether to build a
        // mask. The box itself is the same in all modes.
        sprite->clickMode = c.clickMode;
        sprite->updateBounds();
        SCOPED_TRACE(c.clickMode);
        EXPECT_EQ(sprite->bounds, (IntRect{-2, 2, -1, 1})) << "the image's box around the location";
        EXPECT_EQ(sprite->maskRect, sprite->bounds);
        ASSERT_EQ(sprite->hitMasks.size(), c.masks);
        if (c.masks == 0)
            continue;
        // The set cell lies at the image's top left, one cell in from the box.
        const float onCell[2] = {-1.0f, 0.0f};
        // With the box starting at (-2, -1) and the offset of one cell, (-1, 0) falls on cell (-1
        // + 2 - 1, 0 + 1 - 1) = (0, 0), the set one. The point (0, 0) falls on the clear cell (1,
        // 0).
        const float beside[2] = {0.0f, 0.0f};
        EXPECT_TRUE(sprite->hitTest(onCell, c.clickMode));
        EXPECT_FALSE(sprite->hitTest(beside, c.clickMode));
    }
}

TEST_F(StaticSpriteTest, ACloneSharesTheImageAndKnowsItsOpacityButStartsUnshifted)
{
    test::MaskImage image = opaqueImage();
    auto sprite = picture(image.image());
    sprite->isLoading();
    // Sets a shift on the original only. It is stored apart from the picture's source rectangle,
    // which is why the clone can have the same rectangle and still start with no shift.
    sprite->setSourceRect(IntRect{1, 2, 3, 4});
    // The caller owns the clone, so it goes straight into a smart pointer.
    std::unique_ptr<Sprite> copy(sprite->clone(nullptr));
    auto* clone = dynamic_cast<StaticSprite*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->kindId(), sprite->kindId());
    EXPECT_EQ(clone->picture.image.get(), image.image().get());
    EXPECT_EQ(clone->picture.sourceRect, sprite->picture.sourceRect);
    EXPECT_EQ(clone->sourceShift, IntRect{});
    // The measured state is copied along with the image, so the clone knows its opacity without a
    // call to isLoading.
    EXPECT_TRUE(clone->loaded);
    EXPECT_TRUE(clone->opaque);
}

} // namespace
} // namespace kesto
