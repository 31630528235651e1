#pragma once
// A headless world with the input system, a 1080 x 1920 screen, an input manager built from
// designer data, and a recorder that writes every record of a mode as a short word, so a test
// can compare whole sequences ("TapStart", "TapHold", "TapEnd", "TapIdle", "DragStart", "Drag",
// "DragIdle", "DragEnd", "SwipeStart", "Swipe", "SwipeIdle", "SwipeEnd").

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "GameFramework/InputFramework/Dragging.h"
#include "GameFramework/InputFramework/InputEventData.h"
#include "GameFramework/InputFramework/InputManager.h"
#include "GameFramework/InputFramework/Swiping.h"
#include "GameFramework/InputFramework/Tapping.h"
#include "GameTypes.h"

namespace inputtest {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr glm::ivec2 kScreen{1080, 1920};

/// One record as the subscriber saw it.
struct Seen {
    std::string word;
    bool input = false;
    glm::vec2 screen{0.0f};
    glm::vec2 direction{0.0f};
    glm::vec2 frameDelta{0.0f};
    float magnitude = 0.0f;
    glm::vec2 difference{0.0f};
    GameFramework::InputFramework::SwipeDirection swipe = GameFramework::InputFramework::SwipeDirection::None;
    bool wasTap = false;
    int touchesDown = 0;  // touches present when the record arrived
    engine::SceneObject* hit = nullptr;
};

inline std::string wordFor(const GameFramework::InputFramework::InputEventData& r) {
    using namespace GameFramework::InputFramework;
    const char* mode = r.ModeType() == InputModeType::Tapping    ? "Tap"
                       : r.ModeType() == InputModeType::Dragging ? "Drag"
                       : r.ModeType() == InputModeType::Swiping  ? "Swipe"
                                                                 : "Other";
    std::string w = mode;
    switch (r.LifecycleState()) {
    case InputLifecycleState::Start: return w + "Start";
    case InputLifecycleState::End: return w + "End";
    case InputLifecycleState::Update:
        if (!r.IsInputTakingPlace()) return w + "Idle";
        return r.ModeType() == InputModeType::Tapping ? w + "Hold" : w;
    case InputLifecycleState::None: break;
    }
    return w + "?";
}

/// Records what one input mode's start, update and end hooks deliver.
struct Recorder {
    std::vector<Seen> seen;
    const engine::input::InputState* state = nullptr;

    void attach(GameFramework::InputFramework::InputMode& mode, const engine::input::InputState& input) {
        state = &input;
        auto record = [this](GameFramework::InputFramework::InputEventData* r) { add(*r); };
        mode.onInputStart.addListener(record);
        mode.onInputUpdate.addListener(record);
        mode.onInputEnd.addListener(record);
    }
    void add(const GameFramework::InputFramework::InputEventData& r) {
        using namespace GameFramework::InputFramework;
        Seen s;
        s.word = wordFor(r);
        s.input = r.IsInputTakingPlace();
        s.screen = r.ScreenPosition();
        s.hit = r.InputHitGameObject();
        s.touchesDown = state ? state->touchCount() : 0;
        if (const auto* d = r.As<DraggingUpdateData>()) {
            s.direction = d->Direction();
            s.frameDelta = d->FrameDelta();
            s.magnitude = d->Magnitude();
        }
        if (const auto* u = r.As<SwipingUpdateData>()) {
            s.difference = u->Difference();
            s.swipe = u->PotentialSwipeDirection();
        }
        if (const auto* e = r.As<SwipingEndData>()) {
            s.swipe = e->GetSwipeDirection();
            s.wasTap = e->WasTap();
        }
        seen.push_back(s);
    }
    /// The words in order, without the idle updates.
    std::vector<std::string> words() const {
        std::vector<std::string> out;
        for (const Seen& s : seen)
            if (s.word.find("Idle") == std::string::npos) out.push_back(s.word);
        return out;
    }
    std::vector<Seen> withWord(const std::string& word) const {
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.word == word) out.push_back(s);
        return out;
    }
    int count(const std::string& word) const { return static_cast<int>(withWord(word).size()); }
};

struct InputWorld {
    engine::World world;
    engine::input::InputSystem& input = world.getOrAddSystem<engine::input::InputSystem>();

    explicit InputWorld(glm::ivec2 screen = kScreen) {
        RegisterAllTypes(engine::TypeRegistry::instance());
        input.state().setScreenSize(screen);
    }

    void frame() {
        input.advance(kFrame);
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

    /// Builds an object from designer data (an object entry); null when the data is broken.
    engine::SceneObject* build(const std::string& json) {
        auto tmpl = engine::Template::fromText(json, "test.json");
        return tmpl ? world.instantiate(*tmpl) : nullptr;
    }
    /// An input manager tagged "InputManager" with the given archetype entries (a JSON array).
    GameFramework::InputFramework::InputManager* manager(const std::string& modes) {
        engine::SceneObject* o = build(R"({"name": "Input", "tag": "InputManager", "components": [
            {"type": "InputManager", "inputModeArchetypes": )" + modes + "}]}");
        return o ? o->getComponent<GameFramework::InputFramework::InputManager>() : nullptr;
    }
};

}  // namespace inputtest
