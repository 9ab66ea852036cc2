// Drawing a sprite: the transform it records, the order of the hook passes,
// the cover sprite, and the two ways of filling a record without drawing.

#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_drawing.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using test::TestSprite;

// A record whose every draw hook writes its name into the log.
AttachedObject* loggingRecord(std::vector<std::string>& log)
{
    // Being static, the id is allocated once and shared by all records made here.
    static const int typeId = newAttachmentTypeId();
    // The record holds a bare pointer to the log, so the log must be alive whenever a draw hook
    // runs.
    AttachedObject* record = newAttachedObject(typeId, "log", &log);
    // The helper captures nothing and each hook takes a copy of it, so no hook refers back to this
    // function's frame.
    auto logOf = [](const AttachedObject* self) -> std::vector<std::string>& {
        return *static_cast<std::vector<std::string>*>(self->data);
    };
    record->setPreDrawHook([logOf](Sprite*, const AttachedObject* self, bool onScreen) {
        logOf(self).push_back(onScreen ? "pre" : "pre off screen");
    });
    record->setAdjustDrawDataHook([logOf](Sprite*, const AttachedObject* self, SpriteDrawData& data, bool) {
        logOf(self).push_back("adjust");
        // Doubling the width makes the hook's effect measurable, so tests can tell whether an
        // adjustment reached the result.
        data.widthFactor *= 2.0f;
    });
    record->setPostDrawHook(
        [logOf](Sprite*, const AttachedObject* self, SpriteDrawData&) { logOf(self).push_back("post"); });
    record->setAfterDrawHook([logOf](Sprite*, const AttachedObject* self) { logOf(self).push_back("after"); });
    // Frees the record without touching the log. That matters in the fixture below, where the log
    // is declared after the sprite and so is destroyed before it.
    record->setDetachedHook([](Sprite*, const AttachedObject* self) { freeAttachedObject(self); });
    return record;
}

// The renderer is declared first, so it exists before the sprite and outlives it.
class SpriteDrawTest : public ::testing::Test {
protected:
    test::RecordingRenderer device;
    TestSprite sprite{"sprite"};
    std::vector<std::string> log;
};

TEST_F(SpriteDrawTest, AVisibleSpriteRunsEveryPassAndRecordsItsTransform)
{
    sprite.pushAttached(loggingRecord(log));
    sprite.location = {50.0f, 60.0f};
    sprite.scale = 2.0f;
    sprite.aspect = 0.5f;
    sprite.baseScale = 3.0f;
    sprite.draw();
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "adjust", "post", "after"}));
    EXPECT_EQ(device.quads.size(), 1u);
    const DrawnTransform& t = sprite.drawnTransform;
    EXPECT_FLOAT_EQ(t.originX, 50.0f);
    EXPECT_FLOAT_EQ(t.originY, 60.0f);
    EXPECT_FLOAT_EQ(t.upY, -60.0f) << "10 pixels, scale 2, element scale 3";
    EXPECT_FLOAT_EQ(t.widthFactor, 1.0f) << "aspect 0.5, then doubled by the adjust hook";
}

TEST_F(SpriteDrawTest, AHiddenSpriteRunsOnlyThePreAndAfterPassesAndForgetsItsTransform)
{
    sprite.pushAttached(loggingRecord(log));
    // The first draw records an up vector of -10, giving the hidden draw something to forget.
    sprite.draw();
    // The field is set directly because setVisible(false) clears the transform itself, and the
    // check below would then pass without draw() doing anything.
    sprite.visible = false;
    log.clear();
    sprite.draw();
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "after"}));
    EXPECT_FLOAT_EQ(sprite.drawnTransform.upY, 0.0f);
    EXPECT_EQ(device.quads.size(), 1u);
}

TEST_F(SpriteDrawTest, DrawResults)
{
    // Result 2 draws in full; the two lower results are tried in turn on the same sprite, so the
    // second starts from the transform the first one stored.
    sprite.drawResult = 1;
    sprite.draw();
    EXPECT_TRUE(device.quads.empty()) << "1 stores the transform and renders nothing";
    EXPECT_FLOAT_EQ(sprite.drawnTransform.upY, -10.0f);

    sprite.drawResult = 0;
    // Had this draw been recorded, the up vector would be -50.
    sprite.scale = 5.0f;
    sprite.draw();
    EXPECT_FLOAT_EQ(sprite.drawnTransform.upY, -10.0f) << "0 keeps the last transform";
}

TEST_F(SpriteDrawTest, RotationTurnsTheUpVectorClockwise)
{
    sprite.angle = 1.5707964f;
    sprite.draw();
    // Screen y grows downward, so unrotated up is (0, -10), and a quarter turn clockwise makes it
    // (10, 0). The tolerance absorbs the rounding of the float angle.
    EXPECT_NEAR(sprite.drawnTransform.upX, 10.0f, 1e-4f);
    EXPECT_NEAR(sprite.drawnTransform.upY, 0.0f, 1e-4f);
}

// Draws with an anchor offset of its own.
class AnchoredSprite : public TestSprite {
public:
    using TestSprite::TestSprite;
    // Fills in the offset, then leaves the record and the result code to the base class.
    int getDrawData(SpriteDrawData& data, float anchorOffset[2]) override
    {
        anchorOffset[0] = 3.0f;
        anchorOffset[1] = 2.0f;
        return TestSprite::getDrawData(data, anchorOffset);
    }
};

TEST_F(SpriteDrawTest, TheAnchorMovesTheRenderedRecordButNotTheRecordedTransform)
{
    AnchoredSprite anchored("anchored");
    anchored.location = {100.0f, 100.0f};
    SpriteDrawData seen;
    static const int typeId = newAttachmentTypeId();
    AttachedObject* record = newAttachedObject(typeId, "seen", &seen);
    // The post hook receives the record after the anchor has been applied, so copying it out lets
    // the test compare it with the transform recorded on the sprite.
    record->setPostDrawHook([](Sprite*, const AttachedObject* self, SpriteDrawData& data) {
        *static_cast<SpriteDrawData*>(self->data) = data;
    });
    record->setDetachedHook([](Sprite*, const AttachedObject* self) { freeAttachedObject(self); });
    anchored.pushAttached(record);
    anchored.draw();
    EXPECT_FLOAT_EQ(anchored.drawnTransform.originX, 100.0f);
    // Right vector (10, 0) per unit x, up vector (0, -10) per unit y.
    EXPECT_FLOAT_EQ(seen.x, 130.0f);
    // The y offset is taken against the up vector: 100 - 2 * (-10) = 120. A positive offset
    // therefore moves the record down the screen, while x gives 100 + 3 * 10 = 130.
    EXPECT_FLOAT_EQ(seen.y, 120.0f);
}

TEST_F(SpriteDrawTest, TheCoverSpriteEndsTheSkipAndDrawsOpaque)
{
    TestSprite below("below");
    RenderStateCache& cache = renderStateCache();
    cache.coverSprite = &sprite;
    // The pending flag holds back rendering until the sprite named as the cover draws.
    cache.coverPending = true;
    below.draw();
    EXPECT_TRUE(device.quads.empty()) << "below the cover nothing is rendered";
    sprite.draw();
    ASSERT_EQ(device.quads.size(), 1u);
    EXPECT_EQ(device.quads[0].blendMode, 3);
    // Drawing the cover clears both fields, so sprites drawn after it render normally.
    EXPECT_EQ(cache.coverSprite, nullptr);
    EXPECT_FALSE(cache.coverPending);
}

TEST_F(SpriteDrawTest, FillingRecordsWithoutDrawing)
{
    sprite.pushAttached(loggingRecord(log));
    sprite.location = {4.0f, 5.0f};
    sprite.angle = 1.5707964f;
    sprite.scale = 2.0f;
    sprite.baseAspect = 3.0f;
    sprite.color = 0x80FFFFFF;
    SpriteDrawData data;
    float anchor[2] = {0.0f, 0.0f};
    EXPECT_EQ(sprite.buildDrawData(data, anchor), 2);
    // The pre hook is told it is off screen, and the post and after hooks do not run because
    // nothing is rendered.
    EXPECT_EQ(log, (std::vector<std::string>{"pre off screen", "adjust"}));
    EXPECT_NEAR(data.upX, 20.0f, 1e-4f);
    // The element's aspect of 3 is doubled by the adjust hook. The basic record below skips the
    // hooks and stays at 3.
    EXPECT_FLOAT_EQ(data.widthFactor, 6.0f);
    EXPECT_EQ(data.color, 0x80FFFFFFu);
    EXPECT_FLOAT_EQ(sprite.drawnTransform.upY, 0.0f) << "the drawn transform is not touched";

    SpriteDrawData basic;
    log.clear();
    EXPECT_EQ(sprite.getBasicDrawData(basic, anchor), 2);
    EXPECT_TRUE(log.empty()) << "no hooks";
    EXPECT_FLOAT_EQ(basic.upX, 0.0f) << "no rotation";
    EXPECT_FLOAT_EQ(basic.upY, -10.0f) << "no scriptable scale";
    EXPECT_FLOAT_EQ(basic.widthFactor, 3.0f) << "only the element's own";
    EXPECT_FLOAT_EQ(basic.x, 4.0f);
    EXPECT_TRUE(device.quads.empty());
}

} // namespace
} // namespace kesto
