#include "core/deferred_call_queue.h"
#include "core/event.h"
#include "core/shared_ptr.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace kesto {
namespace {

struct Payload {
    int value = 0;
};

void BM_SharedPtrCopyAndRelease(benchmark::State& state)
{
    SharedPtr<Payload> owner(new Payload);
    std::vector<SharedPtr<Payload>> others(static_cast<std::size_t>(state.range(0)), owner);
    for (auto _ : state) {
        SharedPtr<Payload> copy(owner);
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_SharedPtrCopyAndRelease)->Arg(1)->Arg(64);

struct BenchArgs {
    using Policy = Dispatcher;
    int value = 0;
};

void BM_EventFire(benchmark::State& state)
{
    int sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        Event<BenchArgs>::connect([&sum](const BenchArgs& args) { sum += args.value; });
    for (auto _ : state)
        fireEvent<BenchArgs>(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventFire)->Arg(1)->Arg(16);

struct PostedArgs {
    using Policy = Dispatcher;
    int value = 0;
};

void BM_PostAndRun(benchmark::State& state)
{
    int sum = 0;
    Event<PostedArgs>::connect([&sum](const PostedArgs& args) { sum += args.value; });
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            postEvent<PostedArgs>(1);
        DeferredCallQueue::instance().run();
    }
    state.SetItemsProcessed(state.iterations() * 100);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PostAndRun);

} // namespace
} // namespace kesto
