// The common attributes of a sprite element, clones, saved state and the
// named attributes with their update event.

#include "core/clock.h"
#include "core/deferred_call_queue.h"
#include "core/event.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_attribute_parsers.h"
#include "script/scene_events.h"
#include "script/value_modifier.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using test::ParsedDocument;
using test::CountingSprite;
using test::TestSprite;

// A sprite built from `<static .../>` with the given attributes.
struct ElementSprite {
    // The attribute text is pasted verbatim into one self-closing element, so callers escape their
    // own quotes, and an empty string still gives an element, just one without attributes.
    explicit ElementSprite(const std::string& attributes)
        : document("<static " + attributes + "/>"), sprite(nullptr, document.get(), Clock::get(""))
    {
    }
    // Members are initialised in declaration order, so the document has to stay above the sprite:
    // the sprite's constructor is handed document.get(). The order also destroys the sprite first,
    // so its element is still alive while the sprite is torn down.
    ParsedDocument document;
    TestSprite sprite;
};

TEST(SpriteAttributes, KeywordTablesAreExactAndWhole)
{
    struct Case {
        const char* text;
        int clickMode;
        int maskFilter;
    };
    // Null and empty text count as absent and give 6 and 1. Unknown text separates the two
    // parsers: "Bounds" still gives click mode 6, but mask filter 0 instead of the absent value 1.
    // Wrong case, a trailing space and the unlisted number "2" all count as unknown.
    const Case cases[] = {
        {nullptr, 6, 1},      {"", 6, 1},        {"bounds", 1, 0},   {"first", 2, 0},  {"firstlast", 3, 0},
        {"first_last", 3, 0}, {"last", 4, 0},    {"none", 5, 0},     {"onion", 6, 0},  {"pixel", 7, 0},
        {"updown", 8, 0},     {"Bounds", 6, 0},  {"first ", 6, 0},   {"1", 6, 2},      {"smooth", 6, 2},
        {"grow", 6, 3},       {"Smooth", 6, 0},  {"2", 6, 0},
    };
    for (const Case& c : cases) {
        const char* shown = c.text ? c.text : "(null)";
        EXPECT_EQ(parseClickMode(c.text), c.clickMode) << shown;
        EXPECT_EQ(parseMaskFilter(c.text), c.maskFilter) << shown;
    }
}

TEST(SpriteAttributes, ElementAttributesAndTheirDefaults)
{
    struct Case {
        const char* attributes;
        bool visible;
        int blendMode;
        int clickMode;
        int maskFilter;
    };
    // A missing blend mode gives 1, while an unrecognised one such as "Normal" gives 3, the same
    // as "opaque". render_mode is consulted only when blend_mode is absent or empty, so "normal"
    // beside render_mode "additive" stays 1. For hide, "2" hides the sprite but the non-numeric
    // "yes" does not.
    const Case cases[] = {
        {"", true, 1, 6, 1},
        {"hide=\"0\"", true, 1, 6, 1},
        {"hide=\"2\"", false, 1, 6, 1},
        {"hide=\"yes\"", true, 1, 6, 1},
        {"blend_mode=\"normal\"", true, 1, 6, 1},
        {"blend_mode=\"additive\"", true, 2, 6, 1},
        {"blend_mode=\"opaque\"", true, 3, 6, 1},
        {"blend_mode=\"\" render_mode=\"additive\"", true, 2, 6, 1},
        {"render_mode=\"Normal\"", true, 3, 6, 1},
        {"blend_mode=\"normal\" render_mode=\"additive\"", true, 1, 6, 1},
        {"click_mode=\"first_last\" filter_click_mask=\"grow\"", true, 1, 3, 3},
        {"click_mode=\"\" filter_click_mask=\"\"", true, 1, 6, 1},
        {"click_mode=\"PIXEL\" filter_click_mask=\"sharp\"", true, 1, 6, 0},
    };
    for (const Case& c : cases) {
        ElementSprite built(c.attributes);
        const Sprite& sprite = built.sprite;
        EXPECT_EQ(sprite.visible, c.visible) << c.attributes;
        EXPECT_EQ(sprite.blendMode, c.blendMode) << c.attributes;
        EXPECT_EQ(sprite.clickMode, c.clickMode) << c.attributes;
        EXPECT_EQ(sprite.filterClickMask, c.maskFilter) << c.attributes;
    }

    TestSprite bare;
    EXPECT_EQ(bare.clickMode, 6) << "without an element the click mode parser sees no text";
    EXPECT_EQ(bare.filterClickMask, 1);
    EXPECT_EQ(bare.color, 0xFFFFFFFFu);
    // A sprite starts as its own hit target, which is why a clone must be given a new pointer
    // instead of a copied one.
    EXPECT_EQ(bare.hitTarget, &bare);

    // 90 degrees is pi / 2, about 1.5707964. The scale and aspect go to the base fields, leaving
    // the scriptable pair at its neutral value so that scripts and element multiply instead of
    // overwriting each other.
    ElementSprite turned("angle=\"90\" scale=\"1.5\" aspect=\"0.5\"");
    EXPECT_NEAR(turned.sprite.angle, 1.5707964f, 1e-6f) << "degrees become radians";
    EXPECT_FLOAT_EQ(turned.sprite.baseScale, 1.5f);
    EXPECT_FLOAT_EQ(turned.sprite.baseAspect, 0.5f);
    EXPECT_FLOAT_EQ(turned.sprite.scale, 1.0f) << "the scriptable scale is not the element's";
    EXPECT_EQ(turned.sprite.clock, Clock::get(""));
}

TEST(SpriteAttributes, ElementScaleDoublesTheDrawnSizeButIsNotSaved)
{
    ElementSprite doubled("scale=\"2\"");
    SpriteDrawData data;
    float anchor[2] = {0.0f, 0.0f};
    // The fields of data are read next, so a result other than 2 ends the test here.
    ASSERT_EQ(doubled.sprite.buildDrawData(data, anchor), 2);
    EXPECT_FLOAT_EQ(data.upY, -20.0f) << "the test kind is 10 pixels high";

    SpriteState state;
    doubled.sprite.saveState(state);
    // The element's factor of 2 must stay out of the saved value. Were it saved, restoring onto a
    // sprite built from the same element would apply it twice and draw 40 pixels instead of 20.
    EXPECT_FLOAT_EQ(state.floatMap.at("scale"), 1.0f);
}

TEST(SpriteClone, StartsAfreshWithTheSourcesModesAttributesMasksAndBounds)
{
    // The fields changed below get values that differ from a new sprite's, so a value wrongly
    // copied or wrongly reset shows up in the comparisons.
    ElementSprite built("click_mode=\"pixel\" filter_click_mask=\"grow\" blend_mode=\"additive\" scale=\"3\"");
    Sprite& source = built.sprite;
    source.setName("source");
    source.setVisible(false);
    source.setEnabled(false);
    source.color = 0x80102030;
    source.scale = 2.0f;
    source.angle = 1.0f;
    source.location = {5.0f, 6.0f};
    source.attributes["speed"] = 4.0f;
    // With mask filter 3 the rectangle is a candidate for growth. Setting it by hand after
    // construction fixes the numbers the clone must repeat exactly.
    source.maskRect = {-2, 3, -1, 1};
    source.bounds = {-4, 4, -2, 2};
    source.hitMasks = {{0x0F}, {0xF0}};
    source.currentMask = 1;
    source.bindLayer(nullptr, "layer");

    Clock* clock = Clock::get("clone clock");
    Sprite* clone = source.clone(clock);
    EXPECT_TRUE(clone->visible);
    EXPECT_TRUE(clone->enabled);
    EXPECT_EQ(clone->color, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(clone->scale, 1.0f);
    EXPECT_FLOAT_EQ(clone->angle, 0.0f);
    EXPECT_FLOAT_EQ(clone->location.x, 0.0f);
    EXPECT_FLOAT_EQ(clone->location.y, 0.0f);
    EXPECT_TRUE(clone->name.empty());
    EXPECT_TRUE(clone->attached.empty());
    EXPECT_EQ(clone->clock, clock);
    // Copying the source's pointer would leave the clone naming the source as its hit target, and
    // dangling once the source is gone.
    EXPECT_EQ(clone->hitTarget, clone);
    EXPECT_EQ(clone->clickMode, 7);
    EXPECT_EQ(clone->filterClickMask, 3);
    EXPECT_EQ(clone->blendMode, 2);
    EXPECT_FLOAT_EQ(clone->baseScale, 3.0f);
    EXPECT_EQ(clone->attributes, source.attributes);
    EXPECT_EQ(clone->hitMasks, source.hitMasks);
    EXPECT_EQ(clone->currentMask, 1);
    EXPECT_EQ(clone->maskRect.left, -2) << "the copied rectangle is not widened again for growth";
    EXPECT_EQ(clone->maskRect.right, 3);
    EXPECT_EQ(clone->bounds.right, 4);
    // The caller owns the clone. The checks above are EXPECT_ and carry on after a failure; an
    // ASSERT_ among them would return early and leak it.
    delete clone;
}

// Collects the names of attribute events in the order of delivery. Events are posted to the
// deferred queue, so updates stays empty until a test runs that queue itself.
class SpriteStateTest : public ::testing::Test {
protected:
    SpriteStateTest()
    {
        listener_ = Event<EventSpriteAttributeUpdatedArgListType>::connect(
            [this](const EventSpriteAttributeUpdatedArgListType& args) {
                updates.push_back(args.name);
                EXPECT_EQ(args.sprite, &sprite);
            });
    }
    // The listener captures this, so it must be disconnected before the fixture goes. The
    // destructor body runs before the members are destroyed, so the sprite and the list still
    // exist at this point.
    ~SpriteStateTest() override { Event<EventSpriteAttributeUpdatedArgListType>::disconnect(listener_); }

    TestSprite sprite{"sprite"};
    std::vector<std::string> updates;

private:
    int listener_ = 0;
};

TEST_F(SpriteStateTest, SavedStateRoundTrips)
{
    sprite.setVisible(false);
    sprite.scale = 2.0f;
    sprite.aspect = 0.5f;
    sprite.angle = 1.25f;
    sprite.location = {12.0f, -7.0f};
    // Alpha is the top byte, so 0x40FFEEDD saves as 0x40 under "alpha".
    sprite.color = 0x40FFEEDD;
    sprite.attributes["hp"] = 3.0f;
    SpriteState state;
    sprite.saveState(state);
    EXPECT_EQ(state.intMap.at("alpha"), 0x40);
    EXPECT_FALSE(state.flagMap.at("visible"));
    EXPECT_TRUE(state.flagMap.at("enabled"));
    EXPECT_FLOAT_EQ(state.floatMap.at("loc_x"), 12.0f);
    EXPECT_FLOAT_EQ(state.attributeMap.at("hp"), 3.0f);

    TestSprite restored("restored");
    // A colour unlike the saved one shows which bytes are overwritten: 0xFF112233 keeps 112233 and
    // takes only the 0x40.
    restored.color = 0xFF112233;
    restored.restoreState(state);
    EXPECT_FALSE(restored.visible);
    EXPECT_FLOAT_EQ(restored.scale, 2.0f);
    EXPECT_FLOAT_EQ(restored.aspect, 0.5f);
    EXPECT_FLOAT_EQ(restored.angle, 1.25f);
    EXPECT_FLOAT_EQ(restored.location.x, 12.0f);
    EXPECT_FLOAT_EQ(restored.location.y, -7.0f);
    EXPECT_EQ(restored.color, 0x40112233u) << "only the alpha byte is restored";
    EXPECT_FLOAT_EQ(restored.attributes.at("hp"), 3.0f);
}

TEST_F(SpriteStateTest, AStateWithoutAlphaMakesTheSpriteTransparentAndKeepsTheRest)
{
    sprite.location = {3.0f, 4.0f};
    sprite.scale = 1.5f;
    // A missing alpha entry counts as 0, so 0xFFFFFFFF becomes 0x00FFFFFF. The other missing
    // entries checked here leave their fields untouched.
    sprite.restoreState(SpriteState{});
    EXPECT_EQ(sprite.color, 0x00FFFFFFu);
    EXPECT_FLOAT_EQ(sprite.location.x, 3.0f);
    EXPECT_FLOAT_EQ(sprite.scale, 1.5f);
    EXPECT_TRUE(sprite.visible);
}

TEST_F(SpriteStateTest, RestoringPostsOneAttributeEventPerAttributeDeliveredAtTheNextTick)
{
    SpriteState state;
    // The names are added in alphabetical order, so the expected sequence is the same for
    // insertion order and for sorted order.
    state.attributeMap["hp"] = 1.0f;
    state.attributeMap["mp"] = 2.0f;
    sprite.restoreState(state);
    EXPECT_TRUE(updates.empty()) << "posted, not fired";
    DeferredCallQueue::instance().run();
    EXPECT_EQ(updates, (std::vector<std::string>{"hp", "mp"}));
}

TEST_F(SpriteStateTest, NamedAttributes)
{
    EXPECT_FLOAT_EQ(sprite.attribute("missing"), 0.0f);
    EXPECT_EQ(sprite.attributes.count("missing"), 1u) << "reading inserts the name";
    // The comma expression first sees that nothing has arrived, then runs the queue and looks
    // again. Without that run, an event that was posted but not yet delivered would go unnoticed.
    EXPECT_TRUE(updates.empty() && (DeferredCallQueue::instance().run(), updates.empty()))
        << "reading posts nothing";

    ValueModifier add;
    ASSERT_TRUE(add.parse("+2.75"));
    // With true the result is cut to a whole number after each step: 0 + 2.75 gives 2, then 2 +
    // 2.75 = 4.75 gives 4. Truncating only the final sum of 5.5 would give 5.
    sprite.modifyAttribute("count", add, true);
    sprite.modifyAttribute("count", add, true);
    sprite.modifyAttribute("level", add, false);
    EXPECT_FLOAT_EQ(sprite.attributes.at("count"), 4.0f) << "truncated toward zero each time";
    EXPECT_FLOAT_EQ(sprite.attributes.at("level"), 2.75f);
    ValueModifier subtract;
    ASSERT_TRUE(subtract.parse("-10.5"));
    sprite.modifyAttribute("count", subtract, true);
    // 4 - 10.5 is -6.5, which truncates to -6; rounding down would give -7.
    EXPECT_FLOAT_EQ(sprite.attributes.at("count"), -6.0f);
    DeferredCallQueue::instance().run();
    // One event arrives per modification in call order, and repeated names are not merged.
    EXPECT_EQ(updates, (std::vector<std::string>{"count", "count", "level", "count"}));
}

TEST(SpriteSetters, EnabledAndVisible)
{
    CountingSprite sprite("s");
    sprite.setEnabled(true);
    EXPECT_EQ(sprite.changes, 0) << "unchanged: nothing happens";
    sprite.setEnabled(false);
    sprite.setEnabled(false);
    EXPECT_EQ(sprite.changes, 1);

    sprite.drawnTransform = {1.0f, 2.0f, 0.0f, -1.0f, 1.0f};
    // The sprite is already visible, so this call must leave the recorded transform alone.
    sprite.setVisible(true);
    EXPECT_FLOAT_EQ(sprite.drawnTransform.upY, -1.0f) << "showing keeps the transform";
    sprite.setVisible(false);
    EXPECT_FLOAT_EQ(sprite.drawnTransform.upY, 0.0f) << "hiding forgets it";
    EXPECT_FLOAT_EQ(sprite.drawnTransform.originX, 0.0f);

    SpriteState state;
    state.flagMap["enabled"] = true;
    // Restoring the flag counts as a change just as the setter does, since the sprite was disabled
    // above: changes goes from 1 to 2.
    sprite.restoreState(state);
    EXPECT_TRUE(sprite.enabled);
    EXPECT_EQ(sprite.changes, 2);
}

TEST(SpriteBounds, ScreenBoundsAreMovedByTheLocationAndTruncated)
{
    TestSprite sprite;
    sprite.bounds = {-10, 10, -5, 5};
    sprite.location = {2.75f, -3.5f};
    IntRect screen;
    sprite.getScreenBounds(screen);
    // -10 + 2.75 = -7.25 becomes -7 and -5 - 3.5 = -8.5 becomes -8, toward zero. Rounding down
    // would give -8 and -9, so the negative edges are the ones that tell the two apart.
    EXPECT_EQ(screen.left, -7);
    EXPECT_EQ(screen.right, 12);
    EXPECT_EQ(screen.top, -8);
    EXPECT_EQ(screen.bottom, 1);
    IntRect local;
    // The local bounds ignore the location, so the left edge is still -10.
    EXPECT_EQ(sprite.getBounds(local).left, -10);
}

} // namespace
} // namespace kesto
