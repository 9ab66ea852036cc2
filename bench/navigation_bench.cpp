// The navigation network's path search on networks of a few hundred nodes:
// grids whose neighbours are linked both ways with weights from 1 to 4, the
// cheapest path asked for between opposite corners, as a walking character
// asks for it at every waypoint.

#include "core/xml_element.h"
#include "scene/characters/navigation_network.h"
#include "scene/sprites/sprite.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace kesto {
namespace {

// A node: a sprite that is never drawn.
class NodeSprite : public Sprite {
public:
    NodeSprite() : Sprite(nullptr, nullptr, nullptr) {}
    bool isLoading() override { return false; }
    void releaseRequests() override {}
    int kindId() const override { return 0; }
    Sprite* clone(Clock*) const override { return nullptr; }
    int getDrawData(SpriteDrawData&, float[2]) override { return 0; }
    void updateBounds() override {}
};

struct Grid {
    Grid(int columns, int rows) : network(&empty, nullptr)
    {
        std::mt19937 random(145);
        for (int i = 0; i < columns * rows; ++i)
            nodes.push_back(std::make_unique<NodeSprite>());
        auto link = [&](int from, int to) {
            unsigned weight = 1 + static_cast<unsigned>(random() % 4);
            network.edges.emplace(nodes[from].get(), NavigationNetwork::Edge{nodes[to].get(), weight});
            network.edges.emplace(nodes[to].get(), NavigationNetwork::Edge{nodes[from].get(), weight});
        };
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                int at = row * columns + column;
                if (column + 1 < columns)
                    link(at, at + 1);
                if (row + 1 < rows)
                    link(at, at + columns);
            }
        }
    }

    XmlElement empty;
    std::vector<std::unique_ptr<NodeSprite>> nodes;
    NavigationNetwork network;
};

void BM_NextStepAcrossAGrid(benchmark::State& state)
{
    Grid grid(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const Sprite* from = grid.nodes.front().get();
    const Sprite* to = grid.nodes.back().get();
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.network.nextStep(from, to));
    state.counters["nodes"] = static_cast<double>(grid.nodes.size());
}
BENCHMARK(BM_NextStepAcrossAGrid)->Args({20, 15})->Args({30, 20});

void BM_IsReachableAcrossAGrid(benchmark::State& state)
{
    Grid grid(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const Sprite* from = grid.nodes.front().get();
    const Sprite* to = grid.nodes.back().get();
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.network.isReachable(from, to));
    state.counters["nodes"] = static_cast<double>(grid.nodes.size());
}
BENCHMARK(BM_IsReachableAcrossAGrid)->Args({20, 15})->Args({30, 20});

} // namespace
} // namespace kesto
