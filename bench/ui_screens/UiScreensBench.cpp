// Frame cost of the shipped end-of-match screens over the UI system: the unlock screen's
// picture filling (started over whenever it completes, so every frame fills) and the funds
// pill rewritten with a new amount every frame, as the player controller's counter does, on a
// 1080 x 1920 phone screen; then the UI's draw items into a reused RenderList. A frame is the
// application's order: input advance, world tick, draw items. A steady frame must not allocate.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "Arena/ItemUnlockCanvas.h"
#include "GameTypes.h"
#include "Widgets/FundsCanvas.h"
#include "bench/common/AllocationCounter.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Screens {
    engine::World world;
    engine::input::InputSystem& input = world.getOrAddSystem<engine::input::InputSystem>();
    engine::ui::UiSystem& ui = engine::ui::UiSystem::of(world);
    engine::render::RenderList list;
    ItemUnlockCanvas* unlock = nullptr;
    FundsCanvas* funds = nullptr;
    int amount = 0;

    Screens() {
        input.state().setScreenSize({1080, 1920});
        ui.setDebugGuiEnabled(false);
        engine::SceneObject& root = world.createObject("UI");
        root.addComponent<engine::ui::Canvas>();
        unlock = instantiate<ItemUnlockCanvas>("templates/ui/unlock_canvas.json", root);
        funds = instantiate<FundsCanvas>("templates/ui/funds_canvas.json", root);
        if (unlock) {
            unlock->SetStartFillPercentage(0.0f);
            unlock->SetTargetFillPercentage(1.0f);
            unlock->SetItemName("Dragon Hat");
            unlock->Restart();
        }
        for (int i = 0; i < 120; ++i) frame();  // warm-up: every buffer at its steady size
    }

    template <class T>
    T* instantiate(const char* path, engine::SceneObject& parent) {
        std::shared_ptr<const engine::Template> tmpl = engine::Template::load(path);
        engine::SceneObject* copy = tmpl ? world.instantiate(*tmpl, &parent.transform()) : nullptr;
        return copy ? copy->getComponent<T>() : nullptr;
    }

    void frame() {
        input.advance(kFrame);
        world.tick(kFrame);
        if (unlock && unlock->completed) unlock->Restart();
        char text[16];
        std::snprintf(text, sizeof text, "%d", amount = (amount + 7) % 100000);
        if (funds) funds->SetFundsText(text);
        list.clear();
        ui.contribute(list);
    }
};

void BM_UnlockAndFundsScreenFrame(benchmark::State& state) {
    RegisterAllTypes(engine::TypeRegistry::instance());
    engine::setContentRoot(HAT_CONTENT_DIR);
    Screens screens;
    if (!screens.unlock || !screens.funds) {
        state.SkipWithError("the shipped UI templates did not load");
        return;
    }
    bench::AllocationCount allocations;
    for (auto _ : state) {
        screens.frame();
        benchmark::DoNotOptimize(screens.list);
    }
    bench::reportFrameAllocations(state, allocations.count());
}
BENCHMARK(BM_UnlockAndFundsScreenFrame);

}  // namespace
