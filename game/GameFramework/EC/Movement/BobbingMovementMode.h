#pragma once
// Bobs the entity along one local axis between its starting coordinate ± bobAmount and spins it
// about another. A tick may overshoot a bound by up to one tick's movement; the next tick clamps
// onto the bound and turns back.

#include "GameFramework/EC/Core/Axis.h"
#include "GameFramework/EC/Movement/MovementMode.h"

namespace GameFramework::EC {

class BobbingMovementMode : public MovementMode {
public:
    // Designer fields.
    Axis bobEffectAxis = Axis::Y;
    float bobAmount = 0.2f;        ///< metres, half-height of the bob
    float bobSpeed = 0.6f;         ///< metres per second
    Axis rotationEffectAxis = Axis::Y;
    float rotationSpeed = 10.0f;   ///< degrees per second
    bool bobDirection = true;      ///< true while moving towards the upper bound

    /// Factor on the spin speed, default 1.
    float RotationSpeedModifier() const { return rotationSpeedModifier; }
    void SetRotationSpeedModifier(float factor) { rotationSpeedModifier = factor; }
    /// The local position at initialisation, metres.
    const glm::vec3& InitialPosition() const { return initPos; }

    void OnInit() override;
    void OnUpdate(float dt) override;

private:
    glm::vec3 initPos{0.0f};
    float rotationSpeedModifier = 1.0f;
};

}  // namespace GameFramework::EC
