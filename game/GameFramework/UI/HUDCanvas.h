#pragma once
// The in-game HUD, with an optional simulation progress slider that fills by fixed steps and
// fires a hook when full.

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class UiSlider;
}

namespace GameFramework::UI {

class UIManager;

class HUDCanvas : public engine::Component {
public:
    engine::Ref<UIManager> uIManager;
    /// When the simulation slider reaches its maximum.
    engine::EventHook<> onSimulationProgressFull;
    engine::Ref<engine::SceneObject> optionsPanel;
    engine::Ref<engine::ui::UiSlider> simulationProgressSlider;
    float unitValueChange = 6.0f;  ///< slider units added per step
    bool hasExecuted = false;

    engine::SceneObject* OptionsPanel() const { return optionsPanel.get(); }

    /// Re-arms the slider and shows it.
    void SimulationProgressSlider();
    /// One step; at the maximum: reset to 0, hide, invoke onSimulationProgressFull (once).
    void IncreaseSimulationProgress();
};

}  // namespace GameFramework::UI
