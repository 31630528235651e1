/*
 * Maps one coordinate of a target to a slider value after each frame's movement and latches
 * completion. The latch is read in onFrame, so the game ends on a later frame than the one whose
 * movement reached the finish.
 */
#include "GameFramework/UI/LevelProgressSlider.h"

#include "GameFramework/GameManager.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSlider.h"

namespace GameFramework::UI {

void LevelProgressSlider::onCreate() { levelProgressSlider = getComponent<engine::ui::UiSlider>(); }

void LevelProgressSlider::onStart() {
    if (auto* slider = levelProgressSlider.get()) slider->setValue(0.0f);
}

void LevelProgressSlider::onFrame() {
    // Nothing here clears the flag, so the call repeats every frame while this component runs.
    if (isLevelComplete) GameManager::EndGame(true);
}

void LevelProgressSlider::onAfterFrame() {
    engine::SceneObject* target = targetObject.get();
    if (!target) return;
    const glm::vec3 p = target->transform().position();
    float value = 0.0f;
    switch (valueToProgress) {
        case TrackableValues::XPosition: value = p.x; break;
        case TrackableValues::YPosition: value = p.y; break;
        case TrackableValues::ZPosition: value = p.z; break;
        // An unlisted value returns before the slider and the completion test, so neither changes,
        // and the error is logged each frame.
        default:
            engine::log::error(
                "A value seems to be assigned that has no legitimate tracking. Please change the tracker or add new "
                "functionality");
            return;
    }
    // From 10 to 50, a value of 20 gives 10 / 40 = 0.25. The result is not clamped here.
    const float span = endTrackedValue - startTrackedValue;
    // An empty span has no inside: the bar is empty before the finish and full at it.
    const float progress = span != 0.0f ? (value - startTrackedValue) / span : (value >= endTrackedValue ? 1.0f : 0.0f);
    if (auto* slider = levelProgressSlider.get()) slider->setValue(progress);
    // Tests the raw coordinate, so completion works without a slider.
    CheckForLevelComplete(value);
}

void LevelProgressSlider::CheckForLevelComplete(float value) {
    if (value >= endTrackedValue) isLevelComplete = true;
}

}  // namespace GameFramework::UI
