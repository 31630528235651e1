#include "GameFramework/InputFramework/InputManager.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace GameFramework::InputFramework {

const std::vector<InputMode*>& InputManager::InputModes() {
    // Rebuilt on every read, as the entries are the truth; the capacity is kept, so reading in
    // the frame loop allocates nothing.
    inputModes.clear();
    inputModes.reserve(inputModeArchetypes.size());
    for (const auto& entry : inputModeArchetypes) inputModes.push_back(entry.Instance());
    return inputModes;
}

void InputManager::SetInputState(const engine::input::InputState* state) { inputState = state; }

const engine::input::InputState* InputManager::Source() {
    if (inputState) return inputState;
    return &world().getOrAddSystem<engine::input::InputSystem>().state();
}

void InputManager::onCreate() {
    const engine::input::InputState* source = Source();
    for (InputMode* mode : InputModes()) {
        if (!mode) continue;  // an entry whose data failed to load
        mode->BindInput(source);
        mode->Init();
    }
}

void InputManager::onFrame() {
    if (!isActive) return;
    const engine::input::InputState* source = Source();
    const float dt = world().time().deltaTime;
    // By index: a record handler may read InputModes(), which refills this list in place.
    for (size_t i = 0; i < inputModes.size(); ++i) {
        InputMode* mode = inputModes[i];
        if (!mode) continue;
        mode->BindInput(source);
        mode->Update(dt);
    }
}

}  // namespace GameFramework::InputFramework
