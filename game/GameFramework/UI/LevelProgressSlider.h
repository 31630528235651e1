#pragma once
// A level progress bar: tracks one world coordinate of an object between a start and an end
// value, and ends the level (GameManager::EndGame(true)) once the end is reached.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class UiSlider;
}

namespace GameFramework::UI {

enum class TrackableValues : int32_t { XPosition = 0, YPosition = 1, ZPosition = 2 };

class LevelProgressSlider : public engine::Component {
public:
    engine::Ref<engine::SceneObject> targetObject;
    TrackableValues valueToProgress = TrackableValues::ZPosition;
    float startTrackedValue = 0.0f;  ///< world metres: the slider's 0
    float endTrackedValue = 1.0f;    ///< world metres: the slider's 1, and the finish
    engine::Ref<engine::ui::UiSlider> levelProgressSlider;  ///< the slider on this object
    bool isLevelComplete = false;

    void onCreate() override;
    void onStart() override;
    /// While complete: EndGame(true) (which acts once).
    void onFrame() override;
    /// Reads the tracked value after the frame's movement and updates the slider.
    void onAfterFrame() override;
    /// The completion test for a value handed in (world metres).
    void CheckForLevelComplete(float value);
};

}  // namespace GameFramework::UI
