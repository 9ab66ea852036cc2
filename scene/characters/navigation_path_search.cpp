// The path search of the navigation network. The path it gives is the one a
// depth-first walk over the simple paths finds when it takes each sprite's
// edges in their order and keeps a path only when it is strictly cheaper
// than the best found so far: the cheapest path whose first differing edge
// comes earliest. Walking every simple path takes exponential time, so the
// search first learns each sprite's cheapest remaining cost to the target
// (Dijkstra over the reversed edges) and then walks depth-first only along
// edges that keep the total at that cheapest cost. With weights above zero
// that walk never has to turn back; zero weights may make it back up a little.
// Costs add in 64 bits, so that large weights cannot wrap into a cheap path.

#include "scene/characters/navigation_network.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kesto {
namespace {

constexpr std::uint64_t kUnreachable = std::numeric_limits<std::uint64_t>::max();

struct Arc {
    std::size_t node;
    std::uint64_t weight;
};

// The active graph with its sprites numbered, for one search: each sprite's
// edges in their order, and the edges that end at it, in two flat arrays.
// Edges with a null end (a name that found no sprite) are left out: they
// lead nowhere.
struct NumberedGraph {
    explicit NumberedGraph(const std::multimap<Sprite*, NavigationNetwork::Edge>& edges)
    {
        numbers.reserve(edges.size());
        std::vector<Arc> starts;
        std::vector<Arc> endings;
        starts.reserve(edges.size());
        endings.reserve(edges.size());
        for (const auto& [from, edge] : edges) {
            if (!from || !edge.to)
                continue;
            std::size_t start = numberOf(from);
            std::size_t end = numberOf(edge.to);
            starts.push_back(Arc{start, edge.weight});
            endings.push_back(Arc{end, edge.weight});
        }
        std::size_t count = sprites.size();
        outFirst.assign(count + 1, 0);
        inFirst.assign(count + 1, 0);
        for (std::size_t i = 0; i < starts.size(); ++i) {
            ++outFirst[starts[i].node + 1];
            ++inFirst[endings[i].node + 1];
        }
        for (std::size_t node = 0; node < count; ++node) {
            outFirst[node + 1] += outFirst[node];
            inFirst[node + 1] += inFirst[node];
        }
        outArcs.resize(starts.size());
        inArcs.resize(starts.size());
        std::vector<std::size_t> outNext(outFirst.begin(), outFirst.end() - 1);
        std::vector<std::size_t> inNext(inFirst.begin(), inFirst.end() - 1);
        for (std::size_t i = 0; i < starts.size(); ++i) {
            outArcs[outNext[starts[i].node]++] = endings[i];
            inArcs[inNext[endings[i].node]++] = starts[i];
        }
    }

    std::size_t numberOf(Sprite* sprite)
    {
        auto [entry, added] = numbers.emplace(sprite, sprites.size());
        if (added)
            sprites.push_back(sprite);
        return entry->second;
    }

    // The number of a sprite the graph holds; false for any other.
    bool find(const Sprite* sprite, std::size_t& number) const
    {
        auto entry = numbers.find(sprite);
        if (entry == numbers.end())
            return false;
        number = entry->second;
        return true;
    }

    std::size_t outBegin(std::size_t node) const { return outFirst[node]; }
    std::size_t outEnd(std::size_t node) const { return outFirst[node + 1]; }

    std::unordered_map<const Sprite*, std::size_t> numbers;
    std::vector<Sprite*> sprites;
    // The arcs of sprite n are those from first[n] up to first[n + 1].
    std::vector<std::size_t> outFirst;
    std::vector<Arc> outArcs;
    std::vector<std::size_t> inFirst;
    std::vector<Arc> inArcs;
};

// The cheapest cost from every sprite to the target.
std::vector<std::uint64_t> costsToTarget(const NumberedGraph& graph, std::size_t target)
{
    std::vector<std::uint64_t> cost(graph.sprites.size(), kUnreachable);
    using Entry = std::pair<std::uint64_t, std::size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    cost[target] = 0;
    open.push({0, target});
    while (!open.empty()) {
        auto [known, node] = open.top();
        open.pop();
        if (known != cost[node])
            continue;
        for (std::size_t i = graph.inFirst[node]; i < graph.inFirst[node + 1]; ++i) {
            const Arc& arc = graph.inArcs[i];
            std::uint64_t through = known + arc.weight;
            if (through < cost[arc.node]) {
                cost[arc.node] = through;
                open.push({through, arc.node});
            }
        }
    }
    return cost;
}

// The first sprite after `from` on the path the search keeps; empty when
// `from` cannot reach the target.
Sprite* secondOfCheapestPath(const NumberedGraph& graph, std::size_t from, std::size_t target)
{
    std::vector<std::uint64_t> remaining = costsToTarget(graph, target);
    std::uint64_t total = remaining[from];
    if (total == kUnreachable)
        return nullptr;

    struct Frame {
        std::size_t node;
        std::size_t nextArc;
        std::uint64_t cost;
    };
    std::vector<Frame> path{{from, graph.outBegin(from), 0}};
    std::vector<bool> onPath(graph.sprites.size(), false);
    onPath[from] = true;
    while (!path.empty()) {
        Frame& top = path.back();
        if (top.node == target)
            return path.size() > 1 ? graph.sprites[path[1].node] : nullptr;
        bool advanced = false;
        while (top.nextArc < graph.outEnd(top.node)) {
            const Arc& arc = graph.outArcs[top.nextArc++];
            if (onPath[arc.node] || remaining[arc.node] == kUnreachable ||
                top.cost + arc.weight + remaining[arc.node] != total)
                continue;
            onPath[arc.node] = true;
            Frame next{arc.node, graph.outBegin(arc.node), top.cost + arc.weight};
            path.push_back(next);
            advanced = true;
            break;
        }
        if (!advanced) {
            onPath[top.node] = false;
            path.pop_back();
        }
    }
    return nullptr;
}

// Whether any path leads from one sprite to the other.
bool reaches(const NumberedGraph& graph, std::size_t start, std::size_t target)
{
    std::vector<bool> seen(graph.sprites.size(), false);
    std::vector<std::size_t> open{start};
    seen[start] = true;
    while (!open.empty()) {
        std::size_t node = open.back();
        open.pop_back();
        if (node == target)
            return true;
        for (std::size_t i = graph.outBegin(node); i < graph.outEnd(node); ++i) {
            const Arc& arc = graph.outArcs[i];
            if (!seen[arc.node]) {
                seen[arc.node] = true;
                open.push_back(arc.node);
            }
        }
    }
    return false;
}

// The numbered graph of a search between two sprites and their numbers;
// `found` is false when either sprite lies on no edge.
struct SearchEnds {
    SearchEnds(const std::multimap<Sprite*, NavigationNetwork::Edge>& edges, const Sprite* from, const Sprite* to)
        : graph(edges), found(graph.find(from, start) && graph.find(to, target))
    {
    }

    NumberedGraph graph;
    std::size_t start = 0;
    std::size_t target = 0;
    bool found;
};

} // namespace

bool NavigationNetwork::isReachable(const Sprite* from, const Sprite* to) const
{
    if (!from || !to)
        return false;
    if (from == to)
        return true;
    SearchEnds ends(edges, from, to);
    return ends.found && reaches(ends.graph, ends.start, ends.target);
}

Sprite* NavigationNetwork::nextStep(const Sprite* from, const Sprite* to) const
{
    if (!from || !to || from == to)
        return nullptr;
    SearchEnds ends(edges, from, to);
    return ends.found ? secondOfCheapestPath(ends.graph, ends.start, ends.target) : nullptr;
}

} // namespace kesto
