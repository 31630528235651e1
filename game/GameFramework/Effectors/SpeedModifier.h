#pragma once
// Changes the active movement mode's speed of the target's MovementComponent.

#include "GameFramework/Effectors/BaseEffectorProperty.h"
#include "GameFramework/Effectors/EffectorType.h"

namespace GameFramework::Effectors {

class SpeedModifier : public BaseEffectorProperty {
public:
    EffectorType effectorType = EffectorType::PositiveEffect;
    bool isAdder = true;
    float addingFactor = 100.0f;     ///< m/s added to (positive) or taken from the speed
    float multiplyingFactor = 1.5f;  ///< multiplies (positive) or divides the speed; not 0
    // Kept for data compatibility; each use tracks its own tween progress.
    float deltaModificationValue = 0.0f;
    bool modificationFirstOccurrence = false;

    void OnModifyProperty() override;
};

}  // namespace GameFramework::Effectors
