// The walk condition on a layer's navigation network.

#include "scene/characters/navigation_network.h"
#include "tests/games/puzzle_room.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using Names = std::vector<std::string>;

// Only a, b and c appear in the network below. The sprite "d" exists but belongs to no node, so a
// walk to it has valid ends and still fails.
constexpr const char* kPlaces = "<test_picture name=\"a\" x=\"10\" right=\"9\" bottom=\"9\"/>"
                                "<test_picture name=\"b\" x=\"30\" right=\"9\" bottom=\"9\"/>"
                                "<test_picture name=\"c\" x=\"50\" right=\"9\" bottom=\"9\"/>"
                                "<test_picture name=\"d\" x=\"70\" right=\"9\" bottom=\"9\"/>";

class IfCanWalkTest : public test::PuzzleRoom {
protected:
    IfCanWalkTest()
    {
        // The links are given one way, a to b and b to c; the "c" to "a" case shows that they are
        // walked in both directions. The hall's sections are an empty layer, so "e" has no network
        // around it.
        loadRoom(kPlaces, "<layer><navigation_network><n name=\"a\"><l sprite=\"b\"/></n>"
                          "<n name=\"b\"><l sprite=\"c\"/></n></navigation_network></layer>",
                 {{"kesto_win/hall/hall.kel", "<layer version=\"2\"><test_picture name=\"e\" right=\"9\" "
                                              "bottom=\"9\"/></layer>"},
                  {"kesto_win/hall/hall.kls", "<layer/>"}});
        hall = loadLayer("hall", true, true, nullptr);
        EXPECT_GT(test::ticksToLoad(hall), 0);
        test::markLog().clear();
    }

    // The branch the condition took: "yes", "no" or nothing.
    Names walk(const char* from, const char* to)
    {
        // Both branches leave a mark, so an empty result means that neither ran, which is
        // different from a "no".
        run("<if_can_walk from=\"" + std::string(from) + "\" to=\"" + to +
            "\"><true><test_mark tag=\"yes\"/></true><false><test_mark tag=\"no\"/></false></if_can_walk>");
        return test::takeMarks();
    }

    // A second layer on the stack, whose sprites no walk in the room reaches.
    Layer* hall = nullptr;
};

TEST_F(IfCanWalkTest, TheLayersNetworkDecidesAndMissingEndsRunNoBranch)
{
    ASSERT_NE(room->navigationNetwork(), nullptr);
    struct Case {
        const char* from;
        const char* to;
        Names taken;
    };
    // An unknown name at either end runs no branch, while a known but unreachable place takes the
    // false one. A "room:" or "hall:" prefix picks the layer that the sprite is looked up in.
    const Case cases[] = {
        {"a", "c", {"yes"}},   {"c", "a", {"yes"}},      {"a", "d", {"no"}},
        {"d", "d", {"yes"}},   {"nowhere", "a", {}},     {"a", "nowhere", {}},
        {"room:a", "b", {"yes"}}, {"a", "hall:e", {"no"}}, {"hall:e", "room:a", {"no"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(walk(c.from, c.to), c.taken) << c.from << " to " << c.to;

    // This has to follow the loop, since the cases above need the network.
    room->navigationNetworkPtr.reset();
    EXPECT_EQ(walk("a", "b"), (Names{"no"})) << "no network leads anywhere";
    EXPECT_EQ(walk("a", "a"), (Names{"yes"})) << "but a place reaches itself";
}

} // namespace
} // namespace kesto
