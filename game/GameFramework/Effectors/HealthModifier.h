#pragma once
// Heals (positive) or damages (negative) the target entity by modificationAmount through its
// LifeComponent. The revert undoes the amount actually applied: a heal clamped at the maximum
// is not taken back in full, and a dead target is not revived by a revert.

#include "GameFramework/Effectors/BaseEffectorProperty.h"
#include "GameFramework/Effectors/EffectorType.h"

namespace GameFramework::Effectors {

class HealthModifier : public BaseEffectorProperty {
public:
    EffectorType effectorType = EffectorType::PositiveEffect;
    float modificationAmount = 10.0f;  ///< health points, >= 0
    // Kept for data compatibility; each use tracks its own tween progress.
    float deltaModificationValue = 0.0f;
    bool modificationFirstOccurrence = false;

    void OnModifyProperty() override;
};

}  // namespace GameFramework::Effectors
