#include "core/output_buffer.h"
#include "core/pack_index.h"
#include "core/xml_writer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

// Lookups in a name index of a game's worth of paths.
void BM_PackIndexFind(benchmark::State& state)
{
    std::vector<std::string> paths;
    for (int i = 0; i < state.range(0); ++i)
        paths.push_back("kesto_win\\screen" + std::to_string(i % 50) + "\\layer" + std::to_string(i) + ".kls");
    for (const std::string& path : paths)
        PackIndex::insert(path);
    std::size_t at = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PackIndex::find(paths[at]));
        at = (at + 1) % paths.size();
    }
    PackIndex::clear();
}
BENCHMARK(BM_PackIndexFind)->Arg(100)->Arg(20000);

// A profile-sized document written element by element.
void BM_XmlWriter(benchmark::State& state)
{
    for (auto _ : state) {
        OutputBuffer buffer;
        XmlWriter writer(&buffer);
        writer.beginElement("profiles");
        for (int i = 0; i < state.range(0); ++i) {
            writer.beginElement("item");
            writer.writeStringAttribute("name", "inventory & more");
            writer.writeIntAttribute("count", i);
            writer.writeFloatAttribute("scale", 0.1f * static_cast<float>(i));
            writer.writeWideStringAttribute("label", u"Caf\u00E9");
            writer.endElement();
        }
        writer.endElement();
        benchmark::DoNotOptimize(buffer.size());
    }
}
BENCHMARK(BM_XmlWriter)->Arg(1000);

} // namespace
} // namespace kesto
