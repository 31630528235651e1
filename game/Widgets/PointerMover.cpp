/*
 * Advances a needle frame by frame until a pointer press freezes it.
 */
#include "Widgets/PointerMover.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiRect.h"

void PointerMover::onFrame() {
    if (!run) return;
    const float dt = world().time().unscaledDeltaTime;
    // Moving up from 0.98, a 0.05 s frame gives 1.03, which is clamped to 1 and reverses the
    // direction.
    normalizedPos += direction ? dt : -dt;
    if (normalizedPos >= 1.0f) {
        normalizedPos = 1.0f;
        direction = false;
    } else if (normalizedPos <= 0.0f) {
        normalizedPos = 0.0f;
        direction = true;
    }
    if (engine::ui::UiRect* rect = pointerMover.get()) rect->anchoredPosition.x = normalizedPos * barWidth;
    const engine::input::InputSystem* input = world().system<engine::input::InputSystem>();
    if (input && input->state().mouseButtonPressedThisFrame()) {
        // Cleared before the hook fires, so a listener can set it again.
        run = false;
        onComplete.invoke();
    }
}
