#pragma once
// A headless world with the input and UI systems, a screen, and helpers that build widgets and
// play scripted input frame by frame (advance, then tick, as an application does).

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <string>
#include <string_view>
#include <vector>

namespace uitest {

inline constexpr float kFrame = 1.0f / 60.0f;

struct UiTestWorld {
    engine::World world;
    engine::input::InputSystem& input = world.getOrAddSystem<engine::input::InputSystem>();
    engine::ui::UiSystem& ui = engine::ui::UiSystem::of(world);

    explicit UiTestWorld(glm::ivec2 screen = {1080, 1920}) {
        input.state().setScreenSize(screen);
        ui.setDebugGuiEnabled(false);
    }

    /// One frame; `typed` is typed between the input step and the tick.
    void frame(std::string_view typed = {}) {
        input.advance(kFrame);
        if (!typed.empty()) input.typeText(typed);
        world.tick(kFrame);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    /// Plays `script` until it has finished, plus two frames for the last release to settle.
    void play(engine::input::ScriptedInput script) {
        input.setScript(std::move(script));
        for (int i = 0; i < 1000 && !input.script().finished(); ++i) frame();
        frames(2);
    }

    /// A canvas whose units are pixels on a 1080 x 1920 screen (the reference resolution).
    engine::SceneObject& canvas(std::string name, int sortOrder = 0) {
        engine::SceneObject& o = world.createObject(std::move(name));
        o.addComponent<engine::ui::Canvas>()->sortOrder = sortOrder;
        return o;
    }
    /// A child pinned at its centre to the parent's centre, offset by `centre` from it.
    engine::SceneObject& widget(engine::SceneObject& parent, std::string name, glm::vec2 centre, glm::vec2 size) {
        engine::SceneObject& o = world.createObject(std::move(name), &parent.transform());
        o.addComponent<engine::ui::UiRect>()->placeAt({0.5f, 0.5f}, centre, size);
        return o;
    }
    /// Screen pixel of a point given relative to the screen centre.
    glm::vec2 fromCentre(glm::vec2 offset) const { return glm::vec2(input.state().screenSize()) * 0.5f + offset; }
};

/// Records every pointer event it receives, in order.
struct PointerRecorder : engine::Component, engine::ui::PointerHandler {
    std::vector<std::string> events;
    engine::ui::PointerEvent last;

    void record(const char* name, engine::ui::PointerEvent& e) {
        events.emplace_back(name);
        last = e;
    }
    void onPointerDown(engine::ui::PointerEvent& e) override { record("down", e); }
    void onPointerUp(engine::ui::PointerEvent& e) override { record("up", e); }
    void onPointerClick(engine::ui::PointerEvent& e) override { record("click", e); }
    void onDragBegin(engine::ui::PointerEvent& e) override { record("dragBegin", e); }
    void onDrag(engine::ui::PointerEvent& e) override { record("drag", e); }
    void onDragEnd(engine::ui::PointerEvent& e) override { record("dragEnd", e); }
};

}  // namespace uitest
