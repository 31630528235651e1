#pragma once
// The shaking step: the player shakes `objectToShake` (how is bound by designers); whatever
// measures the shaking calls OnShakingComplete, which resolves the step.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "Mechanics/DrinkStep.h"

namespace Mechanics {

class ShakeObject : public DrinkStep {
public:
    engine::Ref<engine::SceneObject> objectToShake;

    void OnShakingComplete(bool wasSuccessful) { CompleteStep(wasSuccessful, "OnShakingComplete"); }
};

}  // namespace Mechanics
