// 20 attribute displays on a layer while a "fade_attribute" run writes one
// sprite's attribute on every update, as a long fade does, each write
// announced to every display. A frame is the time step, the action runs'
// update and the announcements. "Steady" shows the whole part of a value
// that stays below 1, so no display's text changes; "Counting" shows one
// that changes every frame, so each display writes a new text (laid out
// only when it is drawn, which this benchmark does not do).

#include "actions/scene_action_registration.h"
#include "core/array_allocation.h"
#include "core/clock.h"
#include "core/deferred_call_queue.h"
#include "core/event.h"
#include "core/xml_document.h"
#include "platform/compat/testing.h"
#include "scene/containers/layer.h"
#include "scene/script/action_registration.h"
#include "scene/sprites/string_sprite.h"
#include "screen_items/attribute_display.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "script/context.h"
#include "script/scene_events.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace kesto {
namespace {

constexpr int kDisplays = 20;
constexpr unsigned kFrameMilliseconds = 16;

// A document parsed from text; freed with its root.
class ParsedText {
public:
    explicit ParsedText(const std::string& text)
    {
        auto* buffer = static_cast<char*>(allocateArray(text.size()));
        std::memcpy(buffer, text.data(), text.size());
        root_ = parseXmlDocument("bench", buffer, buffer, static_cast<std::uint32_t>(text.size()), false);
    }
    ~ParsedText() { freeXmlDocument(root_); }
    ParsedText(const ParsedText&) = delete;
    ParsedText& operator=(const ParsedText&) = delete;

    const XmlElement* get() const { return root_; }

private:
    XmlElement* root_ = nullptr;
};

void addString(Layer& layer, const std::string& name)
{
    ParsedText element("<string/>");
    auto* sprite = new StringSprite(&layer, element.get(), Clock::get(""));
    sprite->name = name;
    layer.addSprite(sprite, nullptr);
}

// The layer with the written sprite "counter", the displays' string sprites
// and the displays showing its "score" as whole numbers; the fade runs to
// `endValue` over a day, far longer than any run of the benchmark.
class AttributeScene {
public:
    explicit AttributeScene(const char* endValue) : layer_("hud", false)
    {
        compat::useVirtualTime(1000);
        updateGlobalTime();
        registerActions();
        registerSceneActions();
        connectActionRunHooks();
        addString(layer_, "counter");
        for (int display = 0; display < kDisplays; ++display) {
            std::string name = "text_" + std::to_string(display);
            addString(layer_, name);
            ParsedText element("<attribute_display attribute=\"score\" sprite=\"counter\" force_int=\"1\" string=\"" +
                               name + "\"/>");
            void* slot = nullptr;
            screenItems::createAttributeDisplay(element.get(), &layer_, nullptr, &slot);
        }
        ParsedText list(std::string("<list><fade_attribute sprite=\"counter\" attribute=\"score\" value=\"") +
                        endValue + "\" duration=\"86400\"/></list>");
        runActionList(Context{&layer_}, nullptr, nullptr, makeActionList(list.get(), true), nullptr);
    }
    ~AttributeScene()
    {
        stopAllActionRuns();
        DeferredCallQueue::instance().run();
        fireEvent<EventDestroyingLayerArgListType>(&layer_);
    }
    AttributeScene(const AttributeScene&) = delete;
    AttributeScene& operator=(const AttributeScene&) = delete;

    static void frame()
    {
        compat::advanceVirtualTime(kFrameMilliseconds);
        updateGlobalTime();
        updateActionRuns();
        DeferredCallQueue::instance().run();
    }

private:
    Layer layer_;
};

// "writes/frame" counts the announced writes, to show that the fade writes
// on every update.
void runDisplayFrames(benchmark::State& state, const char* endValue)
{
    AttributeScene scene(endValue);
    long writes = 0;
    int listener = Event<EventSpriteAttributeUpdatedArgListType>::connect(
        [&writes](const EventSpriteAttributeUpdatedArgListType&) { ++writes; });
    for (auto _ : state)
        AttributeScene::frame();
    Event<EventSpriteAttributeUpdatedArgListType>::disconnect(listener);
    state.counters["displays"] = kDisplays;
    state.counters["writes/frame"] = static_cast<double>(writes) / static_cast<double>(state.iterations());
}

void BM_AttributeDisplaysSteady(benchmark::State& state)
{
    runDisplayFrames(state, "0.9");
}
BENCHMARK(BM_AttributeDisplaysSteady)->Unit(benchmark::kMicrosecond);

void BM_AttributeDisplaysCounting(benchmark::State& state)
{
    // About 1,000 a second of the day: a new whole number every frame.
    runDisplayFrames(state, "86400000");
}
BENCHMARK(BM_AttributeDisplaysCounting)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kesto
