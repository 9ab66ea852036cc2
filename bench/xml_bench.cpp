#include "bench/game_data_document.h"
#include "core/array_allocation.h"
#include "core/xml_document.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace kesto {
namespace {

// A layer-like document of the given number of sprites with a few attributes
// and a child each.
std::string layerDocument(int sprites)
{
    std::string text = "<?xml version=\"1.0\"?>\n<layer name=\"bench\" version=\"2\">\n";
    for (int i = 0; i < sprites; ++i)
        text += "\t<sprite name=\"s" + std::to_string(i) +
                "\" image=\"pictures\\item\" x=\"120\" y=\"-45\" alpha=\"255\">\n"
                "\t\t<on_down><play_wave name=\"click\"/></on_down>\n\t</sprite>\n";
    return text + "</layer>";
}

void BM_ParseDocument(benchmark::State& state)
{
    std::string text = layerDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto* buffer = static_cast<char*>(allocateArray(text.size()));
        std::memcpy(buffer, text.data(), text.size());
        XmlElement* root = parseXmlDocument("bench", buffer, buffer, static_cast<std::uint32_t>(text.size()), false);
        benchmark::DoNotOptimize(root);
        freeXmlDocument(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseDocument)->Arg(10)->Arg(1000);

// The game-data document parsed again and again with memory kept warm: the
// text is copied into one buffer that outlives the parses (the document
// does not own it), so every parse sees the same pages, as a game that
// reloads its data does once the allocator holds on to freed memory.
void BM_ParseGameDataWarm(benchmark::State& state)
{
    std::string text = bench::gameDataDocument();
    std::string buffer = text;
    for (auto _ : state) {
        std::memcpy(buffer.data(), text.data(), text.size());
        XmlElement* root =
            parseXmlDocument("bench", nullptr, buffer.data(), static_cast<std::uint32_t>(text.size()), false);
        benchmark::DoNotOptimize(root);
        freeXmlDocument(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseGameDataWarm)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kesto
