// The towers display: two clones of each ball stand on the places of the
// current problem, and the answer button receives the correct action set.

#include "core/event.h"
#include "scene/input/action_set.h"
#include "scene/sprites/sprite_attachments.h"
#include "scene/sprites/sprite_set.h"
#include "screen_items/towers_display.h"
#include "screen_items/towers_events.h"
#include "state/towers_of_london.h"
#include "tests/screen_items/screen_item_scene.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

using screenItems::TowersDisplay;

class TowersDisplayTest : public test::ScreenItemScene {
protected:
    // Places the board's surroundings: templates red, green and blue at x 10, 20 and 30, y 500,
    // and six pegs of three spots each. A spot's x is 100 times the peg's digit plus the slot,
    // with y 100 for start pegs and 200 for finish pegs, so s2_1 lies at (201, 100) and f0_2 at
    // (2, 200). No two sprites share a location, so a comparison of locations tells which spot a
    // clone stands on.
    TowersDisplayTest()
    {
        float x = 0.0f;
        for (const char* name : {"red", "green", "blue"})
            place(name, x += 10.0f, 500.0f);
        for (const char* peg : {"s0", "s1", "s2", "f0", "f1", "f2"}) {
            SpriteSet* set = room->addSpriteSet(peg);
            for (int slot = 0; slot < 3; ++slot)
                set->addSprite(place((std::string(peg) + "_" + std::to_string(slot)).c_str(),
                                     static_cast<float>(100 * (peg[1] - '0') + slot),
                                     peg[0] == 's' ? 100.0f : 200.0f),
                               room);
        }
        addString(room, "btn_4", "<string key=\"greeting\"/>");
        correct = room->actionSets["right"] = SharedPtr<ActionSet>(new ActionSet);
        auto set = std::make_unique<resourceItems::TowersOfLondon>();
        set->name = "tol";
        // The solution "4" joins the board's prefix "btn_" to name the button btn_4. Blue has no
        // entry on purpose, to show where a ball goes whose colour the problem lacks.
        resourceItems::TowersProblem problem;
        problem.solution = "4";
        problem.balls["red"] = resourceItems::TowersBall{2, 1, 0, 2};
        problem.balls["green"] = resourceItems::TowersBall{1, 0, 2, 0};
        set->problems.push_back(problem);
        towersOfLondonSets().push_back(std::move(set));
    }
    ~TowersDisplayTest() override
    {
        // The sets are global and the current one is a plain pointer into them, so it is cleared
        // before the sets it may point to are destroyed.
        currentTowersOfLondon = nullptr;
        towersOfLondonSets().clear();
    }

    Sprite* place(const char* name, float x, float y)
    {
        Sprite* sprite = addString(room, name, "<string key=\"greeting\"/>");
        sprite->location = KestoPoint{x, y};
        return sprite;
    }
    static Sprite* bound(Sprite* host, const char* name)
    {
        return boundSpriteOf(host->findAttached(name), nullptr);
    }
    // The assertion leaves only this helper when the sprite is null, which keeps the lines below
    // from reading it; the calling test goes on.
    static void expectAt(const Sprite* sprite, const Sprite* spot, const char* what)
    {
        ASSERT_NE(sprite, nullptr) << what;
        EXPECT_EQ(sprite->location.x, spot->location.x) << what;
        EXPECT_EQ(sprite->location.y, spot->location.y) << what;
    }

    // Holds more than a board takes: a fourth ball, a fourth start column and an unknown element.
    // The colour "gr(layer)" is there to be expanded with the layer's name.
    static constexpr const char* kBoard =
        "<towers_display btn_prefix=\"btn_\" correct_actions=\"right\" incorrect_actions=\"wrong\">"
        "<ball color=\"red\" sprite=\"red\"/><ball color=\"gr(layer)\" sprite=\"green\"/>"
        "<ball color=\"blue\" sprite=\"blue\"/><ball color=\"extra\" sprite=\"red\"/>"
        "<start_columns><c sprite_set=\"s0\"/><c sprite_set=\"s1\"/><c sprite_set=\"s2\"/><c sprite_set=\"s0\"/>"
        "</start_columns><finish_columns><c sprite_set=\"f0\"/><c sprite_set=\"f1\"/><c sprite_set=\"f2\"/>"
        "</finish_columns><other/></towers_display>";
    // Kept by the fixture so that a test can check by pointer that the button received this very
    // set.
    SharedPtr<ActionSet> correct;
};

TEST_F(TowersDisplayTest, BallsStandOnTheProblemsPlacesAndTheButtonIsCorrect)
{
    // Counted after the fixture has filled the room, so the difference is what the board alone
    // adds.
    std::size_t before = room->sprites.size();
    auto* board = make<TowersDisplay>(screenItems::createTowersDisplay, kBoard);
    EXPECT_EQ(room->sprites.size(), before + 6) << "two clones of three balls; the fourth ball is left out";
    // Four start columns are given, and the count stops at three.
    EXPECT_EQ(board->startPegCount, 3u);
    Sprite* red = room->findSprite("red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->name, "red") << "the template keeps its name";
    for (const char* name : {"red", "green", "blue"}) {
        Sprite* ball = room->findSprite(name);
        expectAt(bound(ball, "start"), ball, "before the first update the clones stand on their templates");
        expectAt(bound(ball, "finish"), ball, "the finish clone too");
    }
    EXPECT_EQ(board->startBalls[1].color, "grroom") << "the colour is expanded in the layer";

    // Fired before a set is selected, so the update has no problem to show and red's clone must
    // still be at (10, 500).
    fireEvent<EventTowersOfLondonUpdatedArgListType>();
    expectAt(bound(red, "start"), room->findSprite("red"), "no current problem leaves the board");

    resourceItems::TowersOfLondon* set = towersOfLondonSets()[0].get();
    resourceItems::TowersOfLondon::select("tol");
    ASSERT_EQ(currentTowersOfLondon, set);
    fireEvent<EventTowersOfLondonUpdatedArgListType>();
    // Red's entry {2, 1, 0, 2} reads as start peg, start place, finish peg, finish place.
    expectAt(bound(red, "start"), room->findSprite("s2_1"), "red at start peg 2, place 1");
    expectAt(bound(red, "finish"), room->findSprite("f0_2"), "red at finish peg 0, place 2");
    expectAt(bound(room->findSprite("blue"), "start"), room->findSprite("s0_0"), "a colour the problem lacks");
    EXPECT_EQ(room->findSprite("btn_4")->actionSet.get(), correct.get());

    // Places beyond a peg's set, and pegs beyond the board, leave the ball.
    set->problems[0].balls["red"] = resourceItems::TowersBall{1, 7, 9, 0};
    // Peg 1 exists but has only places 0 to 2, so place 7 finds no spot and the clone stays at
    // (201, 100), where the previous update put it.
    Sprite* redStart = bound(red, "start");
    KestoPoint was = redStart->location;
    fireEvent<EventTowersOfLondonUpdatedArgListType>();
    EXPECT_EQ(redStart->location.x, was.x);
    EXPECT_EQ(redStart->location.y, was.y);
}

TEST_F(TowersDisplayTest, AMissingTemplateOrSetShowsNothingOfIt)
{
    auto* board = make<TowersDisplay>(screenItems::createTowersDisplay,
                                      "<towers_display btn_prefix=\"none_\"><ball color=\"red\" sprite=\"nobody\"/>"
                                      "<start_columns><c sprite_set=\"nothing\"/></start_columns></towers_display>");
    resourceItems::TowersOfLondon::select("tol");
    fireEvent<EventTowersOfLondonUpdatedArgListType>();
    // The ball still counts although its template was not found. Its clone and its peg stay null,
    // and the update above has to pass over both, as well as over a button none_4 that the fixture
    // never adds.
    EXPECT_EQ(board->ballCount, 1u);
    EXPECT_EQ(board->startBalls[0].sprite.get(), nullptr);
    EXPECT_EQ(board->startPegs[0], nullptr);
}

} // namespace
} // namespace kesto
