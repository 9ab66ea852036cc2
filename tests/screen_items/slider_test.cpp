// Sliders built from their elements: where the thumb stands for a value,
// what a drag hands to the bound values and the mirrored attribute, the
// thumb following a moving track, and the slider's life with its layers.

#include "core/event.h"
#include "scene/containers/layer_stack.h"
#include "screen_items/slider.h"
#include "screen_items/slider_value.h"
#include "screen_items/value_table.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kesto {
namespace {

using screenItems::Slider;

// A value whose setter records what it was handed. The table lives as long
// as the process, so each name is registered once, by its first use, and
// starts every use afresh.
struct RecordedValue {
    // What the getter returns. The setter does not write it, so a drag shows up only in the handed
    // list and the value changes only when a test sets it.
    float value = 0.0f;
    // The value's bit in a slider's mask, as given at registration.
    unsigned bit = 0;
    std::vector<float> handed;
};

RecordedValue& recorded(const std::string& name, float start = 0.0f)
{
    // The registered functions keep references to the entries. Nodes of a std::map stay in place
    // as others are added, so those references hold; a container that moves its elements would
    // break them.
    static std::map<std::string, RecordedValue> values;
    auto [it, added] = values.try_emplace(name);
    RecordedValue& entry = it->second;
    if (added)
        entry.bit = registerSliderValue(name, [&entry] { return entry.value; },
                                        [&entry](float to) { entry.handed.push_back(to); });
    // Runs on first and later uses alike, so nothing handed over in an earlier test is left. The
    // bit stays, as the registration does.
    entry.value = start;
    entry.handed.clear();
    return entry;
}

class SliderTest : public test::SceneTest {
protected:
    // A track with the given bounds at (100, 50) and a thumb on it.
    SliderTest()
    {
        track->location = {100.0f, 50.0f};
        track->bounds = {0, 100, -5, 5};
        thumb->location = {100.0f, 50.0f};
    }

    // The slider the element builds in the room; null when it builds none.
    Slider* build(const std::string& element)
    {
        // The builder returns false whether or not it makes a slider; only the slot tells. Callers
        // delete the slider while its sprites' layers still stand, or leave it to the removal of
        // the thumb's layer.
        test::ParsedDocument document(element);
        void* slot = nullptr;
        EXPECT_FALSE(Slider::create(document.get(), room, nullptr, &slot));
        return static_cast<Slider*>(slot);
    }

    // Drags the thumb to where it stands; the drag handler runs once.
    void dragInPlace() const
    {
        // Goes to the thumb directly, without a pointer. The casts drop fractions of a pixel, so
        // the value handed back may differ slightly from the one placed.
        thumb->dragMove(room, {static_cast<int>(thumb->location.x), static_cast<int>(thumb->location.y)}, {});
    }

    // Initialisers run in the order of declaration and the sprites are added to the room, so it
    // must come first. The constructor's body then places them.
    SpriteContainer* room = push("room");
    test::TestSprite* track = addSprite(room, "track");
    test::TestSprite* thumb = addSprite(room, "thumb");
};

TEST(SliderValueTable, HoldsThirtyTwoValuesAndParsesNamesBetweenBars)
{
    struct Entry {
        std::string name;
    };
    // A table of its own, so filling it to the limit takes no bits from the shared slider values.
    screenItems::ValueTable<Entry> table;
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(table.add({"v" + std::to_string(i)}), 1u << i);
    EXPECT_EQ(table.add({"one too many"}), 0u) << "a 33rd value would share the first one's bit";
    EXPECT_EQ(table.size(), 32u);
    EXPECT_EQ(table.find("one too many"), 0u);

    struct Case {
        const char* text;
        unsigned mask;
    };
    // Bits are joined: v1 and v3 give 2 + 8 = 10. Unknown names and empty parts are skipped, so
    // "v1|nothing|v2" gives 2 + 4 = 6. Spaces count as part of a name, which is why "v1 | v2"
    // matches nothing.
    const Case cases[] = {
        {"", 0u},      {"v0", 1u},         {"v1|v3", 10u},    {"v1|nothing|v2", 6u},
        {"v1 | v2", 0u}, {"|v4|", 16u},    {"v31", 1u << 31},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.parseList(c.text), c.mask) << c.text;
}

TEST_F(SliderTest, TheThumbStandsWhereTheValueIs)
{
    struct Case {
        IntRect trackBounds;
        const char* extra;
        float value;
        KestoPoint thumbAt;
    };
    // The flat track spans x 100 to 200, so 0.5 stands at 150 and 1.0 stops at 199. The low end's
    // gap is too small to see at that width; over 10000000 pixels it comes to 10. The tall track
    // spans y 0 to 100, so 0.25 from the bottom is 75, or 25 inverted. In the last row x stays at
    // 100 where a horizontal slider would give 150, which shows that the attribute overrides the
    // shape.
    const Case cases[] = {
        // Horizontal: left to right; the ends are never reached.
        {{0, 100, -5, 5}, "", 1.0f, {199.0f, 50.0f}},
        {{0, 100, -5, 5}, "", 0.5f, {150.0f, 50.0f}},
        {{0, 10000000, -5, 5}, "", 0.0f, {110.0f, 50.0f}},
        {{0, 100, -5, 5}, R"( invert="1")", 0.25f, {175.0f, 50.0f}},
        // A square track is horizontal; a taller one runs bottom to top.
        {{-50, 50, -50, 50}, "", 0.25f, {75.0f, 50.0f}},
        {{-5, 5, -50, 50}, "", 0.25f, {100.0f, 75.0f}},
        {{-5, 5, -50, 50}, R"( invert="1")", 0.25f, {100.0f, 25.0f}},
        {{0, 100, -5, 5}, R"( vertical="1")", 0.5f, {100.0f, 50.0f}},
    };
    int row = 0;
    for (const Case& c : cases) {
        ++row;
        recorded("placed", c.value);
        track->bounds = c.trackBounds;
        // Back to the start, so that no case inherits the place the one before left.
        thumb->location = {100.0f, 50.0f};
        Slider* slider = build(std::string(R"(<slider track="track" tick="thumb" value="placed")") + c.extra + "/>");
        ASSERT_NE(slider, nullptr);
        EXPECT_FLOAT_EQ(thumb->location.x, c.thumbAt.x) << row;
        EXPECT_FLOAT_EQ(thumb->location.y, c.thumbAt.y) << row;
        // Gone before the next case builds another slider on the same two sprites.
        delete slider;
    }
}

TEST_F(SliderTest, ADragInPlaceHandsBackTheValueTheThumbWasPlacedFor)
{
    RecordedValue& value = recorded("quarter", 0.25f);
    std::unique_ptr<Slider> slider(build(R"(<slider track="track" tick="thumb" value="quarter" invert="1"/>)"));
    ASSERT_TRUE(slider);
    // Inverted, 0.25 stands at x = 175. The drag reads 75 / 100 = 0.75 there and has to invert it
    // back to 0.25. One pixel is 0.01 of the track, hence the tolerance.
    dragInPlace();
    ASSERT_EQ(value.handed.size(), 1u);
    EXPECT_NEAR(value.handed[0], 0.25f, 0.01f);
}

TEST_F(SliderTest, TheFirstRegisteredNameIsReadAndEveryNameIsSet)
{
    // The order of these two calls matters: speed gets the lower bit and is the one read, although
    // the element lists altitude first. Reading altitude would put the thumb at 120.
    RecordedValue& speed = recorded("speed", 0.5f);
    RecordedValue& altitude = recorded("altitude", 0.2f);
    std::unique_ptr<Slider> slider(
        build(R"(<slider track="track" tick="thumb" value="altitude|speed|nothing" attribute="(layer)_level"/>)"));
    ASSERT_TRUE(slider);
    EXPECT_FLOAT_EQ(thumb->location.x, 150.0f) << "speed was registered first";
    // (130 - 100) / 100 = 0.3 goes to both values and to the attribute, whose "(layer)" has become
    // the room's name.
    thumb->dragMove(room, {130, 50}, {});
    EXPECT_EQ(speed.handed, std::vector<float>{0.3f});
    EXPECT_EQ(altitude.handed, std::vector<float>{0.3f});
    EXPECT_FLOAT_EQ(thumb->attribute("room_level"), 0.3f);

    RecordedValue& unbound = recorded("unbound", 0.7f);
    // An unknown name still builds a slider, with an empty mask; leaving out the value attribute
    // builds none. Such a slider can still serve its attribute.
    std::unique_ptr<Slider> loose(build(R"(<slider track="track" tick="thumb" value="nothing" attribute="level"/>)"));
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->values, 0u);
    EXPECT_FLOAT_EQ(thumb->location.x, 100.0f) << "no value: the lower bound";
    thumb->dragMove(room, {160, 70}, {});
    EXPECT_FLOAT_EQ(thumb->location.y, 50.0f) << "the thumb stays on the range";
    EXPECT_FLOAT_EQ(thumb->attribute("level"), 0.6f);
    EXPECT_TRUE(unbound.handed.empty());
}

TEST_F(SliderTest, TheThumbFollowsAMovingTrackAtTheNextRefresh)
{
    recorded("follow", 0.5f);
    std::unique_ptr<Slider> slider(build(R"(<slider track="track" tick="thumb" value="follow"/>)"));
    ASSERT_TRUE(slider);
    thumb->refreshAttached();
    EXPECT_FLOAT_EQ(thumb->location.x, 150.0f) << "a track that stays moves nothing";
    track->location = {120.0f, 60.0f};
    thumb->refreshAttached();
    // The range is the track's length at its new place, drawn flat to a line at y = 60. The drag
    // area has to move with it, or drags would be held to the old place. The thumb keeps its
    // value: 120 + 50 = 170.
    EXPECT_EQ(slider->range, (IntRect{120, 220, 60, 60}));
    EXPECT_EQ(thumb->dragLimits.dragArea, slider->range);
    EXPECT_FLOAT_EQ(thumb->location.x, 170.0f);
    EXPECT_FLOAT_EQ(thumb->location.y, 60.0f);
}

TEST_F(SliderTest, AnUpdateOfABoundValueMovesTheThumb)
{
    RecordedValue& value = recorded("updated", 0.5f);
    std::unique_ptr<Slider> slider(build(R"(<slider track="track" tick="thumb" value="updated"/>)"));
    ASSERT_TRUE(slider);
    // Changing the value alone moves nothing; the slider reads it again on an event whose mask has
    // its bit. The first event carries all the other bits and must be ignored.
    value.value = 0.75f;
    fireEvent<EventUpdateSliderArgListType>(~value.bit);
    EXPECT_FLOAT_EQ(thumb->location.x, 150.0f) << "another value's update";
    fireEvent<EventUpdateSliderArgListType>(value.bit);
    EXPECT_FLOAT_EQ(thumb->location.x, 175.0f);
}

TEST_F(SliderTest, ElementsWithoutTheirPartsBuildNothing)
{
    // Registered so that a null result comes from the missing part and not from an unknown value.
    recorded("parts");
    // In order: no thumb, no value, neither track nor fill, both of them not found, thumb not
    // found, and one sprite as both track and thumb.
    const char* elements[] = {
        R"(<slider track="track" value="parts"/>)",
        R"(<slider track="track" tick="thumb"/>)",
        R"(<slider tick="thumb" value="parts"/>)",
        R"(<slider track="missing" fill="missing" tick="thumb" value="parts"/>)",
        R"(<slider track="track" tick="missing" value="parts"/>)",
        R"(<slider track="thumb" tick="thumb" value="parts"/>)",
    };
    for (const char* element : elements) {
        EXPECT_EQ(build(element), nullptr) << element;
        // A build that fails must not leave the track tied to a thumb.
        EXPECT_EQ(track->dragChild, nullptr) << element;
    }
    std::unique_ptr<Slider> filled(build(R"(<slider fill="track" tick="thumb" value="parts"/>)"));
    ASSERT_TRUE(filled) << "the fill stands in for the track";
    EXPECT_EQ(filled->track.get(), track);
    EXPECT_EQ(track->dragChild, thumb);
}

TEST_F(SliderTest, DestroyingTheThumbsLayerDestroysTheSliderAndFreesTheTrack)
{
    // The thumb sits in another layer than the track, so the track outlives it and has to drop its
    // links to both the thumb and its container.
    SpriteContainer* hud = push("hud");
    test::TestSprite* knob = addSprite(hud, "knob");
    RecordedValue& value = recorded("across", 0.5f);
    ASSERT_TRUE(build(R"(<slider track="track" tick="hud:knob" value="across"/>)"));
    EXPECT_EQ(track->dragChild, knob);
    EXPECT_EQ(track->dragChildContainer, hud);
    // The layer goes while the thumb counts a press, so the track has to be freed even then.
    knob->pressCount = 1;
    LayerStack::remove(hud);
    EXPECT_EQ(track->dragChild, nullptr);
    EXPECT_EQ(track->dragChildContainer, nullptr);
    // A slider still listening here would reach for the thumb that went with its layer.
    fireEvent<EventUpdateSliderArgListType>(value.bit);
    EXPECT_TRUE(value.handed.empty());
}

TEST_F(SliderTest, AThumbDestroyedAloneLetsTheTrackGo)
{
    recorded("alone", 0.5f);
    std::unique_ptr<Slider> slider(build(R"(<slider track="track" tick="thumb" value="alone"/>)"));
    ASSERT_TRUE(slider);
    // The room gives the sprite up before it is deleted, so it keeps no pointer to it; the
    // fixture's own pointer is cleared for the same reason.
    room->removeSprite(thumb);
    delete thumb;
    thumb = nullptr;
    EXPECT_EQ(track->dragChild, nullptr);
    EXPECT_EQ(slider->thumb.get(), nullptr);
    // The slider is still alive and listening. With the track moved and all bits set it has every
    // cause to place its thumb, and must get through with none.
    track->location = {0.0f, 0.0f};
    fireEvent<EventUpdateSliderArgListType>(~0u);
}

} // namespace
} // namespace kesto
