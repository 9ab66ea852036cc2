// Navigation networks: the graph a layer's section builds, links switched on
// and off, and the cheapest-path search, also against a plain search over
// every simple path on random graphs.

#include "core/element_registries.h"
#include "scene/characters/navigation_network.h"
#include "tests/support/test_container.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kesto {
namespace {

// Checks the directed, weighted graph that links between sprites form, and the two questions asked
// of it: the next step on the cheapest path and whether there is a path. The fixture holds a layer
// with five sprites, and build turns node markup into a network whose names are looked up in that
// layer. Tests then read the edges directly or compare answers with hand-worked cases. For random
// graphs the answers are compared with PlainSearch, an exhaustive walk that follows the same rule
// for ties.
class NavigationNetworkTest : public ::testing::Test {
protected:
    NavigationNetworkTest()
    {
        for (const char* spriteName : {"a", "b", "c", "d", "e"}) {
            auto* sprite = new test::TestSprite(spriteName);
            layer.addSprite(sprite, nullptr);
        }
    }

    NavigationNetwork build(const std::string& nodes)
    {
        // The parsed document dies on return while the network lives on, so the network must not
        // read the element after its construction; the layer outlives both.
        test::ParsedDocument document("<navigation_network>" + nodes + "</navigation_network>");
        return NavigationNetwork(document.get(), &layer);
    }

    Sprite* sprite(const char* spriteName) const { return layer.findSprite(spriteName); }

    // The sprites the edges of a sprite lead to, in their order.
    std::vector<Sprite*> ends(const NavigationNetwork& network, const char* from) const
    {
        std::vector<Sprite*> found;
        // Edges with an equal key keep their insertion order, so the result can be compared as an
        // ordered list.
        auto [first, last] = network.edges.equal_range(sprite(from));
        for (auto edge = first; edge != last; ++edge)
            found.push_back(edge->second.to);
        return found;
    }

    test::TestContainer layer{baseElementRegistry(), "room", false};
};

TEST_F(NavigationNetworkTest, LinksRunBothWaysUnlessToldOtherwise)
{
    NavigationNetwork network = build("<n name=\"a\"><l sprite=\"b\"/><l sprite=\"c\" both_ways=\"0\" weight=\"7\"/></n>");
    EXPECT_EQ(ends(network, "a"), (std::vector<Sprite*>{sprite("b"), sprite("c")}));
    EXPECT_EQ(ends(network, "b"), (std::vector<Sprite*>{sprite("a")}));
    EXPECT_TRUE(ends(network, "c").empty());
    EXPECT_TRUE(network.isReachable(sprite("a"), sprite("c")));
    // With both_ways="0" no reverse edge exists, so c leads nowhere and nextStep answers null.
    EXPECT_FALSE(network.isReachable(sprite("c"), sprite("a")));
    EXPECT_EQ(network.nextStep(sprite("c"), sprite("a")), nullptr);
}

TEST_F(NavigationNetworkTest, NamedLinksSwitchOnAndOffBothWays)
{
    // A link with connected="0" adds no edges at first, but its ends and weight are remembered
    // under its name for enableLink.
    NavigationNetwork network = build("<n name=\"a\"><l sprite=\"b\" name=\"gate\" connected=\"0\" weight=\"3\"/>"
                                      "<l sprite=\"c\" name=\"bridge\"/></n>");
    EXPECT_FALSE(network.isReachable(sprite("a"), sprite("b")));

    network.enableLink("gate");
    EXPECT_EQ(network.nextStep(sprite("b"), sprite("a")), sprite("a"));
    // The reverse edge is the only one leaving b here, so find is unambiguous; it must carry the
    // weight of the link, 3.
    auto edge = network.edges.find(sprite("b"));
    ASSERT_NE(edge, network.edges.end());
    EXPECT_EQ(edge->second.weight, 3u);

    // Enabled twice, a link needs two disables to be gone.
    network.enableLink("gate");
    network.disableLink("gate");
    EXPECT_TRUE(network.isReachable(sprite("a"), sprite("b")));
    network.disableLink("gate");
    EXPECT_FALSE(network.isReachable(sprite("a"), sprite("b")));
    EXPECT_FALSE(network.isReachable(sprite("b"), sprite("a")));

    // This link was on from the start. That the map is empty afterwards also shows that no edge of
    // "gate" was left behind.
    network.disableLink("bridge");
    EXPECT_TRUE(network.edges.empty());
    // Unknown names change nothing, in either direction.
    network.disableLink("nothing");
    network.enableLink("nothing");
    EXPECT_TRUE(network.edges.empty());
}

TEST_F(NavigationNetworkTest, TheCheapestPathWinsAndOnEqualCostTheEarlierEdge)
{
    // The expected value is the first sprite after the start, not the whole path. A link without a
    // weight costs 1, so a-b-c costs 1 + 1 = 2. In the fourth case node b is written first, so the
    // reverse edge a-b precedes a-c and wins the tie at cost 2. In the fifth, 4294967295 + 2 would
    // wrap to 1 in 32 bits and wrongly beat 5. In the last, 0 + 0 beats the direct cost of 1.
    struct Case {
        const char* nodes;
        const char* from;
        const char* to;
        const char* next;
    } cases[] = {
        // a-b-c of cost 2 beats a direct a-c of 5.
        {"<n name=\"a\"><l sprite=\"c\" weight=\"5\"/><l sprite=\"b\"/></n><n name=\"b\"><l sprite=\"c\"/></n>", "a", "c",
         "b"},
        // Equal costs: the first differing edge in the document order wins.
        {"<n name=\"a\"><l sprite=\"b\"/><l sprite=\"c\"/></n><n name=\"b\"><l sprite=\"d\"/></n>"
         "<n name=\"c\"><l sprite=\"d\"/></n>",
         "a", "d", "b"},
        {"<n name=\"a\"><l sprite=\"c\"/><l sprite=\"b\"/></n><n name=\"b\"><l sprite=\"d\"/></n>"
         "<n name=\"c\"><l sprite=\"d\"/></n>",
         "a", "d", "c"},
        // A reverse edge counts from where its link is written.
        {"<n name=\"b\"><l sprite=\"a\"/></n><n name=\"a\"><l sprite=\"c\"/></n><n name=\"d\"><l sprite=\"b\"/>"
         "<l sprite=\"c\"/></n>",
         "a", "d", "b"},
        // Weights far beyond 32 bits in sum do not wrap into a cheap path.
        {"<n name=\"a\"><l sprite=\"b\" weight=\"4294967295\"/><l sprite=\"c\" weight=\"5\"/></n>"
         "<n name=\"b\"><l sprite=\"c\" weight=\"2\"/></n>",
         "a", "c", "c"},
        // Zero weights take part like any other.
        {"<n name=\"a\"><l sprite=\"b\" weight=\"0\"/><l sprite=\"c\"/></n><n name=\"b\"><l sprite=\"c\" weight=\"0\"/></n>",
         "a", "c", "b"},
    };
    for (const Case& c : cases) {
        NavigationNetwork network = build(c.nodes);
        EXPECT_EQ(network.nextStep(sprite(c.from), sprite(c.to)), sprite(c.next)) << c.nodes;
    }
}

TEST_F(NavigationNetworkTest, NoStepFromASpriteToItselfThoughItIsReachable)
{
    NavigationNetwork network = build("<n name=\"a\"><l sprite=\"b\"/></n>");
    // The path from a sprite to itself is empty: there is no step to take, yet the sprite counts
    // as reached, even e, which has no edges.
    EXPECT_EQ(network.nextStep(sprite("a"), sprite("a")), nullptr);
    EXPECT_TRUE(network.isReachable(sprite("a"), sprite("a")));
    EXPECT_TRUE(network.isReachable(sprite("e"), sprite("e")));
    EXPECT_FALSE(network.isReachable(sprite("e"), sprite("a")));
    EXPECT_EQ(network.nextStep(sprite("e"), sprite("a")), nullptr);
    // The rule that a sprite reaches itself does not extend to null.
    EXPECT_FALSE(network.isReachable(nullptr, nullptr));
}

TEST_F(NavigationNetworkTest, NamesThatFindNoSpriteLeadNowhere)
{
    // Both unknown names give null ends; they do not join a and c.
    NavigationNetwork network = build("<n name=\"a\"><l sprite=\"nowhere\"/></n><n name=\"gone\"><l sprite=\"c\"/></n>"
                                      "<n><l/></n>");
    // Three links with two directions each make six edges, those with null ends included. The last
    // node has neither name nor target, so both of its edges run from null to null.
    EXPECT_EQ(network.edges.size(), 6u);
    // All unknown names share the null key, so a search that went on through null would find
    // a-null-c.
    EXPECT_FALSE(network.isReachable(sprite("a"), sprite("c")));
    EXPECT_EQ(network.nextStep(sprite("a"), sprite("c")), nullptr);
}

// The search as a walk over every simple path: each sprite's edges in their
// order, a path kept only when strictly cheaper than the best so far.
class PlainSearch {
public:
    PlainSearch(const NavigationNetwork& network, const Sprite* target, bool stopAtFirst)
        : network_(network), target_(target), stopAtFirst_(stopAtFirst)
    {
    }

    // Returns the path with both ends, just the start when it is the target, or nothing when there
    // is no path. Call it once per object: the best path is not cleared, so a second call would
    // compete with the first result.
    std::vector<const Sprite*> from(const Sprite* start)
    {
        path_ = {start};
        walk(start, 0);
        return best_;
    }

private:
    // Goes depth first, with path_ holding the sprites from the start to this node and cost the
    // sum of their edges.
    void walk(const Sprite* node, std::uint64_t cost)
    {
        if (node == target_) {
            // The strict comparison keeps the path found first on a tie, which gives the earlier
            // edge precedence. Whether best_ is empty decides first, because 0 is also a valid
            // cost.
            if (best_.empty() || cost < bestCost_) {
                best_ = path_;
                bestCost_ = cost;
            }
            return;
        }
        // Weights are unsigned, so going on never lowers the cost: a partial path that already
        // costs as much as the best can at most tie, and a tie loses.
        if (!best_.empty() && cost >= bestCost_)
            return;
        // The cast only matches the key type of the map; the sprite is not changed.
        auto [first, last] = network_.edges.equal_range(const_cast<Sprite*>(node));
        for (auto edge = first; edge != last; ++edge) {
            const Sprite* next = edge->second.to;
            // Null ends lead nowhere, and skipping sprites already on the path keeps it simple and
            // ends the recursion on cycles.
            if (!next || std::find(path_.begin(), path_.end(), next) != path_.end())
                continue;
            path_.push_back(next);
            walk(next, cost + edge->second.weight);
            // Undoes the push, so the next edge starts from the same path.
            path_.pop_back();
            // When only existence matters, each level of the recursion makes this check in turn,
            // so the whole walk unwinds after the first path.
            if (stopAtFirst_ && !best_.empty())
                return;
        }
    }

    const NavigationNetwork& network_;
    const Sprite* target_;
    bool stopAtFirst_;
    std::vector<const Sprite*> path_;
    std::vector<const Sprite*> best_;
    // Meaningful only while best_ is not empty.
    std::uint64_t bestCost_ = 0;
};

TEST_F(NavigationNetworkTest, TheSearchGivesWhatAWalkOverEverySimplePathGives)
{
    // A fixed seed with plain remainders gives the same graphs on each run, so a failing graph
    // number can be reproduced.
    std::mt19937 random(18);
    std::vector<Sprite*> sprites;
    for (const char* spriteName : {"a", "b", "c", "d", "e"})
        sprites.push_back(sprite(spriteName));
    for (int graph = 0; graph < 400; ++graph) {
        // Starts without edges and fills the map directly, so edges are one-way, and duplicates
        // and loops from a sprite to itself can occur.
        NavigationNetwork network = build("");
        int edgeCount = static_cast<int>(random() % 14);
        for (int i = 0; i < edgeCount; ++i) {
            Sprite* from = sprites[random() % sprites.size()];
            Sprite* to = sprites[random() % sprites.size()];
            // Weights of 0 to 3 make ties and free edges common, which is where the order of edges
            // decides.
            network.edges.emplace(from, NavigationNetwork::Edge{to, static_cast<unsigned>(random() % 4)});
        }
        for (Sprite* from : sprites) {
            for (Sprite* to : sprites) {
                std::vector<const Sprite*> best = PlainSearch(network, to, false).from(from);
                // A path of one sprite means start and target are the same, and no path gives an
                // empty list; both expect null.
                const Sprite* expected = best.size() > 1 ? best[1] : nullptr;
                ASSERT_EQ(network.nextStep(from, to), expected) << "graph " << graph;
                // A fresh search, because the one above keeps its best path.
                bool reachable = !PlainSearch(network, to, true).from(from).empty();
                ASSERT_EQ(network.isReachable(from, to), reachable) << "graph " << graph;
            }
        }
    }
}

} // namespace
} // namespace kesto
