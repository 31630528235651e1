#pragma once
// Takes the entity's world position and rotation every tick from code (a desired transform
// method that must be set before the movement starts).

#include "GameFramework/EC/Movement/DesiredTransformMethod.h"
#include "GameFramework/EC/Movement/MovementMode.h"

namespace GameFramework::EC {

class CustomMovementMode : public MovementMode {
public:
    void SetDesiredTransformMethod(DesiredTransformMethod dtm) { desiredTransformMethod = std::move(dtm); }
    const DesiredTransformMethod& GetDesiredTransformMethod() const { return desiredTransformMethod; }

    void OnStart() override;
    void OnUpdate(float dt) override;

private:
    DesiredTransformMethod desiredTransformMethod;
    bool warnedMissingMethod = false;
};

}  // namespace GameFramework::EC
