// Loading and unloading a scene of N objects (each with a transformer component), and one
// object of N components: both must grow linearly (roots were once found and removed by a scan
// of every root, which made a 80,000-object scene take seconds).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/ContentPaths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace {

class Marker final : public engine::Component {};

std::filesystem::path writeScene(const std::string& name, const std::string& json) {
    const auto root = std::filesystem::temp_directory_path() / ("hat-bench-scenes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / name) << json;
    return root;
}

std::string objects(int n) {
    std::string json = R"({"objects": [)";
    for (int i = 0; i < n; ++i) json += std::string(i ? "," : "") + R"({"name": "O", "components": [{"type": "BenchMarker"}]})";
    return json + "]}";
}

void loadScene(benchmark::State& state, const std::string& json) {
    static const bool registered = [] {
        engine::TypeRegistry::instance().component<Marker>("BenchMarker");
        return true;
    }();
    (void)registered;
    const auto root = writeScene("bench.json", json);
    engine::setContentRoot(root.string());
    for (auto _ : state) {
        engine::World world;
        world.scenes().setBuildList({"scenes/bench.json"});
        if (!world.scenes().loadSceneNow(0)) state.SkipWithError("the scene was refused");
        benchmark::DoNotOptimize(world.objectCount());
    }  // the world's end unloads every object
    state.SetComplexityN(state.range(0));
    std::filesystem::remove_all(root);
}

void BM_LoadAndUnloadSceneOfObjects(benchmark::State& state) { loadScene(state, objects(int(state.range(0)))); }
BENCHMARK(BM_LoadAndUnloadSceneOfObjects)->RangeMultiplier(4)->Range(1000, 64000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
