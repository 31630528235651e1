/*
 * Polls the input state once per frame and turns key presses into GameManager calls; without an
 * input system it does nothing.
 */
#include "GameFramework/UI/DebugGameKeys.h"

#include "GameFramework/GameManager.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace GameFramework::UI {

void DebugGameKeys::onFrame() {
    const auto* input = world().system<engine::input::InputSystem>();
    if (!input) return;
    const engine::input::InputState& state = input->state();
    using engine::input::Key;
    // The tests are independent: W and L pressed in the same frame call EndGame twice, the won
    // call first.
    if (state.keyPressedThisFrame(Key::W)) GameManager::EndGame(true);
    if (state.keyPressedThisFrame(Key::L)) GameManager::EndGame(false);
    if (state.keyPressedThisFrame(Key::P)) {
        if (GameManager::IsGamePaused())
            GameManager::ResumeGame();
        else
            GameManager::PauseGame();
    }
}

}  // namespace GameFramework::UI
