// "set_keyboard_focus": which sprite takes the typed characters.

#include "core/app.h"
#include "scene/layer.h"
#include "script/action_registration.h"
#include "tests/support/screen_action_scene.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using Calls = std::vector<std::string>;

// Logs "gain <name> <restrict>" and "lose <name>" in one list for every
// sprite, so the tests see the order of the calls.
class FocusSprite : public test::TestSprite {
public:
    // The log is kept by reference, so it must stay alive for as long as the sprite can be told
    // about the focus.
    FocusSprite(std::string name, Calls& calls) : test::TestSprite(std::move(name)), calls_(calls) {}
    void gainKeyboardFocus(bool restrictKeys) override
    {
        calls_.push_back("gain " + name + (restrictKeys ? " 1" : " 0"));
    }
    void loseKeyboardFocus() override { calls_.push_back("lose " + name); }

private:
    Calls& calls_;
};

// Both sprites sit on one board, which is also the container the actions run in, so a plain sprite
// name is enough as a path.
class KeyboardFocusActionTest : public test::ScreenActionScene {
protected:
    KeyboardFocusActionTest() : board(loadLayer("board", true, true, nullptr))
    {
        registerActions();
        first = add("first");
        second = add("second");
    }

    // The sprite is handed to the board, and the pointer returned serves to compare it with the
    // focus holder.
    Sprite* add(const char* name)
    {
        auto* sprite = new FocusSprite(name, calls);
        board->addSprite(sprite, nullptr);
        return sprite;
    }
    // The calls the actions of the text made.
    Calls run(const char* actions)
    {
        // Calls made before the run, such as those of a direct setKeyboardFocus, are dropped here.
        calls.clear();
        EXPECT_TRUE(runActions(board, actions));
        return calls;
    }

    Calls calls;
    Layer* board;
    Sprite* first = nullptr;
    Sprite* second = nullptr;
};

TEST_F(KeyboardFocusActionTest, TheFocusMovesFromSpriteToSprite)
{
    // Nothing held the focus before, so there is no "lose" call.
    EXPECT_EQ(run(R"(<set_keyboard_focus sprite="first" restrict_keys="1"/>)"), (Calls{"gain first 1"}));
    EXPECT_EQ(App::keyboardFocus(), first);
    // No call is made even though restrict_keys is left out this time and was 1 before.
    EXPECT_EQ(run(R"(<set_keyboard_focus sprite="first"/>)"), Calls{}) << "the holder is not told again";
    // The old holder is told before the new one, and a missing restrict_keys arrives as false.
    EXPECT_EQ(run(R"(<set_keyboard_focus sprite="second"/>)"), (Calls{"lose first", "gain second 0"}));
    EXPECT_EQ(App::keyboardFocus(), second);
}

TEST_F(KeyboardFocusActionTest, AnEmptyOrUnresolvedPathTakesTheFocusAway)
{
    for (const char* element : {"<set_keyboard_focus/>", R"(<set_keyboard_focus sprite="nowhere"/>)"}) {
        // The focus is given directly in each pass, so both elements start with the same holder.
        App::setKeyboardFocus(first);
        // A path that finds no sprite acts like a missing one: it does not leave the focus where
        // it was.
        EXPECT_EQ(run(element), (Calls{"lose first"})) << element;
        EXPECT_EQ(App::keyboardFocus(), nullptr) << element;
        EXPECT_EQ(run(element), Calls{}) << "nothing holds the focus: " << element;
    }
}

} // namespace
} // namespace kesto
