// The game-data document through pugixml, for comparison only: built where
// the library happens to be installed, never needed by the engine.

#include "bench/game_data_document.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstring>
#include <string>

namespace {

// As BM_ParseGameDataWarm: one buffer and one document reused, so that the
// parser's pages come back from the allocator warm.
void BM_PugixmlParseGameDataWarm(benchmark::State& state)
{
    std::string text = kesto::bench::gameDataDocument();
    std::string buffer = text;
    pugi::xml_document document;
    for (auto _ : state) {
        std::memcpy(buffer.data(), text.data(), text.size());
        pugi::xml_parse_result result = document.load_buffer_inplace(buffer.data(), text.size());
        benchmark::DoNotOptimize(result);
        if (!result) {
            state.SkipWithError("pugixml refused the document");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_PugixmlParseGameDataWarm)->Unit(benchmark::kMillisecond);

} // namespace
