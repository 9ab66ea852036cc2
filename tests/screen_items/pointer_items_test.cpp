// The layer items the pointer reads, built from their elements and driven by
// injected pointer moves: action groups as one press target, popup menus
// that stay hovered over their items, and a slider's thumb dragged through
// its track.

#include "scene/input/action_set.h"
#include "scene/input/pointer.h"
#include "scene/sprites/sprite_set.h"
#include "screen_items/slider.h"
#include "screen_items/slider_value.h"
#include "screen_items/sprite_groups.h"
#include "tests/support/pointer_scene.h"
#include "tests/support/test_actions.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace kesto {
namespace {

using test::markLog;
using test::marking;
using Marks = std::vector<std::string>;

constexpr int kLeft = 1;

const std::initializer_list<const char*> kPressEvents = {"over", "out", "down", "up"};

class PointerItemsTest : public test::PointerScene {
protected:
    // A sprite of the room hit within 10 pixels of the point, marking the
    // press and hover events.
    test::TestSprite* spriteAt(const std::string& name, int x, int y)
    {
        return PointerScene::spriteAt(name, x, y, kPressEvents);
    }

    // For builders that hand no object back: the group or menu is seen only in what it leaves on
    // the sprites, and a filled slot fails the test. The slider test calls its builder itself
    // because it needs the object from the slot.
    void create(bool (*item)(const XmlElement*, SpriteContainer*, DocumentLoader*, void**), const char* element)
    {
        test::ParsedDocument document(element);
        void* slot = nullptr;
        EXPECT_FALSE(item(document.get(), room, nullptr, &slot));
        EXPECT_EQ(slot, nullptr);
    }

    void click(int x, int y) { PointerScene::click(mouse, x, y); }
};

TEST_F(PointerItemsTest, APressOnAnotherGroupMemberContinuesThePress)
{
    // The sprites stand 30 pixels apart and are hit within 10, so no point used below touches two
    // of them.
    test::TestSprite* ball = spriteAt("ball", 20, 50);
    test::TestSprite* box = spriteAt("box", 50, 50);
    test::TestSprite* loose = spriteAt("loose", 80, 50);
    // A name without a sprite comes first and a child without a name sits in the middle; neither
    // may become the head or cut the group short.
    create(screenItems::createActionGroup,
           R"(<action_group><s name="missing"/><s name="ball"/><s/><s name="box"/></action_group>)");
    EXPECT_EQ(ball->actionGroupHead, ball) << "the first sprite found heads the group";
    EXPECT_EQ(box->actionGroupHead, ball);

    click(20, 50);
    markLog().clear();
    click(50, 50);
    // Hover follows the sprite under the pointer, while the press goes to ball, the member pressed
    // last.
    EXPECT_EQ(markLog(), (Marks{"ball out", "box over", "ball down", "ball up"}));
    EXPECT_EQ(mouse->pressedSprite, ball);

    // With loose pressed in between there is no group press to continue, so box takes its own
    // press although its head is still ball. The group does not simply send presses to its head.
    click(80, 50);
    markLog().clear();
    click(50, 50);
    EXPECT_EQ(markLog(), (Marks{"loose out", "box over", "box down", "box up"})) << "after an ungrouped sprite";
    EXPECT_EQ(mouse->pressedSprite, box);
    EXPECT_EQ(loose->actionGroupHead, nullptr);
}

TEST_F(PointerItemsTest, APopupRootStaysHoveredWhileThePointerCrossesItsItems)
{
    test::TestSprite* root = spriteAt("root", 20, 50);
    spriteAt("item", 50, 50);
    SpriteSet items("items");
    items.addSprite(spriteAt("set_item", 80, 50), room);
    // Binding the set to root under this name is what lets the menu element reach it as
    // "root~items".
    root->bindSpriteSet(&items, room, "items");
    spriteAt("other", 50, 20);
    create(screenItems::createPopupMenu, R"(<popup_menu sprite="root"><sprite name="item"/><set name="root~items"/>)"
                                         R"(<set name="none"/></popup_menu>)");

    // The last point, 40 pixels below item, touches nothing. Only there does root get its "out",
    // after that of the item just left.
    for (IntPoint at : {IntPoint{20, 50}, IntPoint{50, 50}, IntPoint{80, 50}, IntPoint{50, 50}, IntPoint{50, 90}})
        mouse->move(at.x, at.y);
    EXPECT_EQ(markLog(), (Marks{"root over", "item over", "item out", "set_item over", "set_item out", "item over",
                                "item out", "root out"}));
    markLog().clear();
    // The sprite other is not in the menu, so going straight to it ends root's hover at once.
    mouse->move(20, 50);
    mouse->move(50, 20);
    EXPECT_EQ(markLog(), (Marks{"root over", "root out", "other over"}));

    markLog().clear();
    create(screenItems::createPopupMenu, R"(<popup_menu sprite="missing"><sprite name="other"/></popup_menu>)");
    EXPECT_EQ(room->findSprite("other")->menuHead, nullptr) << "a menu without its root is skipped whole";
}

TEST_F(PointerItemsTest, APressOnTheTrackDragsTheThumb)
{
    // Static, so that a repeated run in one process registers the name once. The getter's 0 puts
    // the thumb at the low end, and the setter marks rounded percents: 0.25 gives "set 25".
    static const unsigned bit = registerSliderValue("pointer_drag", [] { return 0.0f; }, [](float to) {
        markLog().push_back("set " + std::to_string(static_cast<int>(to * 100.0f + 0.5f)));
    });
    ASSERT_NE(bit, 0u);
    test::TestSprite* track = spriteAt("track", 50, 50);
    // The track now covers x 10 to 90. The press at 30 is 20 pixels from its centre, beyond the
    // reach spriteAt gave it, so the mask has to grow with the bounds.
    track->bounds = {-40, 40, -5, 5};
    track->maskRect = track->bounds;
    test::TestSprite* thumb = addSprite(room, "thumb");
    thumb->location = {50.0f, 50.0f};
    thumb->setActionSet(marking("thumb", kPressEvents));
    test::ParsedDocument document(R"(<slider track="track" tick="thumb" value="pointer_drag"/>)");
    void* slot = nullptr;
    screenItems::Slider::create(document.get(), room, nullptr, &slot);
    std::unique_ptr<screenItems::Slider> slider(static_cast<screenItems::Slider*>(slot));
    ASSERT_TRUE(slider);
    EXPECT_FLOAT_EQ(thumb->location.x, 10.0f);

    // Over a track of 80 pixels from x = 10, the press at 30 gives 20 / 80 = 0.25 and the move to
    // 70 gives 60 / 80 = 0.75. The move's y of 52 is dropped.
    mouse->move(30, 50);
    mouse->press(kLeft);
    EXPECT_FLOAT_EQ(thumb->location.x, 30.0f) << "the thumb jumps to the press";
    mouse->move(70, 52);
    EXPECT_FLOAT_EQ(thumb->location.x, 70.0f);
    EXPECT_FLOAT_EQ(thumb->location.y, 50.0f);
    mouse->release(kLeft);
    // The value is set before the "down" mark, so a list run on the press already finds it
    // changed. The track has marks of its own, yet none appear.
    EXPECT_EQ(markLog(), (Marks{"thumb over", "set 25", "thumb down", "set 75", "thumb up"}))
        << "the track's events go to the thumb";
}

} // namespace
} // namespace kesto
