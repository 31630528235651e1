// Frame cost of the shipped arena, game started, while nobody touches the screen: the input
// modes still send their idle records every frame. Counted per frame besides the time: the UI
// ray casts the input filter asks for ("ui_casts") and the heap allocations. An idle frame lays
// out no UI and allocates nothing.
//
// The reference, BM_ArenaFrameFingerResting, is the same scene and settings with one finger
// resting on the playfield (pressed once, never moved): the same idle-stick work, but a pointer
// is down, so every record asks the UI again.

#include <vector>

#include <benchmark/benchmark.h>

#include "bench/common/AllocationCounter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/UiRaycaster.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PersistentDataDirectory.h"
#include "engine/ui/UiSystem.h"
#include "GameFramework/GameManager.h"
#include "GameTypes.h"

namespace {

constexpr float kStep = 0.02f;

/// Forwards to the UI facility and counts the casts.
class CountingRaycaster final : public engine::UiRaycaster {
public:
    explicit CountingRaycaster(engine::UiRaycaster& inner) : inner_(inner) {}
    void raycastAtPointer(std::vector<engine::SceneObject*>& hits) override {
        ++casts;
        inner_.raycastAtPointer(hits);
    }
    long long casts = 0;

private:
    engine::UiRaycaster& inner_;
};

void runArena(benchmark::State& state, bool fingerResting) {
    engine::log::setMinimumLevel(engine::LogLevel::Warning);
    RegisterAllTypes(engine::TypeRegistry::instance());
    engine::setContentRoot(HAT_CONTENT_DIR);
    engine::platform::PersistentDataDirectory::setOverride(std::filesystem::temp_directory_path() / "hat_bench_arena_idle");
    {
        engine::World world;
        engine::audio::AudioEngineConfig audio;
        audio.output = engine::audio::AudioOutput::Silent;
        world.getOrAddSystem<engine::audio::AudioSystem>(audio);
        auto& input = world.getOrAddSystem<engine::input::InputSystem>();
        input.state().setScreenSize({540, 960});
        engine::ui::UiSystem& ui = engine::ui::UiSystem::of(world);
        if (!world.scenes().loadBuildList() || !world.scenes().loadSceneNow(1)) {
            state.SkipWithError("the arena scene did not load");
            return;
        }
        auto frame = [&] {
            input.advance(kStep);
            world.tick(kStep);
        };
        GameFramework::GameManager::StartGame();
        if (fingerResting) input.state().pressTouch(0, {270.0f, 200.0f});
        for (int i = 0; i < 100; ++i) frame();  // the menu transition and every first-frame cost

        CountingRaycaster counting(ui);
        world.setUiRaycaster(&counting);
        bench::AllocationCount allocations;
        for (auto _ : state) frame();
        const long long steadyAllocations = allocations.count();
        state.counters["ui_casts"] =
            benchmark::Counter(static_cast<double>(counting.casts), benchmark::Counter::kAvgIterations);
        world.setUiRaycaster(&ui);
        bench::reportFrameAllocations(state, steadyAllocations);
    }
    engine::platform::PersistentDataDirectory::clearOverride();
    engine::log::setMinimumLevel(engine::LogLevel::Information);
}

void BM_ArenaIdleFrame(benchmark::State& state) { runArena(state, false); }
void BM_ArenaFrameFingerResting(benchmark::State& state) { runArena(state, true); }
BENCHMARK(BM_ArenaIdleFrame);
BENCHMARK(BM_ArenaFrameFingerResting);

}  // namespace
