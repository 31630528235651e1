/*
 * Polls the input state each frame and tracks which pointer, if any, holds the button. Release is
 * handled before press, so a hold can end and a new one begin in the same frame.
 */
#include "Widgets/HoldButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiRect.h"

using engine::input::TouchPhase;

void HoldButton::onFrame() {
    const auto* input = world().system<engine::input::InputSystem>();
    const auto* rect = sceneObject().getComponent<engine::ui::UiRect>();
    if (!input || !rect) return;
    const engine::input::InputState& in = input->state();

    // Finger ids are the non-negative values; the mouse and nobody markers are negative.
    if (heldBy >= 0) {
        const engine::input::Touch* touch = in.findTouch(heldBy);
        if (!touch || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) Release();
    } else if (heldBy == kMouse && (!in.mouseButtonHeld() || in.mouseButtonReleasedThisFrame())) {
        Release();
    }
    if (heldBy != kNobody) return;

    for (const engine::input::Touch& touch : in.touches()) {
        // Only a touch in its Began frame counts, so a finger that landed during another hold does
        // not take over later.
        if (touch.phase == TouchPhase::Began && rect->screenRect().contains(touch.position)) {
            Press(touch.fingerId);
            return;
        }
    }
    if (in.touchCount() == 0 && in.mouseButtonPressedThisFrame() && rect->screenRect().contains(in.mousePosition()))
        Press(kMouse);
}

void HoldButton::onDisable() {
    if (heldBy != kNobody) Release();
}

void HoldButton::Press(int by) {
    heldBy = by;
    onPress.invoke();
}

void HoldButton::Release() {
    // Cleared before the hook runs, so listeners already see IsHeld() as false.
    heldBy = kNobody;
    onRelease.invoke();
}
