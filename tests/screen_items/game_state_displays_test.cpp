// The token, profile, charges and attribute displays write the numbers of
// the game state into string sprites and run their lists.

#include "core/event.h"
#include "scene/script/number_text.h"
#include "scene/sprites/flipbook_player.h"
#include "scene/sprites/flipbook_sprite.h"
#include "screen_items/attribute_display.h"
#include "screen_items/charges_display.h"
#include "screen_items/profile_display.h"
#include "screen_items/token_display.h"
#include "state/charges_section.h"
#include "state/level_actions.h"
#include "tests/screen_items/screen_item_scene.h"
#include "tests/support/flipbook_pages.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

using screenItems::AttributeDisplay;
using screenItems::ChargesDisplay;
using screenItems::ProfileDisplay;
using screenItems::TokenDisplay;

class GameStateDisplays : public test::ScreenItemScene {
protected:
    GameStateDisplays()
    {
        screenItems::registerProfileFields();
        registerTokenFields();
    }
    // The flag is global and would otherwise still be set when the next test starts.
    ~GameStateDisplays() override { levelInProgress = false; }

    // A level whose goal and expert goal are those token counts, current
    // and being played.
    void playLevel(std::uint32_t goal, std::uint32_t expert)
    {
        // The record is appended but index 0 becomes the current level, so the level list must be
        // empty when this is called.
        LevelRecord level;
        level.tiers[kNormalTier].threshold = goal;
        level.tiers[kExpertTier].threshold = expert;
        levelList().push_back(level);
        levels().currentLevel = 0;
        levelInProgress = true;
    }
};

TEST_F(GameStateDisplays, TokenCountsFollowTheValueTable)
{
    // The first number of a TokenCount is the lifetime count, the second what has been taken off
    // that type. The separate spent number below belongs to no type.
    tokens().types["a"] = TokenCount{10, 3};
    tokens().types["b"] = TokenCount{5, 1};
    tokens().spent = 2;
    struct Case {
        const char* attributes;
        const char16_t* shown;
    };
    // Worked through: type a gives 10 for its lifetime and 10 - 3 = 7 otherwise. Over both types
    // the lifetime is 10 + 5 = 15, and total takes the common spent number off it, 15 - 2 = 13.
    // With no attributes the types' own deductions count instead, 7 + 4 = 11. An unknown type
    // reads as 0.
    const Case cases[] = {
        {"type=\"a\" lifetime=\"1\"", u"10"},
        {"type=\"a\" total=\"1\"", u"7"},
        {"total=\"1\"", u"13"},
        {"lifetime=\"1\"", u"15"},
        {"", u"11"},
        {"type=\"none\" lifetime=\"1\"", u"0"},
    };
    for (const Case& c : cases) {
        StringSprite* text = addString(room, "count", "<string key=\"greeting\"/>");
        make<TokenDisplay>(screenItems::createTokenDisplay,
                           joined({"<token_display string=\"count\" ", c.attributes, "/>"}));
        EXPECT_EQ(shown(text), c.shown) << c.attributes;
    }
    EXPECT_EQ(tokens().types.count("none"), 0u) << "a display makes no entry";

    StringSprite* after = addString(room, "after", "<string key=\"greeting\"/>");
    make<TokenDisplay>(screenItems::createTokenDisplay, "<token_display string=\"after\" suffix=\"1\" append=\"1\"/>");
    EXPECT_EQ(shown(after), u"Hello11");
    // Type a now stands at 1010 - 3 = 1007 and b still at 4, which makes 1,011 with the thousands
    // separated.
    tokens().add(1000, "a");
    fireEvent<EventUpdateTokensArgListType>();
    EXPECT_EQ(shown(after), u"Hello1,011");
}

TEST_F(GameStateDisplays, TokenGoalsRunOnceWhileALevelIsPlayed)
{
    markList("goal");
    markList("expert");
    // 500 is above both goals set below, so what holds the lists back at first is the missing
    // level and not the count.
    tokens().types["a"] = TokenCount{500, 0};
    const char* display = "<token_display goal_actions=\"goal\" expert_actions=\"expert\"/>";
    // The pointer is dropped but the display lives on and keeps listening; the second update below
    // relies on that.
    make<TokenDisplay>(screenItems::createTokenDisplay, display);
    fireEvent<EventUpdateTokensArgListType>();
    EXPECT_TRUE(takeMarks().empty()) << "no level is played";

    playLevel(0, 3);
    // This display is built with the level already running, so it checks its goals while being
    // created, before an update is fired. The older display catches up at the next update, and the
    // newer one must stay silent then.
    auto* tracker = make<TokenDisplay>(screenItems::createTokenDisplay, display);
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"goal", "expert"})) << "a goal of 0 is reached at once";
    fireEvent<EventUpdateTokensArgListType>();
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"goal", "expert"})) << "the first display, now in a level";
    fireEvent<EventUpdateTokensArgListType>();
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{})) << "each list runs once per display";
    EXPECT_TRUE(tracker->goalReached && tracker->expertReached);
    EXPECT_EQ(tracker->sprite.get(), nullptr) << "without a sprite it still follows the goals";
}

TEST_F(GameStateDisplays, ProfileSlotsChooseTheirStateList)
{
    for (const char* tag : {"valid", "invalid", "active", "selected"})
        markList(tag);
    // Profiles are numbered from 0 here while the slot attribute counts from 1: slot 1 is Ann,
    // slot 2 is Bo and slot 3 is empty.
    ASSERT_TRUE(ProfileManager::addProfile(0, u"Ann"));
    ASSERT_TRUE(ProfileManager::addProfile(1, u"Bo"));
    ProfileManager::setActiveProfile(0);
    ProfileManager::setSelectedProfile(0);
    // Empties the log, so that marks left by the set-up cannot be taken for those of the first
    // display.
    takeMarks();

    StringSprite* name = addString(room, "who", "<string key=\"greeting\"/>");
    // The unregistered field and the name bound to a missing sprite are there to show that neither
    // keeps the display from being built.
    make<ProfileDisplay>(screenItems::createProfileDisplay,
                         "<profile_display slot=\"3\" valid_actions=\"valid\" invalid_actions=\"invalid\">"
                         "<name sprite=\"who\"/><unknown sprite=\"who\"/><name sprite=\"missing\"/></profile_display>");
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"invalid"}));
    EXPECT_EQ(shown(name), u"Hello") << "an empty slot shows the sprite's own text";

    struct Case {
        const char* display;
        const char* list;
    };
    // Ann is both active and selected. The selected list goes before the active one, and the
    // active one before the valid one, but a list the element does not name is passed over. Bo is
    // neither, so slot 2 runs the valid list although an active list is given.
    const Case cases[] = {
        {"<profile_display slot=\"1\" valid_actions=\"valid\" active_actions=\"active\" selected_actions=\"selected\"/>",
         "selected"},
        {"<profile_display slot=\"active\" valid_actions=\"valid\" active_actions=\"active\"/>", "active"},
        {"<profile_display slot=\"selected\" valid_actions=\"valid\"/>", "valid"},
        {"<profile_display slot=\"2\" valid_actions=\"valid\" active_actions=\"active\"/>", "valid"},
    };
    for (const Case& c : cases) {
        make<ProfileDisplay>(screenItems::createProfileDisplay, c.display);
        EXPECT_EQ(takeMarks(), (std::vector<std::string>{c.list})) << c.display;
    }
}

// At namespace scope because the freeing lambda below captures nothing and still has to count its
// calls.
int freedParameters = 0;

TEST_F(GameStateDisplays, ProfileFieldsShowAndTheirParametersAreFreed)
{
    ASSERT_TRUE(ProfileManager::addProfile(0, u"Ann"));
    ProfileManager::setActiveProfile(0);
    tokens().types["gem"] = TokenCount{1234, 0};
    tokens().types["coin"] = TokenCount{7, 0};
    // A field that writes nothing but owns a parameter, so it can share the sprites of the other
    // fields without disturbing their text, and its release can be counted.
    screenItems::registerProfileField(
        "counted", StringSprite::registeredKindId(), [](const Profile*, Sprite*, void*) {},
        [](const XmlElement*) -> void* { return new int(1); },
        [](void* parameter) {
            delete static_cast<int*>(parameter);
            ++freedParameters;
        });
    StringSprite* who = addString(room, "who", "<string key=\"greeting\"/>");
    StringSprite* gems = addString(room, "gems", "<string key=\"greeting\"/>");
    auto* display = make<ProfileDisplay>(screenItems::createProfileDisplay,
                                         "<profile_display><name sprite=\"who\"/>"
                                         "<lifetime_tokens sprite=\"gems\" type=\"gem\"/><counted sprite=\"who\"/>"
                                         "<counted sprite=\"gems\"/></profile_display>");
    EXPECT_EQ(shown(who), u"Ann");
    EXPECT_EQ(shown(gems), u"1,234");
    ASSERT_EQ(display->bindings.size(), 4u);
    ASSERT_NE(display->bindings[1].parameter, nullptr);

    // Reset just before the layer event, so that the count covers this one teardown. The display
    // is gone after the event and its pointer must not be used again.
    freedParameters = 0;
    Event<EventDestroyingLayerArgListType>(EventDestroyingLayerArgListType{room}).fire();
    // Two of the four bindings are of the counted kind. The parameter of lifetime_tokens is
    // released by its own field and does not show in this number.
    EXPECT_EQ(freedParameters, 2) << "the display went and freed each binding's parameter";
}

TEST(ChargesGauge, PagesFollowTheShareOfTheMaximum)
{
    struct Case {
        std::uint32_t current, maximum, pages, page;
    };
    // Pages count from 0, so 9 pages end at page 8. A current value above the maximum stays on the
    // last page: 9 of 4 gives 8. A maximum of 0 and a page count of 0 both give page 0, which
    // rules out a division by zero and an unsigned wrap below zero.
    const Case cases[] = {
        {3, 4, 9, 6}, {4, 4, 9, 8}, {9, 4, 9, 8}, {0, 4, 9, 0}, {1, 0, 9, 0}, {1, 1, 0, 0}, {1, 1, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(screenItems::gaugePage(c.current, c.maximum, c.pages), c.page)
            << c.current << "/" << c.maximum << " on " << c.pages;
}

TEST_F(GameStateDisplays, ChargesShowTheirCountInGroups)
{
    StringSprite* count = addString(room, "count", "<string key=\"greeting\"/>");
    auto* charges = activeSection<profileSections::Charges>();
    ASSERT_NE(charges, nullptr);
    // Both attributes name the same string sprite. The count goes in front of the sprite's own
    // text, and the text expected below has no trace of a gauge.
    make<ChargesDisplay>(screenItems::createChargesDisplay,
                         "<charges_display type=\"hint\" digital=\"count\" analog=\"count\"/>");
    EXPECT_EQ(shown(count), u"0Hello");
    EXPECT_EQ(charges->types.count("hint"), 0u) << "a display makes no entry";
    charges->types["hint"] = ChargeCount{1234, 2000};
    fireEvent<EventUpdateChargesArgListType>();
    EXPECT_EQ(shown(count), u"1,234Hello");
}

TEST_F(GameStateDisplays, AChargesGaugeFlipbookPlaysToItsShareOfThePages)
{
    auto* gauge = new FlipbookSprite(Clock::get(""));
    gauge->name = "gauge";
    SharedPtr<Flipbook> pages = test::flipbookOfPages(9);
    pages->frameRate = 10;
    gauge->setFlipbook(pages, 0, 0);
    room->addSprite(gauge, nullptr);
    auto* charges = activeSection<profileSections::Charges>();
    ASSERT_NE(charges, nullptr);
    make<ChargesDisplay>(screenItems::createChargesDisplay, "<charges_display type=\"hint\" analog=\"gauge\"/>");
    EXPECT_EQ(gauge->player.mode, kPlayModePage) << "no charges: it stands on the first page";

    charges->types["hint"] = ChargeCount{3, 4};
    fireEvent<EventUpdateChargesArgListType>();
    EXPECT_EQ(gauge->player.mode, kPlayModePlayToPage);
    EXPECT_EQ(gauge->player.target, 6u);
    // Another refresh toward the same page keeps the run going rather than
    // starting it again.
    std::uint32_t runStart = gauge->player.runStart;
    advance(250);
    gauge->player.update();
    fireEvent<EventUpdateChargesArgListType>();
    EXPECT_EQ(gauge->player.runStart, runStart);
    // The limit of 40 steps keeps a run that never arrives from hanging the test; the check after
    // the loop then fails.
    for (int tick = 0; tick < 40 && gauge->player.mode == kPlayModePlayToPage; ++tick) {
        advance(100);
        gauge->player.update();
    }
    EXPECT_EQ(gauge->player.current, 6u);

    struct Case {
        ChargeCount charge;
        std::uint32_t page;
    };
    // Full, overfull and a maximum of 0. The target is set by the refresh itself, so the run need
    // not be played out for these.
    for (const Case& c : {Case{{4, 4}, 8}, Case{{9, 4}, 8}, Case{{1, 0}, 0}}) {
        charges->types["hint"] = c.charge;
        fireEvent<EventUpdateChargesArgListType>();
        EXPECT_EQ(gauge->player.target, c.page) << c.charge.current << "/" << c.charge.maximum;
    }
}

TEST_F(GameStateDisplays, AttributesShowSignedAndGrouped)
{
    struct Case {
        float value;
        bool forceInt;
        const char16_t* shown;
    };
    // Whole numbers are cut toward zero, so -2.7 gives -2 and -0.4 gives 0 without a sign. 1e12
    // does not fit 32 bits and stops at the largest unsigned value, 4,294,967,295. Without
    // force_int the fraction stays, but 3.0 shows no decimal point.
    const Case cases[] = {
        {-2.7f, true, u"-2"},  {2.7f, true, u"2"},          {-0.4f, true, u"0"},
        {2.7f, false, u"2.7"}, {1234.5f, false, u"1,234.5"}, {3.0f, false, u"3"},
        {-0.25f, false, u"-0.25"}, {1e12f, true, u"4,294,967,295"},
    };
    StringSprite* owner = addString(room, "owner", "<string key=\"greeting\"/>");
    StringSprite* whole = addString(room, "whole", "<string key=\"greeting\"/>");
    StringSprite* own = addString(room, "own", "<string key=\"greeting\"/>");
    // This display names no sprite, so it reads the attribute of its own string sprite. The next
    // one writes to the same string but reads from owner.
    make<AttributeDisplay>(screenItems::createAttributeDisplay,
                           "<attribute_display attribute=\"power\" string=\"own\" force_int=\"1\" append=\"1\"/>");
    auto* exact = make<AttributeDisplay>(screenItems::createAttributeDisplay,
                                         "<attribute_display attribute=\"power\" string=\"own\" sprite=\"owner\"/>");
    make<AttributeDisplay>(screenItems::createAttributeDisplay,
                           "<attribute_display attribute=\"power\" string=\"whole\" sprite=\"owner\" force_int=\"1\"/>");
    EXPECT_EQ(shown(whole), u"0");
    EXPECT_EQ(owner->attributes.count("power"), 0u) << "a display gives the owner no attribute";
    for (const Case& c : cases) {
        owner->setAttribute("power", c.value);
        dispatch();
        EXPECT_EQ(shown(c.forceInt ? whole : own), c.shown) << c.value;
    }
    own->setAttribute("power", 5.5f);
    // Detaches the second display from owner, whose value is still 1e12. The text 5 rather than
    // 5.5 is then that of the force_int display.
    exact->sprite = nullptr;
    dispatch();
    EXPECT_EQ(shown(own), u"5") << "without a sprite the string sprite's own attribute";
}

TEST_F(GameStateDisplays, AnUnchangedLiteralIsNotLaidOutAgain)
{
    StringSprite* sprite = addString(room, "text", "<string key=\"greeting\"/>");
    setPrefixText(sprite, u"12");
    // Cleared by hand, so that a set flag afterwards can come from nothing but the next call.
    sprite->dirty = false;
    setPrefixText(sprite, u"12");
    EXPECT_FALSE(sprite->dirty);
    setPrefixText(sprite, u"13");
    EXPECT_TRUE(sprite->dirty);
    sprite->dirty = false;
    // No suffix text was set before, so comparing the literals alone would find "" unchanged. The
    // key has to count as well, since it supplies text of its own.
    sprite->suffixKey = "post";
    setSuffixText(sprite, u"");
    EXPECT_TRUE(sprite->dirty) << "clearing a key changes the text";
}

} // namespace
} // namespace kesto
