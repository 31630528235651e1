#pragma once
// The one reader of the touch screen (or mouse): owns the designer's input modes and lets each
// of them turn the frame's raw input into records, every frame, in list order.
//
// Tagged "InputManager" in a level so that input translation modes can find it. A mode's
// position in InputModes() is how they address it (counted from 1 in their connectors).
//
// Input source: the world's InputSystem state, unless SetInputState() names another one (tests
// feed a state of their own). The source must outlive the manager or be unset first.

#include <vector>

#include "engine/core/Component.h"
#include "GameFramework/InputFramework/InputModeArchetype.h"

namespace engine::input {
class InputState;
}

namespace GameFramework::InputFramework {

class InputManager : public engine::Component {
public:
    static constexpr const char* kTag = "InputManager";

    // Designer fields.
    std::vector<InputModeArchetype> inputModeArchetypes;
    /// When false no mode is updated: no records at all, not even updates without input.
    bool isActive = true;

    /// The instance of every archetype entry, in list order: always the same mode objects.
    const std::vector<InputMode*>& InputModes();
    void Activate() { isActive = true; }
    void Deactivate() { isActive = false; }
    bool IsActive() const { return isActive; }

    /// The input the modes read; null returns to the world's InputSystem.
    void SetInputState(const engine::input::InputState* state);

    void onCreate() override;
    void onFrame() override;

private:
    const engine::input::InputState* Source();

    std::vector<InputMode*> inputModes;
    const engine::input::InputState* inputState = nullptr;  // the seam; null: the InputSystem's
};

}  // namespace GameFramework::InputFramework
