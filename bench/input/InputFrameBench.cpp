// Frame cost of the input step the application runs before every tick: InputSystem::advance
// playing a script of two fingers dragging at once (a move stick under the left thumb, an aim
// swipe under the right), one move event per finger per frame, the script rewound whenever it
// ends so every frame has both fingers in play. A steady frame must not allocate.

#include <benchmark/benchmark.h>

#include "bench/common/AllocationCounter.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

namespace {

using namespace engine::input;

constexpr float kFrame = 1.0f / 60.0f;

void BM_AdvanceWithTwoFingersDragging(benchmark::State& state) {
    InputSystem input;
    input.state().setScreenSize({1080, 1920});
    ScriptedInput script;
    // Two seconds each, a move per frame; finger 0 circles the stick's area in two strokes.
    script.drag({200.0f, 300.0f}, {400.0f, 500.0f}, 0.0, 1.0, 60, 0);
    script.drag({400.0f, 500.0f}, {200.0f, 300.0f}, 1.05, 1.0, 60, 0);
    script.drag({700.0f, 400.0f}, {1000.0f, 900.0f}, 0.0, 2.0, 120, 1);
    input.setScript(std::move(script));

    long long touchFrames = 0;
    auto frame = [&] {
        if (input.script().finished()) input.script().rewind();
        input.advance(kFrame);
        touchFrames += input.state().touchCount();
    };
    for (int i = 0; i < 300; ++i) frame();  // more than two rounds of the script

    touchFrames = 0;
    const bench::AllocationCount allocations;
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(input.state().touches().data());
    }
    const long long steadyAllocations = allocations.count();

    state.counters["touches"] =
        static_cast<double>(touchFrames) / static_cast<double>(state.iterations());  // mean per frame
    if (touchFrames == 0) state.SkipWithError("no finger was down during the run");
    bench::reportFrameAllocations(state, steadyAllocations);
}
BENCHMARK(BM_AdvanceWithTwoFingersDragging);

}  // namespace
