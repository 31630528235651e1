/*
 * Turns the shaker's x position into strokes and completes the shaking step at the required count.
 * peak follows the farthest point of the current leg, and a stroke counts as soon as the way back
 * from it reaches minStroke.
 */
#include "Mechanics/ShakeCounter.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Mechanics {

void ShakeCounter::onFrame() {
    ShakeObject* step = shake.get();
    engine::SceneObject* shaker = step ? step->objectToShake.get() : nullptr;
    if (!shaker || !step->IsStepRunning()) return;
    const float x = shaker->transform().position().x;
    if (!tracking) {
        tracking = true;
        peak = x;
        return;
    }
    const float travel = x - peak;
    if (direction == 0) {
        if (std::abs(travel) < minStroke) return;
        direction = travel > 0.0f ? 1 : -1;
        peak = x;
        CountStroke(*step);
        return;
    }
    if (travel * static_cast<float>(direction) > 0.0f) {
        peak = x;  // further along the same leg
    } else if (-travel * static_cast<float>(direction) >= minStroke) {
        // With minStroke 0.3 and a peak of 0.5 going up, x at 0.4 changes nothing, while 0.1 turns
        // the leg and counts.
        direction = -direction;
        peak = x;
        CountStroke(*step);
    }
}

void ShakeCounter::CountStroke(ShakeObject& step) {
    ++strokes;
    onStroke.invoke();
    // Equality lets only the stroke that hits the number complete the step, not those after it.
    if (strokes == strokesRequired) step.OnShakingComplete(true);
}

}  // namespace Mechanics
