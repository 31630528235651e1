#pragma once
// Switches the target's RagdollController on (negative) or off (positive).

#include "GameFramework/Effectors/BaseEffectorProperty.h"
#include "GameFramework/Effectors/EffectorType.h"

namespace GameFramework::Effectors {

class Ragdoller : public BaseEffectorProperty {
public:
    EffectorType effectorType = EffectorType::NegativeEffect;

    void OnModifyProperty() override;
};

}  // namespace GameFramework::Effectors
