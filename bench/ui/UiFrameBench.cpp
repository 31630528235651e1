// Frame cost of a match HUD through the UI system: one canvas of 40 widgets (a background,
// health and cooldown bars, icons, labels and counters, ten buttons, a volume slider with fill
// and handle) on a 1080 x 1920 phone screen, with a finger dragging the slider back and forth
// all the time. A frame is the application's order: input advance, world tick (layout, pointer
// events, the slider's drag), then the UI's draw items into a reused RenderList. The debug pass
// is off, as in a release build. A steady frame must not allocate.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/RenderList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

namespace {

using namespace engine;
using namespace engine::ui;

constexpr float kFrame = 1.0f / 60.0f;
constexpr glm::ivec2 kScreen{1080, 1920};
constexpr int kBars = 8;      // health and cooldown bars, animated every frame
constexpr int kIcons = 6;
constexpr int kLabels = 12;   // texts; the first is the match clock, rewritten every frame
constexpr int kButtons = 10;  // image + button each
// 1 background + bars + icons + labels + buttons + slider bar, fill and handle
constexpr int kWidgets = 1 + kBars + kIcons + kLabels + kButtons + 3;
static_assert(kWidgets == 40);

// The slider spans x 140 .. 940 at this height (canvas units are pixels on this screen).
constexpr float kSliderY = 300.0f;
constexpr float kSliderLeft = 140.0f;
constexpr float kSliderRight = 940.0f;

/// What a HUD script does each frame: bars follow health and cooldowns, the clock counts.
class HudAnimator final : public Component {
public:
    std::vector<UiImage*> bars;
    UiText* clock = nullptr;
    float elapsed = 0.0f;  // seconds

    void onFrame() override {
        elapsed += world().time().deltaTime;
        for (size_t i = 0; i < bars.size(); ++i) {
            const float phase = elapsed * 0.5f + 0.3f * static_cast<float>(i);
            bars[i]->setFillAmount(phase - static_cast<float>(static_cast<int>(phase)));
        }
        // Short enough for the string's own buffer, whose capacity is kept: no allocation.
        char buffer[16];
        const int seconds = static_cast<int>(elapsed);
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", (seconds / 60) % 100, seconds % 60);
        clock->text.assign(buffer);
    }
};

struct Hud {
    World world;
    input::InputSystem& input = world.getOrAddSystem<input::InputSystem>();
    UiSystem& ui = UiSystem::of(world);
    render::RenderList list;
    UiSlider* slider = nullptr;
    int clicks = 0;
    int valueChanges = 0;

    Hud() {
        input.state().setScreenSize(kScreen);
        ui.setDebugGuiEnabled(false);

        SceneObject& root = world.createObject("Hud");
        root.addComponent<Canvas>();
        HudAnimator* animator = root.addComponent<HudAnimator>();

        SceneObject& background = child(root, "Background");
        background.getComponent<UiRect>()->stretch({20.0f, 20.0f});
        background.addComponent<UiImage>()->color = {0.0f, 0.0f, 0.0f, 0.2f};

        for (int i = 0; i < kBars; ++i) {
            SceneObject& bar = widget(root, "Bar", {-300.0f + 200.0f * static_cast<float>(i % 4), 800.0f - 60.0f * static_cast<float>(i / 4)},
                                      {180.0f, 30.0f});
            UiImage* image = bar.addComponent<UiImage>();
            image->fillMethod = i < 4 ? UiFillMethod::Horizontal : UiFillMethod::Radial;
            image->cornerRadius = 6.0f;
            image->raycastTarget = false;
            animator->bars.push_back(image);
        }
        for (int i = 0; i < kIcons; ++i) {
            SceneObject& icon = widget(root, "Icon", {-400.0f + 160.0f * static_cast<float>(i), 600.0f}, {96.0f, 96.0f});
            icon.addComponent<UiImage>()->color = {0.9f, 0.8f, 0.2f, 1.0f};
        }
        for (int i = 0; i < kLabels; ++i) {
            SceneObject& label = widget(root, "Label", {-360.0f + 240.0f * static_cast<float>(i % 4), 450.0f - 70.0f * static_cast<float>(i / 4)},
                                        {220.0f, 60.0f});
            UiText* text = label.addComponent<UiText>();
            text->text = i == 0 ? "00:00" : "Fighter " + std::to_string(i);
            text->fontSize = 40.0f;
            text->alignment = static_cast<UiTextAlignment>(i % 9);
            text->raycastTarget = false;
            if (i == 0) animator->clock = text;
        }
        for (int i = 0; i < kButtons; ++i) {
            SceneObject& button = widget(root, "Button", {-420.0f + 210.0f * static_cast<float>(i % 5), -500.0f - 180.0f * static_cast<float>(i / 5)},
                                         {180.0f, 150.0f});
            button.addComponent<UiImage>()->cornerRadius = 20.0f;
            button.addComponent<UiButton>()->addClickListener([this] { ++clicks; });
        }

        // The slider, centred on the bottom of the screen: pixel x 140 .. 940 at y 300.
        SceneObject& bar = world.createObject("Volume", &root.transform());
        bar.addComponent<UiRect>()->placeAt({0.5f, 0.0f}, {0.0f, kSliderY}, {kSliderRight - kSliderLeft, 60.0f});
        bar.addComponent<UiImage>()->color = {0.3f, 0.3f, 0.3f, 1.0f};
        slider = bar.addComponent<UiSlider>();
        SceneObject& fill = world.createObject("Fill", &bar.transform());
        UiRect* fillRect = fill.addComponent<UiRect>();
        fillRect->sizeDelta = glm::vec2(0.0f);
        UiImage* fillImage = fill.addComponent<UiImage>();
        fillImage->color = {0.2f, 0.8f, 0.3f, 1.0f};
        fillImage->raycastTarget = false;
        SceneObject& handle = world.createObject("Handle", &bar.transform());
        UiRect* handleRect = handle.addComponent<UiRect>();
        handleRect->sizeDelta = {40.0f, 20.0f};
        handle.addComponent<UiImage>()->raycastTarget = false;
        slider->fillRect = fillRect;
        slider->handleRect = handleRect;
        slider->onValueChanged.addListener([this](float) { ++valueChanges; });

        // Left to right over one second, then back, and again (the script is rewound when done).
        input::ScriptedInput script;
        script.drag({kSliderLeft + 20.0f, kSliderY}, {kSliderRight - 20.0f, kSliderY}, 0.0, 1.0, 60);
        script.drag({kSliderRight - 20.0f, kSliderY}, {kSliderLeft + 20.0f, kSliderY}, 1.1, 1.0, 60);
        input.setScript(std::move(script));
    }

    SceneObject& child(SceneObject& parent, const char* name) {
        SceneObject& o = world.createObject(name, &parent.transform());
        o.addComponent<UiRect>();
        return o;
    }
    SceneObject& widget(SceneObject& parent, const char* name, glm::vec2 centre, glm::vec2 size) {
        SceneObject& o = child(parent, name);
        o.getComponent<UiRect>()->placeAt({0.5f, 0.5f}, centre, size);
        return o;
    }

    void frame() {
        if (input.script().finished()) input.script().rewind();
        input.advance(kFrame);
        world.tick(kFrame);
        list.clear();
        ui.contribute(list);
    }
};

void BM_HudFrameWithSliderDrag(benchmark::State& state) {
    Hud hud;
    for (int i = 0; i < 300; ++i) hud.frame();  // two full rounds of the script: every path seen once

    const int changesBefore = hud.valueChanges;
    const bench::AllocationCount allocations;
    for (auto _ : state) {
        hud.frame();
        benchmark::DoNotOptimize(hud.list.uiQuads().data());
    }
    const long long steadyAllocations = allocations.count();

    state.counters["widgets"] = kWidgets;
    state.counters["quads"] = static_cast<double>(hud.list.uiQuads().size());
    state.counters["texts"] = static_cast<double>(hud.list.texts().size());
    if (hud.valueChanges == changesBefore) state.SkipWithError("the drag never moved the slider");
    bench::reportFrameAllocations(state, steadyAllocations);
}
BENCHMARK(BM_HudFrameWithSliderDrag)->Unit(benchmark::kMicrosecond);

}  // namespace
