#pragma once
// Base of the movement strategies a MovementComponent holds (one active at a time). A mode is a
// plain data object created from its archetype entry; the component binds it to the entity's
// object with InitMovement and drives it through start, pause, resume, per-tick update and end.
//
// States: idle -> in progress and moving (StartMovement) <-> in progress and paused
// (PauseMovement / ResumeMovement, CanMove false) -> idle (EndMovement). Only "in progress and
// moving" runs OnUpdate.

#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/DataObject.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "GameFramework/EC/Core/UpdateMode.h"

namespace engine {
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace engine

namespace GameFramework::EC {

class MovementComponent;

class MovementMode : public engine::DataObject {
public:
    using CompletionHandler = std::function<void()>;

    // Designer fields.
    float movementSpeed = 1.0f;  ///< metres per second
    /// Measure the velocity from positions even for a non-kinematic rigid body.
    bool calculateVelocityEventIfRB = false;
    engine::EventHook<> onMovementStart;
    engine::EventHook<> onMovementComplete;

    bool CanMove() const { return canMove; }
    void SetCanMove(bool value) { canMove = value; }
    bool IsMovementInProgress() const { return isMovementInProgress; }
    void SetIsMovementInProgress(bool value) { isMovementInProgress = value; }
    float MovementSpeed() const { return movementSpeed; }
    void SetMovementSpeed(float metresPerSecond) { movementSpeed = metresPerSecond; }
    /// Factor on the speed, default 1; 0 stops a mode that honours it.
    float MovementSpeedModifier() const { return movementSpeedModifier; }
    void SetMovementSpeedModifier(float factor) { movementSpeedModifier = factor; }
    /// Metres per second, measured each update (see UpdateMovement).
    const glm::vec3& CurrentVelocity() const { return currentVelocity; }
    void SetCurrentVelocity(const glm::vec3& v) { currentVelocity = v; }
    UpdateMode GetUpdateMode() const { return updateMode; }

    /// Binds the mode to the entity's object and runs OnInit.
    void InitMovement(engine::SceneObject& gameObject, CompletionHandler onMoveComplete, UpdateMode mode,
                      MovementComponent* owner);
    void StartMovement(bool paused, bool warn);
    void PauseMovement(bool warn);
    void ResumeMovement(bool warn);
    void EndMovement(bool warn);
    /// OnUpdate while in progress and free to move, then the velocity measurement.
    void UpdateMovement(float dt);

    /// Turns to face `other` while in progress and (CanMove or `forceEvenIfPaused`); through the
    /// rigid body's rotation move when `useRb`. A null `other` does nothing.
    virtual void TurnTowards(const engine::Transform* other, bool verticalLook, bool forceEvenIfPaused, bool useRb);
    /// While in progress and CanMove: turns by `angleDegrees` about `axis` in the entity's frame.
    virtual void TurnBy(float angleDegrees, const glm::vec3& axis);
    virtual void OnValidate() {}
    virtual void OnInit() {}
    virtual void OnStart() {}
    virtual void OnPause() {}
    virtual void OnResume() {}
    /// `dt` in seconds (the frame time, or the physics step for UpdateMode::Fixed).
    virtual void OnUpdate(float /*dt*/) {}
    virtual void OnEnd() {}

    engine::SceneObject* GameObject() const;
    engine::Transform* GetTransform() const;
    engine::Rigidbody* Rigidbody() const;
    MovementComponent* Owner() const;

protected:
    /// Turns the entity to look along `direction` (zero does nothing): the rigid body's
    /// rotation move when `useRb` (nothing without one), else the transform's rotation.
    void LookAlong(const glm::vec3& direction, bool useRb);

    UpdateMode updateMode = UpdateMode::Normal;

private:
    bool canMove = true;
    bool isMovementInProgress = false;
    float movementSpeedModifier = 1.0f;
    glm::vec3 currentVelocity{0.0f};
    glm::vec3 previousPosition{0.0f};
    engine::Ref<engine::SceneObject> gameObject;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<MovementComponent> movementComponent;
    CompletionHandler onMoveComplete;
};

}  // namespace GameFramework::EC
