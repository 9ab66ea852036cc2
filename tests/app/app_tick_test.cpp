#include "app/app.h"
#include "core/clock.h"
#include "core/event.h"
#include "core/random_stream.h"
#include "platform/audio/wave.h"
#include "platform/audio/wave_data.h"
#include "platform/compat/testing.h"
#include "platform/text/font_cache.h"
#include "platform/text/string_table.h"
#include "script/action_runs.h"
#include "tests/support/headless_app.h"
#include "tests/support/test_actions.h"
#include "tests/support/text_data.h"
#include "tests/support/wave_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

struct ProbeArgs {
    using Policy = Dispatcher;
    int unused = 0;
};

TEST(AppTick, DoesNothingBeforeInit)
{
    int fired = 0;
    Event<ProbeArgs>::connect([&](const ProbeArgs&) { ++fired; });
    postEvent<ProbeArgs>();
    App::tick();
    EXPECT_EQ(fired, 0);
}

TEST(AppTick, AdvancesNothingWhileTheStringTableOrItsFontsLoad)
{
    test::HeadlessApp app;
    app.boot();
    app.frame();
    test::writeTestFont(app.folder(), "sans");
    test::writeStringTable(app.folder(), "<t><language code=\"en\" font=\"sans\" size=\"16\">"
                                         "<string key=\"k\" value=\"text\"/></language></t>");
    // Each read answers "still reading" twice before it is done.
    compat::setFileIoMode(compat::FileIoMode::Deferred, 2);
    std::uint32_t before = globalTime();
    int fired = 0;
    Event<ProbeArgs>::connect([&](const ProbeArgs&) { ++fired; });
    postEvent<ProbeArgs>();
    int runs = 0;
    ASSERT_FALSE(runActionList({}, nullptr, nullptr, test::countingList(&runs, kActionSuspend), nullptr));

    ASSERT_TRUE(StringTable::instance().requestLanguage("en"));
    int pausedFrames = 0;
    for (int frame = 0; frame < 10; ++frame) {
        app.frame();
        if (globalTime() != before)
            break;
        ++pausedFrames;
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(activeRuns().size(), 0u) << "the runs step did not run";
    }
    // Two frames wait for the table, two more for the font it asked for.
    EXPECT_EQ(pausedFrames, 4);
    EXPECT_TRUE(isFontReady(StringTable::instance().entry("k").font.get()));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(activeRuns().size(), 1u);
}

TEST(AppTick, StepsRunInTheirOrder)
{
    // Each step leaves a trace the next one can see: the stir and the time
    // update come before the deferred calls, which come before the audio
    // step (it reaps a voice that ended) and the runs step.
    test::HeadlessApp app;
    app.boot();
    app.frame();
    test::PcmFormat mono;
    app.folder().write("kesto_win/waves/blip.wav", test::wavFile(mono, test::toneBytes(mono, 1000.0, 48, 9000.0)));
    SharedPtr<Wave> made = createWave("blip", false, 1.0f, 0);
    ASSERT_TRUE(made);
    Wave* wave = made.get();
    waveMap()["blip"] = RegisteredWave{0, made};
    ASSERT_TRUE(wave->data);
    while (wave->data->loadStep()) {
    }
    ASSERT_TRUE(wave->play(1.0f)) << "1 ms of sound, over before the next tick";
    std::vector<std::string> trace;
    RandomStream* stream = RandomStream::get("");
    stream->reseed(1);
    std::uint32_t timeBefore = globalTime();

    Event<ProbeArgs>::connect([&](const ProbeArgs&) {
        trace.push_back(globalTime() > timeBefore ? "time updated" : "time stale");
        trace.push_back(stream->state() != 1 ? "stirred" : "not stirred");
        trace.push_back(wave->data->voices().empty() ? "voice reaped" : "voice not reaped");
        trace.push_back(activeRuns().empty() ? "runs not stepped" : "runs stepped");
    });
    postEvent<ProbeArgs>();
    int runs = 0;
    ASSERT_FALSE(runActionList({}, nullptr, nullptr, test::countingList(&runs, kActionSuspend), nullptr));
    app.frame(3); // 1000 + 16 + 3: the tick count's low bits give 3 stirring steps
    EXPECT_EQ(trace,
              (std::vector<std::string>{"time updated", "stirred", "voice not reaped", "runs not stepped"}));
    EXPECT_TRUE(wave->data->voices().empty()) << "the audio step reaped it";
    EXPECT_EQ(activeRuns().size(), 1u);
}

} // namespace
} // namespace kesto
