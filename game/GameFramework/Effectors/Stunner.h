#pragma once
// Drives the speed modifier of the target's MovementComponent to 0; set at once it also pauses
// the movement, which the revert resumes.

#include "GameFramework/Effectors/BaseEffectorProperty.h"

namespace GameFramework::Effectors {

class Stunner : public BaseEffectorProperty {
public:
    void OnModifyProperty() override;
};

}  // namespace GameFramework::Effectors
