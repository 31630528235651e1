#pragma once
// Makes the target's LifeComponent immune to damage (positive) or vulnerable (negative).

#include "GameFramework/Effectors/BaseEffectorProperty.h"
#include "GameFramework/Effectors/EffectorType.h"

namespace GameFramework::Effectors {

class InvincibilityAffector : public BaseEffectorProperty {
public:
    EffectorType effectorType = EffectorType::PositiveEffect;

    void OnModifyProperty() override;
};

}  // namespace GameFramework::Effectors
