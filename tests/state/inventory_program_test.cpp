// The inventory, tokens and charges in the running program on the null host,
// with data built by kesto-pack: a click buys an item with tokens, and the
// profiles file keeps what the player held for the next load.

#include "scene/containers/layer_stack.h"
#include "scene/input/pointer.h"
#include "script/action_runs.h"
#include "state/charges_section.h"
#include "state/inventory_section.h"
#include "state/profile.h"
#include "state/tokens_section.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/profile_files.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_picture.h"

#include <string>

namespace kesto::test {
namespace {

// The start actions run in order: the profile is created and selected first, so the tokens and
// charges after it land in that profile. The player then holds 5 tokens and 2 of 4 power charges,
// and "ready" is marked last. On the picture, save_profile stands before the "bought" mark, so a
// seen mark means the save action has already run.
DataFiles shopGame()
{
    return {{"kesto_win/gamedata.kls", "<gamedata><inventory_item name=\"star\" price=\"3\"/>"
                                       "<start_actions><set_screen screen=\"shop\"/></start_actions></gamedata>"},
            {"kesto_win/shop/shop.kel",
             "<layer version=\"2\">"
             "<test_picture name=\"frame\" backdrop=\"1\" right=\"799\" bottom=\"599\" x=\"400\" y=\"300\"/>"
             "<test_picture name=\"buy\" x=\"200\" y=\"150\" right=\"59\" bottom=\"59\" blue=\"255\"/>"
             "</layer>"},
            {"kesto_win/shop/shop.kls",
             "<layer><sprite name=\"buy\"><entry gesture=\"up\" cursor_mode=\"any\">"
             "<add_inventory_item item=\"star\" pay=\"1\"/><save_profile/><test_mark tag=\"bought\"/>"
             "</entry></sprite>"
             "<start_actions><new_profile first_available=\"1\" then_select=\"1\"/><add_tokens amount=\"5\"/>"
             "<set_max_charges type=\"power\" max=\"4\"/><add_charges type=\"power\" amount=\"2\"/>"
             "<test_mark tag=\"ready\"/></start_actions></layer>"}};
}

class InventoryProgramTest : public ProgramFixture {
protected:
    InventoryProgramTest()
    {
        // The mark log outlives a single test, so it is cleared here; a "ready" or "bought" left
        // by an earlier test would otherwise start the steps too soon.
        registerTestActions();
        TestPicture::registerKind();
        markLog().clear();
    }
};

TEST_F(InventoryProgramTest, ABoughtItemAndTheTokensAndChargesComeBackWithTheProfile)
{
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg", shopGame()));
    int readyAt = 0;
    int boughtAt = 0;
    std::string saved;
    bool reloaded = false;
    // These callbacks are only queued here and run inside run(400) below, which is why the state
    // they share is captured by reference while the frame number is copied.
    for (int frame = 1; frame < 400; ++frame) {
        at(frame, [&, frame] {
            // Latches the first frame at which the start actions have finished and a pointer
            // exists; the input below is timed from this frame, not from the program's start.
            if (readyAt == 0 && wasMarked("ready") && !pointerList().empty()) {
                readyAt = frame;
            }
            if (readyAt != 0 && frame == readyAt + 28)
                compat::injectMouseMove(210, 160);
            // The entry answers the "up" gesture, so the purchase follows the release one frame
            // later, not this press.
            if (readyAt != 0 && frame == readyAt + 30)
                compat::injectMouseButton(0, true);
            if (readyAt != 0 && frame == readyAt + 31)
                compat::injectMouseButton(0, false);
            // The file is read before anything is cleared. The three sections in memory are then
            // emptied, so the values checked after the load can only have come from the file.
            if (boughtAt == 0 && wasMarked("bought")) {
                boughtAt = frame;
                saved = unscrambledProfiles(folder());
                activeSection<profileSections::Inventory>()->slots.clear();
                *activeSection<profileSections::Tokens>() = profileSections::Tokens{};
                *activeSection<profileSections::Charges>() = profileSections::Charges{};
                runActionList(Context{}, nullptr, nullptr, listFromText("<load_profile/><test_mark tag=\"loaded\"/>"),
                              nullptr);
            }
            // Checks once, in the first callback that sees the mark. An ASSERT here leaves only
            // the lambda, so the flag is set first and tested again after the run.
            if (!reloaded && wasMarked("loaded")) {
                reloaded = true;
                const auto* inventory = activeSection<profileSections::Inventory>();
                ASSERT_NE(inventory, nullptr);
                EXPECT_EQ(inventory->count("star"), 1u);
                auto* tokens = activeSection<profileSections::Tokens>();
                // 5 tokens less the star's price of 3 leave 2.
                EXPECT_EQ(tokens->available(), 2u);
                EXPECT_EQ(tokens->spent, 3u);
                EXPECT_EQ(activeSection<profileSections::Charges>()->countOf("power").current, 2u);
                EXPECT_EQ(activeSection<profileSections::Charges>()->countOf("power").maximum, 4u);
            }
        });
    }
    EXPECT_EQ(run(400), 0);
    ASSERT_NE(readyAt, 0) << "the shop loads";
    ASSERT_NE(boughtAt, 0) << "the click buys";
    EXPECT_NE(saved.find("<item name=\"star\" count=\"1\"/>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<section name=\"tokens\" spent=\"3\" mark_spent=\"0\">"), std::string::npos) << saved;
    EXPECT_TRUE(reloaded);
}

} // namespace
} // namespace kesto::test
