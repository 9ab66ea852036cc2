#include "core/array_allocation.h"
#include "core/element_registry.h"
#include "core/xml_document.h"
#include "core/xml_element.h"
#include "scene/containers/document_loader.h"
#include "scene/containers/sprite_container.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace kesto {
namespace {

bool beginLeaf(const XmlElement*, SpriteContainer*, DocumentLoader*, void**)
{
    return false;
}

bool beginGroup(const XmlElement* element, SpriteContainer*, DocumentLoader* loader, void**)
{
    loader->pushTree(element, nullptr, nullptr);
    return false;
}

// Busy for one further step, as an element whose files are still loading.
bool beginSlow(const XmlElement*, SpriteContainer*, DocumentLoader*, void** userData)
{
    bool first = *userData == nullptr;
    *userData = userData;
    return first;
}

struct WalkRegistries {
    WalkRegistries()
    {
        ElementRegistry::registerElement("group", base, beginGroup, nullptr, false);
        ElementRegistry::registerElement("slow", base, beginSlow, nullptr, false);
        ElementRegistry::registerElement("section", base, beginSlow, nullptr, true);
        ElementRegistry::registerElement("leaf", kind, beginLeaf, nullptr);
    }
    ElementRegistry base{"bench base", nullptr};
    ElementRegistry kind{"bench kind", &base};
};

class WalkedContainer : public SpriteContainer {
public:
    explicit WalkedContainer(ElementRegistry& registry) : SpriteContainer("bench", true), loader(this, registry)
    {
        loader.completion = [](SpriteContainer*) {};
    }
    bool isLoading() override { return !loader.done; }
    bool loadStep() override { return loader.loadStep(); }
    void unload() override { loader.unload(); }

    DocumentLoader loader;
};

// Groups of 30 elements: leaves of the document kind's own registry, one
// element of the parent registry that stays busy for a step, one deferred
// section, and an unknown element skipped with its child.
std::string documentText(int groups)
{
    std::string text = "<document>";
    for (int group = 0; group < groups; ++group) {
        text += "<group name=\"g\">";
        for (int leaf = 0; leaf < 26; ++leaf)
            text += "<leaf name=\"l\" x=\"1\" y=\"2\"/>";
        text += "<slow/><section/><unknown><leaf/></unknown></group>";
    }
    return text + "</document>";
}

XmlElement* parse(const std::string& text)
{
    auto* buffer = static_cast<char*>(allocateArray(text.size()));
    std::memcpy(buffer, text.data(), text.size());
    return parseXmlDocument("bench", buffer, buffer, static_cast<std::uint32_t>(text.size()), false);
}

void BM_DocumentWalk(benchmark::State& state)
{
    WalkRegistries registries;
    const int groups = static_cast<int>(state.range(0));
    const std::string text = documentText(groups);
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WalkedContainer container(registries.kind);
        XmlElement* root = parse(text);
        state.ResumeTiming();
        container.loader.beginWalk(root);
        while (container.loadStep())
            ++steps;
    }
    state.SetItemsProcessed(state.iterations() * groups * 30);
    state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DocumentWalk)->Arg(10)->Arg(100);

} // namespace
} // namespace kesto
