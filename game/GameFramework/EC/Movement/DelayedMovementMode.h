#pragma once
// Trails another scene object with a lag: the entity keeps the offset it had from the followed
// object at the start and catches up faster the farther behind it is (standing still within
// 0.05 m, up to 5 × movementSpeed from 5 m behind). Its rotation follows the followed object's
// turns at up to rotationSpeed.
//
// In UpdateMode::Normal / Late the offset is fixed in the world; in UpdateMode::Fixed it turns
// with the followed object (an auxiliary child "LC" of the followed object marks the goal) and
// the rigid body is moved. The auxiliary object is removed when the movement ends.

#include "engine/core/Ref.h"
#include "GameFramework/EC/Movement/MovementMode.h"

namespace engine {
class SceneObject;
}

namespace GameFramework::EC {

class DelayedMovementMode : public MovementMode {
public:
    // Designer fields.
    engine::Ref<engine::SceneObject> goToFollow;
    float rotationSpeed = 50.0f;  ///< degrees per second

    engine::SceneObject* GoToFollow() const { return goToFollow.get(); }
    void SetGoToFollow(engine::SceneObject* object) { goToFollow = object; }
    /// The auxiliary object riding with the followed one, or null.
    engine::SceneObject* LocationCalculator() const { return locationCalculator.get(); }

    /// Catch-up speed (m/s) `distance` metres from the goal.
    static float CatchUpSpeed(float distance, float movementSpeed);

    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnEnd() override;

private:
    void RemoveLocationCalculator();

    glm::vec3 startingOffset{0.0f};
    glm::quat startingRotationOffset{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat startingParentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<engine::SceneObject> locationCalculator;
    bool started = false;  // a followed object was there at the start
};

}  // namespace GameFramework::EC
