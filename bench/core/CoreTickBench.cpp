// The cost of the frame loop: ticking 10,000 components through the world against a bare
// virtual call per item over an array (through a type the compiler cannot see, so the call is
// not folded away), and the heap allocations of a steady frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "OpaqueCounter.h"
#include "bench/common/AllocationCounter.h"
#include "engine/core/World.h"

namespace {

constexpr int kComponents = 10000;

class Counter : public engine::Component {
public:
    void onFrame() override { value += 1; }
    int value = 0;
};

void BM_BareVirtualCallOverArray(benchmark::State& state) {
    std::vector<std::unique_ptr<bench::OpaqueTicker>> items;
    for (int i = 0; i < kComponents; ++i) items.push_back(bench::makeOpaqueCounter());
    for (auto _ : state) {
        for (auto& item : items) item->tick();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(items.front()->value());
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_BareVirtualCallOverArray);

void BM_WorldTickOfComponents(benchmark::State& state) {
    engine::World world;
    world.time().timeScale = 0.0f;  // frame hooks only: no physics steps
    for (int i = 0; i < kComponents; ++i) world.createObject("c").addComponent<Counter>();
    world.tick(1.0f / 60.0f);  // run the start hooks
    for (auto _ : state) {
        world.tick(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_WorldTickOfComponents);

void BM_SteadyFrameAllocations(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kComponents; ++i) world.createObject("c").addComponent<Counter>();
    for (int i = 0; i < 10; ++i) world.tick(1.0f / 60.0f);
    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        const bench::AllocationCount frameAllocations;
        world.tick(1.0f / 60.0f);
        allocations += frameAllocations.count();
        ++frames;
    }
    bench::reportFrameAllocations(state, allocations, frames);
}
BENCHMARK(BM_SteadyFrameAllocations);

}  // namespace
