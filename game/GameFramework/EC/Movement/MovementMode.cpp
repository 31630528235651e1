/*
 * Keeps the state, object references and velocity measurement that movement modes share, and calls
 * the virtual hooks that give a mode its behaviour. InitMovement comes first, because it fills the
 * references and the completion handler the other methods use. Start, pause, resume and end then
 * act on two flags, isMovementInProgress and canMove, which also gate OnUpdate and the turning
 * methods.
 */
#include "GameFramework/EC/Movement/MovementMode.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/EC/Movement/MovementMath.h"

namespace GameFramework::EC {

engine::SceneObject* MovementMode::GameObject() const { return gameObject.get(); }
engine::Transform* MovementMode::GetTransform() const {
    engine::SceneObject* go = gameObject.get();
    return go ? &go->transform() : nullptr;
}
engine::Rigidbody* MovementMode::Rigidbody() const { return rb.get(); }
MovementComponent* MovementMode::Owner() const { return movementComponent.get(); }

// Can be run again to rebind: flags, velocity and reference position start afresh, and a movement
// in progress is dropped without OnEnd or the completion calls. movementSpeedModifier is left
// alone, so an earlier factor carries over. OnInit runs last and can rely on the references.
void MovementMode::InitMovement(engine::SceneObject& go, CompletionHandler completion, UpdateMode mode,
                                MovementComponent* owner) {
    gameObject = engine::Ref<engine::SceneObject>(go);
    onMoveComplete = std::move(completion);
    movementComponent = engine::Ref<MovementComponent>(owner);
    updateMode = mode;
    canMove = true;
    isMovementInProgress = false;
    currentVelocity = glm::vec3(0.0f);
    previousPosition = go.transform().position();
    rb = engine::Ref<engine::Rigidbody>(go.getComponent<engine::Rigidbody>());
    OnInit();
}

void MovementMode::StartMovement(bool paused, bool warn) {
    // Applied even when a movement is already running, so a second call can pause or release it
    // without running OnStart again.
    canMove = !paused;
    if (!isMovementInProgress) {
        isMovementInProgress = true;
        OnStart();
        onMovementStart.invoke();
    } else if (warn) {
        engine::log::warning(
            "StartMovement was called but a movement was already taking place. Please call EndMovement first to end the previous movement.");
    }
}

void MovementMode::PauseMovement(bool warn) {
    if (isMovementInProgress) {
        canMove = false;
        OnPause();
    } else if (warn) {
        engine::log::warning("PauseMovement was called but there was no movement taking place.");
    }
}

void MovementMode::ResumeMovement(bool warn) {
    if (isMovementInProgress) {
        canMove = true;
        OnResume();
    } else if (warn) {
        engine::log::warning("ResumeMovement was called but there was no movement taking place.");
    }
}

void MovementMode::EndMovement(bool warn) {
    if (isMovementInProgress) {
        // Cleared before the callbacks, so a nested EndMovement does nothing and a handler may
        // start the mode again.
        isMovementInProgress = false;
        OnEnd();
        if (onMoveComplete) onMoveComplete();
        onMovementComplete.invoke();
    } else if (warn) {
        engine::log::warning("EndMovement was called but no movement was in progress..");
    }
}

void MovementMode::UpdateMovement(float dt) {
    // Moving comes before measuring, so the velocity includes this tick's step. The measurement
    // also runs while idle or paused: a move of 0.1 m in a 0.02 s tick gives 5 m/s.
    if (isMovementInProgress && canMove) OnUpdate(dt);
    engine::Transform* t = GetTransform();
    if (!t) return;
    engine::Rigidbody* body = rb.get();
    const bool fromRigidbody = updateMode == UpdateMode::Fixed && body;
    if (fromRigidbody && !body->isKinematic && !calculateVelocityEventIfRB) {
        currentVelocity = body->velocity();
        return;
    }
    const glm::vec3 position = fromRigidbody ? body->position() : t->position();
    // A paused game runs ticks of zero length: keep the last measured velocity rather than
    // divide by zero, and restart the measurement from here.
    if (dt > 0.0f) currentVelocity = (position - previousPosition) / dt;
    previousPosition = position;
}

void MovementMode::LookAlong(const glm::vec3& direction, bool useRb) {
    const glm::vec3 dir = MovementMath::NormalizedOrZero(direction);
    if (dir == glm::vec3(0.0f)) return;
    const glm::quat look = MovementMath::LookRotation(dir);
    if (useRb) {
        if (engine::Rigidbody* body = rb.get()) body->moveRotation(look);
        return;
    }
    if (engine::Transform* t = GetTransform()) t->setRotation(look);
}

void MovementMode::TurnTowards(const engine::Transform* other, bool verticalLook, bool forceEvenIfPaused, bool useRb) {
    if (!other || !isMovementInProgress || !(canMove || forceEvenIfPaused)) return;
    engine::Transform* t = GetTransform();
    if (!t) return;
    glm::vec3 dir = MovementMath::NormalizedOrZero(other->position() - t->position());
    // Flattened after normalising, which is harmless because LookAlong normalises again. A target
    // straight above leaves a zero direction, and the entity keeps its rotation.
    if (!verticalLook) dir.y = 0.0f;
    LookAlong(dir, useRb);
}

void MovementMode::TurnBy(float angleDegrees, const glm::vec3& axis) {
    if (!isMovementInProgress || !canMove) return;
    engine::Transform* t = GetTransform();
    const glm::vec3 a = MovementMath::NormalizedOrZero(axis);
    if (!t || a == glm::vec3(0.0f)) return;
    // Multiplying on the right makes `a` an axis of the entity's own frame.
    t->setRotation(t->rotation() * glm::angleAxis(glm::radians(angleDegrees), a));
}

}  // namespace GameFramework::EC
