// The game time display shows the game clock on its sprites before they are
// drawn and runs its lists when the clock crosses their times.

#include "core/event.h"
#include "scene/sprites/flipbook_player.h"
#include "scene/sprites/flipbook_sprite.h"
#include "screen_items/game_time_display.h"
#include "tests/support/flipbook_pages.h"
#include "tests/screen_items/screen_item_scene.h"

#include <gtest/gtest.h>

#include <numbers>

namespace kesto {
namespace {

using screenItems::GameTimeDisplay;

// Drives a game time display through string sprites of one room. The fixture places the sprites
// that the elements name, each test builds a display over some of them, and startClock with
// advance moves the shared game clock. Nothing shows on the sprites until their hooks run, so a
// test calls frame, or the hooks themselves, after advancing and before reading text, angles,
// places or marks.
class GameTimeDisplayTest : public test::ScreenItemScene {
protected:
    GameTimeDisplayTest()
    {
        digital = addString(room, "digits", "<string key=\"greeting\"/>");
        for (const char* name : {"hand", "fast", "mover", "from", "to"})
            addString(room, name, "<string key=\"greeting\"/>");
        // The two ends differ by 100 in x and 200 in y, so a mix-up of the axes or of the ends
        // would show in the mover's place.
        room->findSprite("from")->location = KestoPoint{10.0f, 20.0f};
        room->findSprite("to")->location = KestoPoint{110.0f, 220.0f};
    }
    Sprite* sprite(const char* name) const { return room->findSprite(name); }
    // One tick's refresh and one frame's drawing hooks of every display sprite.
    void frame() const
    {
        // "from" and "to" are left out because they are read as end points and get nothing drawn
        // on them.
        for (const char* name : {"digits", "hand", "fast", "mover"}) {
            sprite(name)->refreshAttached();
            sprite(name)->runPreDrawHooks(true);
        }
    }
    void startClock(int limit, int fast)
    {
        // The limits are in milliseconds, as the arguments of advance are, and are in place before
        // the clock starts.
        gameClock.limit = limit;
        gameClock.fast = fast;
        gameClock.start();
    }

    static constexpr const char* kAllForms = "digital=\"digits\" analog=\"hand\" fast_time=\"fast\" "
                                             "linear_display=\"mover\" linear_start=\"from\" linear_end=\"to\"";
    StringSprite* digital = nullptr;
};

TEST_F(GameTimeDisplayTest, DigitsShowMinutesAndSeconds)
{
    make<GameTimeDisplay>(screenItems::createGameTimeDisplay, "<game_time_display digital=\"digits\"/>");
    startClock(0, 0);
    // 3725 s is 62 minutes and 5 seconds. Minutes run on past 60 instead of turning into hours,
    // and seconds are padded to two digits around the string's own text "Hello".
    advance(3725 * 1000);
    frame();
    EXPECT_EQ(shown(digital), u"62Hello05");
    // The step is relative, so the time already passed is subtracted to land on exactly 62,100
    // minutes. The product, 3,726,000,000, fits 32 unsigned bits but not a signed int, hence the u
    // suffixes.
    advance(62100u * 60000u - 3725 * 1000);
    frame();
    EXPECT_EQ(shown(digital), u"62,100Hello00");
}

TEST_F(GameTimeDisplayTest, CountingDownPastTheLimitShowsTheStart)
{
    struct Case {
        bool countDown;
        float angle;
        KestoPoint at;
    };
    // The clock stands at 75 s of a 60 s limit in both cases. Counting down, the share left stops
    // at 0: no turn, mover at the start. Counting up, the share stops at 1: a full turn, mover at
    // the end.
    const Case cases[] = {
        {true, 0.0f, KestoPoint{10.0f, 20.0f}},
        {false, 2.0f * std::numbers::pi_v<float>, KestoPoint{110.0f, 220.0f}},
    };
    for (const Case& c : cases) {
        auto* display = make<GameTimeDisplay>(
            screenItems::createGameTimeDisplay,
            joined({"<game_time_display ", kAllForms, " count_down=\"", c.countDown ? "1" : "0", "\"/>"}));
        startClock(60000, 15000);
        advance(75000);
        frame();
        EXPECT_FLOAT_EQ(sprite("hand")->angle, c.angle) << c.countDown;
        // The fast time is 15 s of 60 s, a quarter turn, whichever way the display counts.
        EXPECT_FLOAT_EQ(sprite("fast")->angle, std::numbers::pi_v<float> / 2.0f);
        EXPECT_FLOAT_EQ(sprite("mover")->location.x, c.at.x) << c.countDown;
        EXPECT_FLOAT_EQ(sprite("mover")->location.y, c.at.y) << c.countDown;
        EXPECT_EQ(sprite("from")->location.x, 10.0f) << "the ends never move";
        EXPECT_EQ(sprite("to")->location.y, 220.0f);
        // The digits clamp at zero when counting down but run on past the limit when counting up:
        // 75 s reads 1 and 15 although the hand has stopped.
        EXPECT_EQ(shown(digital), c.countDown ? u"0Hello00" : u"1Hello15");
        // Firing the event alone ends the display while the room and its sprites stay, so the next
        // case can build a new display on the same sprites.
        Event<EventDestroyingLayerArgListType>(EventDestroyingLayerArgListType{room}).fire();
        EXPECT_EQ(sprite("hand")->findAttached("game_time_display"), nullptr) << "the display went";
        (void)display;
    }
}

TEST_F(GameTimeDisplayTest, AFlipbookShowsThePageOfTheTimesShare)
{
    auto* book = new FlipbookSprite(Clock::get(""));
    book->name = "book";
    book->setFlipbook(test::flipbookOfPages(9), 0, 0);
    room->addSprite(book, nullptr);
    struct Case {
        bool countDown;
        unsigned elapsed;
        std::uint32_t page;
    };
    // Nine pages are numbered 0 to 8. At 30 s of 60 the share is one half, page 4 either way; at
    // 75 s it is held at the last page counting up and at page 0 counting down.
    const Case cases[] = {
        {false, 0, 0}, {false, 30000, 4}, {false, 75000, 8}, {true, 0, 8}, {true, 30000, 4}, {true, 75000, 0},
    };
    for (const Case& c : cases) {
        make<GameTimeDisplay>(screenItems::createGameTimeDisplay,
                              joined({"<game_time_display flipbook=\"book\" count_down=\"", c.countDown ? "1" : "0",
                                      "\"/>"}));
        startClock(60000, 15000);
        advance(c.elapsed);
        book->refreshAttached();
        book->runPreDrawHooks(true);
        EXPECT_EQ(book->player.mode, kPlayModePage) << c.countDown << " at " << c.elapsed;
        EXPECT_EQ(book->player.current, c.page) << c.countDown << " at " << c.elapsed;
        Event<EventDestroyingLayerArgListType>(EventDestroyingLayerArgListType{room}).fire();
    }
}

TEST_F(GameTimeDisplayTest, ListsRunOncePerCrossing)
{
    for (const char* tag : {"expired", "fast", "unfrozen", "named"})
        markList(tag);
    // With a limit of 30 s and a fast time of 10 s, before_fast 4 means 6 s, after_fast 2 means 12
    // s, and a time of 10 without "from" counts back from the limit to 20 s. before_fast 20 would
    // fall at -10 s, which the clock never crosses.
    make<GameTimeDisplay>(screenItems::createGameTimeDisplay,
                          "<game_time_display digital=\"digits\" time_expired_actions=\"expired\" "
                          "fast_time_expired_actions=\"fast\" unfreeze_actions=\"unfrozen\">"
                          "<t from=\"before_fast\" time=\"20\"><test_mark tag=\"never before fast\"/></t>"
                          "<t from=\"after_start\" time=\"0\"><test_mark tag=\"never at 0\"/></t>"
                          "<t from=\"after_start\" time=\"5\"><test_mark tag=\"5 s\"/></t>"
                          "<t from=\"before_fast\" time=\"4\"><test_mark tag=\"6 s\"/></t>"
                          "<t from=\"after_fast\" time=\"2\"><test_mark tag=\"12 s\"/></t>"
                          "<t time=\"10\" action_list=\"named\"/>"
                          "</game_time_display>");
    startClock(30000, 10000);
    std::vector<std::string> seen;
    // The frame comes before the advance, so each round sees the clock at exactly its number of
    // seconds; 32 rounds pass the limit at 30.
    for (int second = 0; second < 32; ++second) {
        frame();
        for (const std::string& mark : takeMarks())
            seen.push_back(std::to_string(second) + ":" + mark);
        advance(1000);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"5:5 s", "6:6 s", "10:fast", "12:12 s", "20:named", "30:expired"}));

    frame();
    EXPECT_TRUE(takeMarks().empty()) << "a list runs once while the time stays past it";
    startClock(30000, 10000);
    // This frame at time 0 lets the display see that the clock went back before the single jump of
    // 30 s.
    frame();
    advance(30000);
    frame();
    // When one frame crosses them all, the fast and expired lists come first and the timed entries
    // follow in document order, not in order of time.
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"fast", "expired", "5 s", "6 s", "12 s", "named"}))
        << "a reset arms every list again";

    // No frame is needed here: the list runs from the event itself.
    Event<EventUnfreezeClockArgListType>(EventUnfreezeClockArgListType{&gameClock}).fire();
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"unfrozen"}));
}

TEST_F(GameTimeDisplayTest, ARemovedSpriteIsForgotten)
{
    auto* display = make<GameTimeDisplay>(screenItems::createGameTimeDisplay,
                                          joined({"<game_time_display ", kAllForms, "/>"}));
    // The pointer is kept because the sprite must still be deleted after it has left the room.
    Sprite* mover = sprite("mover");
    room->removeSprite(mover);
    delete mover;
    EXPECT_EQ(display->linearSprite, nullptr);
    // Losing the mover also drops the start reference, although "from" is still in the room at
    // this point.
    EXPECT_EQ(display->linearStartSprite.get(), nullptr);
    Sprite* from = sprite("from");
    room->removeSprite(from);
    delete from;
    startClock(1000, 0);
    // The hooks run after two of the sprites have been freed, so a pointer the display had kept to
    // them would be used here.
    for (const char* name : {"digits", "hand"})
        sprite(name)->runPreDrawHooks(true);
    EXPECT_NE(display->digitalSprite, nullptr);
}

} // namespace
} // namespace kesto
