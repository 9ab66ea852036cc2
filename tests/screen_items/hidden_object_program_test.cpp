// A hidden-object screen end to end: the real program on the null host with
// data built by kesto-pack and the mouse injected. The list is drawn while
// the screen loads, from the default stream reseeded by the screen before;
// the item list display shows its entries as they are found and as the
// scene hides and shows, and every find adds its item to the inventory,
// where it arrives with its create_display list.

#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/marker_sprite.h"
#include "scene/sprites/string_sprite.h"
#include "script/action_runs.h"
#include "script/context.h"
#include "state/item_list_section.h"
#include "state/profile.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_picture.h"
#include "tests/support/text_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kesto::test {
namespace {

using Names = std::vector<std::string>;

// The parts as one text, built by appending.
std::string cat(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (std::string_view part : parts)
        text += part;
    return text;
}

// Seven items in a row: "c", "d" and "e" share the entry "trio".
DataFiles hiddenObjectGame()
{
    // Pictures, list candidates and inventory items are built in one loop, because the same names
    // have to match in the layer, in the solve block and in the game data.
    std::string items;
    std::string candidates;
    std::string inventoryItems;
    for (int i = 0; i < 7; ++i) {
        const std::string name(1, static_cast<char>('a' + i));
        // The items "a" to "g" stand at x 100 to 700 in steps of 100, all at y 150. The clicks of
        // the test aim at these points.
        items += cat({"<test_picture name=\"", name, "\" x=\"", std::to_string(100 + 100 * i),
                      "\" y=\"150\" right=\"39\" bottom=\"39\" green=\"255\"/>"});
        candidates += cat({"<item sprite=\"", name, "\"", i >= 2 && i <= 4 ? " name=\"trio\"" : "", "/>"});
        inventoryItems += cat({"<inventory_item name=\"", name,
                               "\" set_display=\"placed\" create_display=\"arrive\" clear_display=\"cleared\"/>"});
    }
    std::string texts;
    // Four text lines serve a list of five entries, so the last entry has to wait until an earlier
    // one is complete.
    for (int i = 0; i < 4; ++i)
        texts += cat({"<string name=\"t", std::to_string(i), "\" key=\"k\" left=\"600\" right=\"790\" top=\"",
                      std::to_string(300 + 40 * i), "\" bottom=\"", std::to_string(330 + 40 * i), "\"/>"});
    // The start actions make a profile and enter the lobby, which reseeds the random stream and
    // moves on to the hunt. The reseed has to come before the hunt loads, since loading draws the
    // list; a change of seed or of this order changes the expected order of entries.
    return {{"kesto_win/gamedata.kls",
             cat({"<gamedata>"
                  "<action_list name=\"arrive\"><test_mark tag=\"arrive (sprite)\"/><test_wait runs=\"3\"/>"
                  "</action_list><action_list name=\"placed\"/><action_list name=\"cleared\"/>",
                  inventoryItems,
                  "<start_actions><new_profile first_available=\"1\"/><set_screen screen=\"lobby\"/>"
                  "</start_actions></gamedata>"})},
            {"kesto_win/lobby/lobby.kel", "<layer version=\"2\"/>"},
            {"kesto_win/lobby/lobby.kls",
             "<layer><start_actions><reseed seed=\"3\"/><set_screen screen=\"hunt\"/></start_actions></layer>"},
            {"kesto_win/hunt/hunt.kel",
             cat({"<layer version=\"2\">"
                  "<test_picture name=\"frame\" backdrop=\"1\" right=\"799\" bottom=\"599\" x=\"400\" y=\"300\""
                  " red=\"32\" green=\"64\" blue=\"96\"/>",
                  items, texts,
                  "<string name=\"left\" key=\"k\" left=\"600\" right=\"790\" top=\"500\" bottom=\"530\"/>"
                  "<marker name=\"s0\" x=\"100\" y=\"500\"/><marker name=\"s1\" x=\"200\" y=\"500\"/>"
                  "<marker name=\"s2\" x=\"300\" y=\"500\"/></layer>"})},
            {"kesto_win/hunt/hunt.kls",
             cat({"<layer>"
                  "<action_set name=\"pick\"><entry gesture=\"up\" cursor_mode=\"any\"><find_item/></entry>"
                  "</action_set>"
                  "<action_list name=\"found\"><test_mark tag=\"found (sprite)\"/>"
                  "<add_inventory_item item=\"(sprite)\"/></action_list>"
                  "<action_list name=\"only\"><test_mark tag=\"only other\"/></action_list>"
                  "<action_list name=\"current\"><test_mark tag=\"has current\"/></action_list>"
                  "<solve_state><solve_block name=\"hunt\" item_count=\"all\">"
                  "<item_list action_set=\"pick\" found=\"found\">",
                  candidates,
                  "</item_list><all_found_actions><test_mark tag=\"all found\"/></all_found_actions>"
                  "</solve_block>"
                  "<solve_actions><test_mark tag=\"solved\"/></solve_actions></solve_state>"
                  "<item_list_display count=\"left\" only_other_actions=\"only\" has_current_actions=\"current\">"
                  "<string name=\"t0\"/><string name=\"t1\"/><string name=\"t2\"/><string name=\"t3\"/>"
                  "</item_list_display>"
                  "<inventory_display><slot name=\"s0\"/><slot name=\"s1\"/><slot name=\"s2\"/>"
                  "</inventory_display>"
                  "<start_actions><check_solve_state/><test_mark tag=\"ready\"/></start_actions>"
                  "</layer>"})}};
}

// What the screen shows after one step: each line as key, suffix and
// colour (with "-" when disabled), the count, the slots' item names and the
// marks since the step before.
struct Seen {
    Names lines;
    std::string count;
    Names slots;
    Names marks;

    // Comparing all fields at once lets a single expectation cover a whole step.
    bool operator==(const Seen&) const = default;
};

std::string narrow(const std::u16string& text)
{
    // Each UTF-16 unit is cut to one char, which keeps the text intact only for ASCII such as "
    // x3" or a count.
    return std::string(text.begin(), text.end());
}

std::string hex(std::uint32_t value)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // Goes from the highest four bits to the lowest, so the text has eight digits with leading
    // zeros: 0xFF808080 gives "FF808080".
    for (int shift = 28; shift >= 0; shift -= 4)
        text += kDigits[(value >> shift) & 15];
    return text;
}

Seen look()
{
    Seen seen;
    SpriteContainer* hunt = LayerStack::findByName("hunt");
    for (int i = 0; i < 4; ++i) {
        // The cast is unchecked and the lookup result is used directly, so the layer must hold
        // string sprites under these names, as the test data does.
        auto* line = static_cast<StringSprite*>(hunt->findSprite("t" + std::to_string(i)));
        // The display puts the entry's name in the key and the number of items left in the suffix.
        // An unused line has both empty, which leaves " FFFFFFFF -".
        seen.lines.push_back(cat({line->key, narrow(line->suffix), " ", hex(line->color), line->enabled ? "" : " -"}));
    }
    seen.count = narrow(static_cast<StringSprite*>(hunt->findSprite("left"))->prefix);
    // The lookup still answers to the slot's own name, while the name field holds the item shown
    // there, or "empty_slot".
    for (int i = 0; i < 3; ++i)
        seen.slots.push_back(hunt->findSprite("s" + std::to_string(i))->name);
    // Taking the log and leaving an empty one behind limits the next look to the marks made after
    // this one.
    seen.marks = std::exchange(markLog(), {});
    return seen;
}

void runInHunt(const std::string& actions)
{
    // The hunt layer is the context, as it would be for a list started by the screen itself.
    runActionList(Context{LayerStack::findByName("hunt")}, nullptr, nullptr, listFromText(actions), nullptr);
}

void PrintTo(const Seen& seen, std::ostream* out)
{
    // GoogleTest finds PrintTo by argument lookup and uses it for failures. The output has the
    // braces and quotes of the expected table, so a printed step can be compared with its row
    // directly.
    auto list = [out](const Names& names) {
        *out << "{";
        for (const std::string& name : names)
            *out << "\"" << name << "\", ";
        *out << "}";
    };
    *out << "{";
    list(seen.lines);
    *out << ", \"" << seen.count << "\", ";
    list(seen.slots);
    *out << ", ";
    list(seen.marks);
    *out << "}";
}

// Runs the whole program on files written to the fixture's folder. The constructor registers the
// test's actions and picture kind and writes the font and strings; the test then adds the archive.
// All of this has to be done before run, because the program reads its data there.
class HiddenObjectProgramTest : public ProgramFixture {
protected:
    HiddenObjectProgramTest()
    {
        registerTestActions();
        TestPicture::registerKind();
        // The log is shared by the whole test process, so marks from earlier tests are dropped
        // first.
        markLog().clear();
        writeTestFont(folder(), "sans");
        writeStringTable(folder(), "<strings><language code=\"en\" font=\"sans\" size=\"16\">"
                                   "<string key=\"k\" value=\" \"/></language></strings>");
    }
};

TEST_F(HiddenObjectProgramTest, FindsShowInTheListAndArriveInTheInventory)
{
    // Without the archive the run below would have no screens to load, so a failure to build it
    // ends the test at once.
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg", hiddenObjectGame()));
    std::vector<Seen> seen;
    Names listOrder;
    // Zero stands for "not ready yet", which is unambiguous because the frames counted below start
    // at 1.
    int readyAt = 0;
    // Each step acts at its frame; what it did is looked at 20 frames later,
    // when the arrivals it started have ended.
    struct Step {
        // Counted from the frame on which the screen reported ready, not from the start of the
        // program, so the time taken by loading does not shift the steps.
        int frame;
        std::function<void()> act;
    };
    // Only the press is injected here. The find entry listens for the gesture "up", so the item is
    // found at the release two frames later.
    auto click = [](int x) {
        return [x] {
            compat::injectMouseMove(x, 150);
            compat::injectMouseButton(0, true);
        };
    };
    auto release = [] { compat::injectMouseButton(0, false); };
    // The clicks hit a, c and d, then, after the layer was hidden and shown, b, e, f and g. The
    // last step asks for the solve check explicitly, since finding the last item does not run the
    // "all found" list by itself.
    const std::vector<Step> steps = {
        {0, [] {}},
        {20, click(100)},
        {40, click(300)},
        {60, click(400)},
        {80, [] { runInHunt("<hide_layer layer=\"hunt\"/>"); }},
        {100, [] { runInHunt("<show_layer layer=\"hunt\"/>"); }},
        {120, click(200)},
        {140, click(500)},
        {160, click(600)},
        {180, click(700)},
        {200, [] { runInHunt("<check_solve_state/>"); }},
    };
    // A callback is planned for each frame in advance, because the ready frame is not known yet.
    // The last look comes 219 frames after it, so ready has to be reached by frame 380.
    for (int frame = 1; frame < 600; ++frame) {
        // The frame number is captured by value, as the loop changes it before the callback runs.
        // The rest is captured by reference and outlives the run.
        at(frame, [&, frame] {
            if (readyAt == 0 && wasMarked("ready")) {
                readyAt = frame;
                // The order is recorded on the ready frame, before the first click can change the
                // list. An entry is known here by its first item, so "trio" appears as "c".
                for (const ItemListEntry& entry : activeSection<profileSections::ItemList>()->currentList()->entries)
                    listOrder.push_back(entry.head().name);
            }
            if (readyAt == 0)
                return;
            const int step = frame - readyAt;
            for (const Step& planned : steps) {
                if (step == planned.frame)
                    planned.act();
                // The release follows every step, also those that pressed nothing. It keeps press
                // and release on separate frames, so the program sees both.
                if (step == planned.frame + 2)
                    release();
                // The look falls on the frame just before the next step acts, so the marks of two
                // steps do not mix.
                if (step == planned.frame + 19)
                    seen.push_back(look());
            }
        });
    }
    EXPECT_EQ(run(600), 0);

    EXPECT_EQ(listOrder, (Names{"c", "a", "f", "g", "b"})) << "drawn from the stream reseeded to 3";
    // Lines as key and count left, colour, and "-" when disabled; complete
    // entries make room for the fifth; items found past the three slots
    // wait on the next page without animation.
    const Names none = {" FFFFFFFF -", " FFFFFFFF -", " FFFFFFFF -", " FFFFFFFF -"};
    // The slots fill in the order of the finds. Later finds leave them unchanged, and their rows
    // have no "arrive" mark.
    const Names placed = {"a", "c", "d"};
    // The count is of entries, not items: seven items make five entries. Finding c and d changes
    // only the suffix, from "x3" to "x2" to none, and the count stays 4; it drops for the trio
    // when e is found. While the layer is hidden the lines are grey and disabled, and showing it
    // restores them.
    const std::vector<Seen> expected = {
        {{"trio x3 FFFFFFFF", "a FFFFFFFF", "f FFFFFFFF", "g FFFFFFFF"}, "5",
         {"empty_slot", "empty_slot", "empty_slot"}, {"ready"}},
        {{"trio x3 FFFFFFFF", "f FFFFFFFF", "g FFFFFFFF", "b FFFFFFFF"}, "4", {"a", "empty_slot", "empty_slot"},
         {"found a", "arrive a"}},
        {{"trio x2 FFFFFFFF", "f FFFFFFFF", "g FFFFFFFF", "b FFFFFFFF"}, "4", {"a", "c", "empty_slot"},
         {"found c", "arrive c"}},
        {{"trio FFFFFFFF", "f FFFFFFFF", "g FFFFFFFF", "b FFFFFFFF"}, "4", placed, {"found d", "arrive d"}},
        {{"trio FF808080 -", "f FF808080 -", "g FF808080 -", "b FF808080 -"}, "4", placed, {"only other"}},
        {{"trio FFFFFFFF", "f FFFFFFFF", "g FFFFFFFF", "b FFFFFFFF"}, "4", placed, {"has current"}},
        {{"trio FFFFFFFF", "f FFFFFFFF", "g FFFFFFFF", " FFFFFFFF -"}, "3", placed, {"found b"}},
        {{"f FFFFFFFF", "g FFFFFFFF", " FFFFFFFF -", " FFFFFFFF -"}, "2", placed, {"found e"}},
        {{"g FFFFFFFF", " FFFFFFFF -", " FFFFFFFF -", " FFFFFFFF -"}, "1", placed, {"found f"}},
        {none, "0", placed, {"found g"}},
        {none, "0", placed, {"all found", "solved"}},
    };
    // The loop below indexes both lists, so unequal sizes must stop the test here. If the screen
    // never became ready, nothing was recorded at all.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(seen[i], expected[i]) << "step " << i;
}

} // namespace
} // namespace kesto::test
