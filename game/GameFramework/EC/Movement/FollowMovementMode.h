#pragma once
// Walks the entity straight towards a target transform, or a fixed point when there is none,
// at movementSpeed × MovementSpeedModifier; on arrival (within movementStopDistance) it may
// snap onto the point and end the movement. In UpdateMode::Fixed it moves the rigid body.

#include <optional>

#include "engine/core/Ref.h"
#include "GameFramework/EC/Movement/MovementMode.h"

namespace engine {
class SceneObject;
}

namespace GameFramework::EC {

class FollowMovementMode : public MovementMode {
public:
    // Designer fields.
    engine::Ref<engine::SceneObject> target;
    float movementStopDistance = 0.1f;  ///< metres, arrival distance
    bool snapToTarget = true;
    bool endMoveOnCompletion = true;
    bool lookInMovementDirection = true;

    void SetTarget(engine::SceneObject* newTarget) { target = newTarget; }
    engine::SceneObject* Target() const { return target.get(); }
    /// A fixed point (world metres) to go to when there is no target.
    void SetTargetLoc(std::optional<glm::vec3> point) { targetLoc = point; }
    const std::optional<glm::vec3>& TargetLoc() const { return targetLoc; }
    float MovementStopDistance() const { return movementStopDistance; }
    void SetMovementStopDistance(float metres) { movementStopDistance = metres; }

    void OnStart() override;
    void OnUpdate(float dt) override;

private:
    void Arrive();

    std::optional<glm::vec3> targetLoc;
    glm::vec3 previousPosition{0.0f};
};

}  // namespace GameFramework::EC
