// The puzzles' costly steps: generating a pipe network where acceptance is
// rare (a one-time hitch at setup, the fallback included), tracing a large
// pipe grid, and a beam puzzle's evaluation, which paints a cloned piece on
// every cell a beam crosses.

#include "core/angles.h"
#include "core/random_stream.h"
#include "core/xml_element.h"
#include "games/light_puzzle.h"
#include "games/rotate_block_network.h"
#include "games/rotate_block_puzzle.h"
#include "scene/sprites/sprite.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace kesto {
namespace {

// A cell or piece that is never drawn; its clones are of its own kind.
class PuzzleCellSprite : public Sprite {
public:
    PuzzleCellSprite() : Sprite(nullptr, nullptr, nullptr) {}
    bool isLoading() override { return false; }
    void releaseRequests() override {}
    int kindId() const override { return 0; }
    Sprite* clone(Clock*) const override { return new PuzzleCellSprite(); }
    int getDrawData(SpriteDrawData&, float[2]) override { return 0; }
    void updateBounds() override {}
};

void BM_RotateBlockGenerationWithoutJoints(benchmark::State& state)
{
    GeneratedNetwork network;
    for (auto _ : state) {
        RandomStream stream;
        stream.reseed(12345);
        network = generateBlockNetwork(8, 6, 0.5f, NetworkAllowance{}, stream);
        benchmark::DoNotOptimize(network.kinds.data());
    }
    const int links = 8 * 5 + 6 * 7;
    state.counters["draws"] = static_cast<double>(network.rejected * links + (network.fallback ? 0 : links + 1));
    state.counters["fallback"] = network.fallback ? 1.0 : 0.0;
}
BENCHMARK(BM_RotateBlockGenerationWithoutJoints)->Unit(benchmark::kMillisecond);

// A grid of crosses is lit everywhere from one source in the bottom left
// corner, which opens up.
void BM_RotateBlockTrace(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    XmlElement empty;
    solveItems::RotateBlockPuzzle grid(&empty, nullptr);
    std::vector<std::unique_ptr<PuzzleCellSprite>> sprites;
    for (int x = 0; x < width; ++x) {
        auto& column = grid.columns.emplace_back();
        for (int y = 0; y < height; ++y) {
            sprites.push_back(std::make_unique<PuzzleCellSprite>());
            column.push_back({"", nullptr, sprites.back().get(), x == 0 && y == height - 1 ? BlockKind::Source : BlockKind::Cross});
        }
    }
    for (auto _ : state) {
        grid.trace();
        benchmark::DoNotOptimize(grid.isComplete());
    }
    state.counters["blocks"] = static_cast<double>(width * height);
}
BENCHMARK(BM_RotateBlockTrace)->Args({16, 12})->Unit(benchmark::kMicrosecond);

// Four beams cross a 10 x 10 grid of space from the left edge to the right.
void BM_LightPuzzleEvaluation(benchmark::State& state)
{
    constexpr int kSize = 10;
    XmlElement empty;
    solveItems::LightPuzzle puzzle(&empty, nullptr);
    std::vector<std::unique_ptr<PuzzleCellSprite>> sprites;
    PuzzleCellSprite full, half;
    puzzle.fullSprite = &full;
    puzzle.halfSprite = &half;
    puzzle.setUp = true;
    for (int x = 0; x < kSize; ++x) {
        auto& column = puzzle.columns.emplace_back();
        for (int y = 0; y < kSize; ++y) {
            sprites.push_back(std::make_unique<PuzzleCellSprite>());
            auto kind = x == 0 ? solveItems::LightPuzzle::CellKind::Source
                        : x == kSize - 1 ? solveItems::LightPuzzle::CellKind::Destination
                                         : solveItems::LightPuzzle::CellKind::Space;
            column.push_back({"", kind, sprites.back().get()});
        }
    }
    for (int beam = 0; beam < 4; ++beam)
        puzzle.beams[std::string(1, static_cast<char>('a' + beam))] = {
            0, 2 * beam, kSize - 1, 2 * beam, 0xFFFFFFFFu, solveItems::LightPuzzle::kRight, false};
    int total = 0;
    int solved = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(puzzle.evaluate(nullptr, total, solved));
    state.counters["pieces"] = static_cast<double>(puzzle.painted.size());
}
BENCHMARK(BM_LightPuzzleEvaluation)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kesto
