#pragma once
// Moves the entity along a direction: written from outside (customDirection, e.g. by input), the
// direction to a target transform, or the target's (by default the entity's own) facing. Optional
// acceleration, obstacle avoidance, facing along the movement and an anchor to stay near.
//
// Without a rigid body the transform is moved (acceleration applies); with one, the body is
// moved by movePosition or pushed by a force (acceleration does not apply on that path).

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/ForceMode.h"
#include "GameFramework/EC/Movement/MovementMode.h"

namespace engine {
class SceneObject;
}

namespace GameFramework::EC {

class DirectionalMovementMode : public MovementMode {
public:
    /// Turn rate of avoidance per obstacle ahead, degrees per second.
    static constexpr float kAvoidanceTurnRate = 150.0f;

    // Designer fields.
    bool invertDirection = false;
    bool customDirection = false;
    glm::vec3 directionVector{0.0f};
    bool lookInMovementDirection = false;
    bool ignoreYInLook = false;
    /// Anchor the entity must stay within constraintMaxDistance metres of (none when unset).
    engine::Ref<engine::SceneObject> constraintTarget;
    float constraintMaxDistance = 0.0f;  ///< metres; 0 = no anchor
    bool snapToMaxDistance = false;      ///< hold the entity on the anchor distance
    bool snapOnlyIfFurther = false;      ///< snap only while farther than that from the direction target
    bool useCustomDirectionTarget = false;
    std::string directionTargetTransformName;
    bool avoidance = false;
    std::vector<engine::Ref<engine::SceneObject>> avoidanceGOs;
    float avoidanceDistance = 5.5f;  ///< metres; obstacles farther away are ignored
    engine::Ref<engine::SceneObject> directionTargetTransform;
    bool useForce = false;
    bool useAcceleration = false;
    float acceleration = 0.0f;  ///< metres per second², >= 0
    float maxSpeed = 0.0f;      ///< metres per second, ceiling of the ramped speed
    bool useRigidbody = false;
    engine::physics::ForceMode forceMode = engine::physics::ForceMode::Force;
    float forceMagnitude = 1.0f;  ///< in the unit of forceMode
    bool resetOnReInit = true;

    bool CustomDirection() const { return customDirection; }
    void SetCustomDirection(bool value) { customDirection = value; }
    const glm::vec3& DirectionVector() const { return directionVector; }
    void SetDirectionVector(const glm::vec3& v) { directionVector = v; }
    bool LookInMovementDirection() const { return lookInMovementDirection; }
    void SetLookInMovementDirection(bool value) { lookInMovementDirection = value; }
    bool Avoidance() const { return avoidance; }
    void SetAvoidance(bool value) { avoidance = value; }
    engine::SceneObject* DirectionTargetTransform() const { return directionTargetTransform.get(); }
    void SetDirectionTargetTransform(engine::SceneObject* target) { directionTargetTransform = target; }
    float Acceleration() const { return acceleration; }
    void SetAcceleration(float metresPerSecondSquared) { acceleration = metresPerSecondSquared; }
    float MaxSpeed() const { return maxSpeed; }
    void SetMaxSpeed(float metresPerSecond) { maxSpeed = metresPerSecond; }
    float CurrentSpeed() const { return currentSpeed; }
    /// Applied to the direction before use; default identity.
    const glm::quat& DVRotator() const { return dvRotator; }
    void SetDVRotator(const glm::quat& q) { dvRotator = q; }
    /// False after a configuration error: the mode never moves.
    bool CanUpdate() const { return canUpdate; }

    void SetCustomDirectionTarget(engine::SceneObject* targetTransform);
    void ResetCustomDirectionTarget();
    void AddAvoidanceTarget(engine::SceneObject* target);
    void RemoveAvoidanceTarget(engine::SceneObject* target);
    void RemoveConstraint();

    void TurnBy(float angleDegrees, const glm::vec3& axis) override;
    void OnInit() override;
    void OnUpdate(float dt) override;

    /// `originalDir` turned away from obstacles ahead (see the avoidance fields).
    glm::vec3 GetAvoidanceDir(const glm::vec3& originalDir, float dt);

private:
    glm::quat HandleAvoid(const engine::SceneObject& obstacle, const glm::vec3& originalDir, float dt) const;
    glm::vec3 Constrain(const glm::vec3& position) const;

    float currentSpeed = 0.0f;  // metres per second
    glm::quat dvRotator{1.0f, 0.0f, 0.0f, 0.0f};
    bool canUpdate = true;
    bool runOnce = false;
    glm::quat accumulatedAvoidance{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace GameFramework::EC
