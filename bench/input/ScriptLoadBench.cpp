// Loading an input script (autopilot or replay) of N taps, listed in time order and in reverse:
// both must grow as N log N, not N squared (a sorted insert per action did).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/input/ScriptedInput.h"

namespace {

std::string scriptOfTaps(int taps, bool reversed) {
    std::string json = R"({"actions": [)";
    for (int i = 0; i < taps; ++i) {
        const int n = reversed ? taps - 1 - i : i;
        if (i) json += ',';
        json += R"({"type": "tap", "time": )" + std::to_string(0.05 * n) + R"(, "at": [)" + std::to_string(n % 500) +
                ", 300], \"finger\": " + std::to_string(n % 3) + "}";
    }
    return json + "]}";
}

void loadScript(benchmark::State& state, bool reversed) {
    const std::string json = scriptOfTaps(static_cast<int>(state.range(0)), reversed);
    engine::input::ScriptedInput script;
    for (auto _ : state) {
        if (!script.loadJson(json, "bench.json")) state.SkipWithError("the script was refused");
        benchmark::DoNotOptimize(script.duration());
    }
    state.SetComplexityN(state.range(0));
}

void BM_LoadScriptInTimeOrder(benchmark::State& state) { loadScript(state, false); }
void BM_LoadScriptInReverseOrder(benchmark::State& state) { loadScript(state, true); }
BENCHMARK(BM_LoadScriptInTimeOrder)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadScriptInReverseOrder)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
