/*
 * Gates a drink step by its state: starting sets Running, and only then does CompleteStep resolve
 * it.
 */
#include "Mechanics/DrinkStep.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace Mechanics {

void DrinkStep::SequenceStarted() {
    // Set before the hook, so a step may complete itself from OnStepStarted.
    state = StepState::Running;
    OnStepStarted();
}

void DrinkStep::CompleteStep(bool wasSuccessful, std::string_view call) {
    if (!RunningFor(call)) return;
    // Set before completing, so a nested call finds the step resolved and does nothing.
    state = StepState::Resolved;
    SequenceCompleted(wasSuccessful);
}

bool DrinkStep::RunningFor(std::string_view call) const {
    if (state == StepState::Running) return true;
    // Only a step never started warns; a resolved one stays silent.
    if (state == StepState::Waiting) {
        const engine::TypeInfo* type = engine::TypeRegistry::instance().typeOf(*this);
        engine::log::warning(std::string(call) + " ignored: " + (type ? type->name : std::string("DrinkStep")) +
                             " in " + sceneObject().name() + " has not started.");
    }
    return false;
}

}  // namespace Mechanics
