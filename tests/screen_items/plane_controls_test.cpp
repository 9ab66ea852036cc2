// The plane UI, the plane info and the plane actions: pending orders, the
// sliders' values, the texts, the selection and the quadrant.

#include "scene/sprites/string_sprite.h"
#include "screen_items/plane_info.h"
#include "screen_items/plane_ui.h"
#include "screen_items/radio_group.h"
#include "screen_items/slider_value.h"
#include "screen_items/value_table.h"
#include "state/high_scores_section.h"
#include "tests/screen_items/plane_scene.h"

#include <gtest/gtest.h>

#include <numbers>

namespace kesto {
namespace {

using screenItems::PlaneInfo;
using screenItems::planeOrders;
using screenItems::PlaneUI;

// Drives the plane controls as a player would and reads back the pending orders, the planes and
// the texts. The constructor builds the sprites first, then a manager without planes, then the
// plane UI whose data names those sprites; the tests spawn the planes they need. Selecting a plane
// loads its values into planeOrders(), the sliders and the needle change them there, and
// update_plane writes the touched ones to the plane. The orders live outside the fixture, so the
// last test checks that they reset when the UI goes.
class PlaneControlsTest : public test::PlaneScene {
protected:
    PlaneControlsTest()
    {
        for (const char* name : {"needle", "compass", "q0", "q1", "q2", "q3"})
            addSprite(room, name);
        // Every string gets an entry of its own, so a test can tell by showEntryText whether that
        // entry still shows beside the suffix the controls write.
        for (const char* name : {"t_heading", "t_alt", "t_speed", "t_sign", "landed", "best", "required"})
            addString(room, name, "<string key=\"greeting\"/>");
        game = manager("start_planes=\"0\"");
        ui = make<PlaneUI>(PlaneUI::create,
                           "<plane_ui compass_needle=\"needle\" compass=\"compass\" heading=\"t_heading\" "
                           "altitude=\"t_alt\" speed=\"t_speed\" callsign=\"t_sign\"><radio_group><q name=\"q0\"/>"
                           "<q name=\"q1\"/><q name=\"q2\"/><q name=\"q3\"/></radio_group></plane_ui>");
    }

    // The cast is unchecked and a missing name gives no usable sprite, so pass only names added as
    // strings in the constructor.
    StringSprite* text(const char* name) { return static_cast<StringSprite*>(room->findSprite(name)); }
    static const SliderValue& value(unsigned bit) { return *sliderValues().byBit(bit); }
    // Selection travels as an event carrying the plane's ordinary sprite, and a null sprite means
    // that nothing is selected. It takes effect at once, without dispatch().
    void select(const Airplane* plane)
    {
        fireEvent<EventPlaneSpriteSelectedArgListType>(plane ? plane->planeSprite : nullptr);
    }
    PlaneInfo* info()
    {
        return make<PlaneInfo>(PlaneInfo::create,
                               "<plane_info num_landed=\"landed\" best_score=\"best\" landing_requirement=\"required\"/>");
    }

    PlaneManager* game = nullptr;
    PlaneUI* ui = nullptr;
};

TEST_F(PlaneControlsTest, TheSlidersRunOverTheSelectedPlanesRanges)
{
    ASSERT_NE(ui, nullptr);
    const SliderValue& altitude = value(planeOrders().altitudeBit);
    const SliderValue& speed = value(planeOrders().speedBit);
    EXPECT_EQ(altitude.name, "altitude");
    EXPECT_EQ(speed.name, "speed");
    // Without a selected plane there is no range to map to, so the slider reads 0 and a set leaves
    // the order at 0.
    EXPECT_EQ(altitude.get(), 0.0f) << "no plane selected";
    altitude.set(0.5f);
    EXPECT_EQ(planeOrders().altitude, 0);

    Airplane* plane = spawnAt(game, 100.0f, 100.0f, "0");
    ASSERT_NE(plane, nullptr);
    plane->targetAltitude = 20.0f;
    select(plane);
    // Altitudes run over the 16 whole values 15 to 30, so 20 reads as (20 - 15) / 16. Dividing by
    // the difference of 15 would give a third instead.
    EXPECT_FLOAT_EQ(altitude.get(), 5.0f / 16.0f);
    // The slider's ends: its top and bottom store the highest and lowest
    // altitudes and speeds.
    altitude.set(0.999999f);
    EXPECT_EQ(planeOrders().altitude, 30);
    altitude.set(0.000001f);
    EXPECT_EQ(planeOrders().altitude, 15);
    speed.set(0.999999f);
    EXPECT_EQ(planeOrders().speed, 450);
    speed.set(0.000001f);
    EXPECT_EQ(planeOrders().speed, 112);
    // The texts follow the last value set on each slider, so they show the low ends 15 and 112,
    // not 30 and 450.
    EXPECT_EQ(text("t_alt")->suffix, u"15");
    EXPECT_EQ(text("t_speed")->suffix, u"112");
    EXPECT_EQ(text("t_sign")->suffix, plane->callsign);
    EXPECT_FALSE(text("t_sign")->showEntryText);
}

TEST_F(PlaneControlsTest, OrdersReachThePlaneAtUpdateOnlyWhereTouched)
{
    Airplane* plane = spawnAt(game, 100.0f, 100.0f, "0");
    ASSERT_NE(plane, nullptr);
    select(plane);
    value(planeOrders().altitudeBit).set(0.000001f);
    Sprite* needle = room->findSprite("needle");
    // The needle's angle is in radians and the order in degrees: half of pi becomes 90. The drag
    // handler is called directly, with no pointer involved.
    needle->angle = std::numbers::pi_v<float> / 2.0f;
    needle->onDragMove(needle);
    EXPECT_EQ(planeOrders().heading, 90);
    EXPECT_EQ(text("t_heading")->suffix, u"90");
    EXPECT_NE(plane->targetAltitude, 15.0f) << "nothing before update_plane";
    EXPECT_EQ(plane->targetHeading, 0.0f);
    // 999 lies outside the slider's 112 to 450, so an update that wrote the untouched speed would
    // show.
    plane->targetSpeed = 999.0f;
    runActions("<update_plane/>", Context{room});
    EXPECT_EQ(plane->targetAltitude, 15.0f);
    EXPECT_EQ(plane->targetHeading, 90.0f);
    EXPECT_EQ(plane->targetSpeed, 999.0f) << "the speed was not touched";

    // The flags stay: the next plane gets its own altitude again.
    Airplane* other = spawnAt(game, 300.0f, 100.0f, "0");
    ASSERT_NE(other, nullptr);
    // The order of these steps matters: selecting reads 20 into the orders, then the plane is
    // changed to 25 behind their back. The altitude flag is still set from the first plane, so the
    // update writes 20 over the 25.
    other->targetAltitude = 20.0f;
    select(other);
    other->targetAltitude = 25.0f;
    runActions("<update_plane/>", Context{room});
    EXPECT_EQ(other->targetAltitude, 20.0f);
}

TEST_F(PlaneControlsTest, SelectionSwapsTheSpritesAndChoosesTheQuadrantButton)
{
    Airplane* first = spawnAt(game, 100.0f, 100.0f, "0");
    Airplane* second = spawnAt(game, 300.0f, 100.0f, "0");
    ASSERT_TRUE(first && second);
    // The quadrant is set before the selection, because selecting is what chooses the matching
    // button: 2 picks the third one, q2.
    second->quadrant = 2;
    room->renameSprite("second", second->planeSprite);
    runActions("<select_plane sprite=\"second\"/>", Context{room});
    EXPECT_EQ(game->selected, second);
    EXPECT_FALSE(second->planeSprite->visible);
    EXPECT_TRUE(second->selectedSprite->visible);
    EXPECT_TRUE(first->planeSprite->visible);
    EXPECT_FALSE(first->selectedSprite->visible);
    ASSERT_NE(ui->quadrantGroup, nullptr);
    EXPECT_EQ(ui->quadrantGroup->selected.get(), room->findSprite("q2"));
    EXPECT_EQ(planeOrders().selectedPlane, second);

    // deselect_all wins over the sprite attribute: the named plane is deselected too, instead of
    // being selected again.
    runActions("<select_plane deselect_all=\"1\" sprite=\"second\"/>", Context{room});
    for (const Airplane* plane : {first, second}) {
        EXPECT_TRUE(plane->planeSprite->visible);
        EXPECT_FALSE(plane->selectedSprite->visible);
    }
    EXPECT_EQ(planeOrders().selectedPlane, nullptr);
    EXPECT_EQ(game->selected, second) << "the manager keeps its selection";
}

TEST_F(PlaneControlsTest, QuadrantsCountFromOne)
{
    Airplane* plane = spawnAt(game, 100.0f, 100.0f, "0");
    ASSERT_NE(plane, nullptr);
    select(plane);
    struct Case {
        const char* attribute;
        int quadrant;
    };
    // The data counts quadrants from 1 and the plane from 0, so 4 is stored as 3. Both 0 and a
    // missing attribute end as -1, which is no button's quadrant.
    const Case cases[] = {{"quadrant=\"1\"", 0}, {"quadrant=\"2\"", 1}, {"quadrant=\"3\"", 2},
                          {"quadrant=\"4\"", 3}, {"quadrant=\"0\"", -1}, {"", -1}};
    for (const Case& c : cases) {
        runActions(std::string("<set_plane_quadrant ") + c.attribute + "/>", Context{room});
        EXPECT_EQ(plane->quadrant, c.quadrant) << c.attribute;
    }
}

TEST_F(PlaneControlsTest, AGivenHeadingIsKeptNextToAPlaneOnIt)
{
    // Both planes are given heading 0. A random heading this close to another plane's would be
    // drawn again, but a given one is taken as it stands.
    Airplane* first = spawnAt(game, 100.0f, 100.0f, "0");
    Airplane* second = spawnAt(game, 300.0f, 100.0f, "0");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->heading, 0.0f);
    EXPECT_EQ(second->x, 300.0f);
}

TEST_F(PlaneControlsTest, TheInfoShowsTheRequirementTheBestScoreAndTheLandings)
{
    auto* scores = activeSection<profileSections::HighScores>();
    ASSERT_NE(scores, nullptr);
    // The scores are filled in before the info is created, since its best score text is expected
    // right after creation. 75000 ms shows as 1:15.
    scores->scores["landed"] = 12;
    scores->scores["time"] = 75000;
    PlaneInfo* shown = info();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(text("best")->suffix, u"Best Score: 12 / 1:15");
    EXPECT_EQ(text("landed")->suffix, u"0");
    EXPECT_TRUE(text("landed")->showEntryText);

    Airplane* plane = spawnAt(game, 100.0f, 100.0f, "0");
    ASSERT_NE(plane, nullptr);
    select(plane);
    EXPECT_EQ(text("required")->suffix, u"Required Altitude: 13 +/-2       Required Speed: 135 +/-5");
    EXPECT_FALSE(text("required")->showEntryText);
    // The text is copied before deselecting, so the check below compares with what was shown while
    // the plane was selected.
    std::u16string sign = text("t_sign")->suffix;
    select(nullptr);
    EXPECT_TRUE(text("required")->suffix.empty());
    EXPECT_TRUE(text("required")->showEntryText);
    EXPECT_EQ(text("t_sign")->suffix, sign) << "the controls keep their texts";

    // A posted event waits for dispatch(). The info counts landings from this event alone; the
    // plane is nowhere near the runway.
    postEvent<EventLandPlaneArgListType>(plane);
    dispatch();
    EXPECT_EQ(shown->landed, 1u);
    EXPECT_EQ(text("landed")->suffix, u"1");
}

TEST(PlaneClockText, MinutesAndSecondsAndHoursFromOneHour)
{
    struct Case {
        std::uint32_t milliseconds;
        const char16_t* text;
    };
    // Part seconds are dropped, so 999 ms is still 0:00. The last case is the largest 32-bit
    // value: 4294967 seconds are 1193 hours and 167 seconds, or 2:47.
    const Case cases[] = {{0, u"0:00"},        {999, u"0:00"},           {65000, u"1:05"},
                          {75000, u"1:15"},    {3599999, u"59:59"},      {3725000, u"1:02:05"},
                          {36000000, u"10:00:00"}, {4294967295u, u"1193:02:47"}};
    for (const Case& c : cases)
        EXPECT_EQ(screenItems::formatMilliseconds(c.milliseconds), c.text) << c.milliseconds;
}

TEST_F(PlaneControlsTest, ThePlaneUIGoingResetsTheOrders)
{
    Airplane* plane = spawnAt(game, 100.0f, 100.0f, "0");
    ASSERT_NE(plane, nullptr);
    select(plane);
    value(planeOrders().altitudeBit).set(0.5f);
    EXPECT_TRUE(planeOrders().altitudeChanged);
    // The bit is kept for comparison because the reset must clear the orders but not the slider's
    // registration: the same bit has to be valid afterwards.
    unsigned bit = planeOrders().altitudeBit;
    // Takes the layer down and the UI with it. From here on the test reads only planeOrders(), not
    // the plane or the UI.
    LayerStack::shutdown();
    EXPECT_EQ(planeOrders().selectedPlane, nullptr);
    EXPECT_FALSE(planeOrders().altitudeChanged);
    EXPECT_EQ(planeOrders().altitude, 0);
    EXPECT_EQ(planeOrders().altitudeBit, bit);
}

} // namespace
} // namespace kesto
