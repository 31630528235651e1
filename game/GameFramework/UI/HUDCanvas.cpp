/*
 * Steps a progress slider until it is full, then empties and hides it and ignores further steps
 * until it is re-armed.
 */
#include "GameFramework/UI/HUDCanvas.h"

#include "engine/ui/UiSlider.h"

namespace GameFramework::UI {

void HUDCanvas::SimulationProgressSlider() {
    hasExecuted = false;
    if (auto* slider = simulationProgressSlider.get()) slider->sceneObject().setActive(true);
}

void HUDCanvas::IncreaseSimulationProgress() {
    if (hasExecuted) return;
    engine::ui::UiSlider* slider = simulationProgressSlider.get();
    if (!slider) return;
    slider->setValue(slider->value + unitValueChange);
    if (slider->value >= slider->maxValue) {
        // Set before the hook runs, so a listener may call SimulationProgressSlider to re-arm
        // without being overwritten afterwards.
        hasExecuted = true;
        slider->setValue(0.0f);
        slider->sceneObject().setActive(false);
        onSimulationProgressFull.invoke();
    }
}

}  // namespace GameFramework::UI
