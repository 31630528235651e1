/*
 * Drives one active movement mode for an entity and layers animation, events, pushback and fall
 * detection on top. OnInit initialises the mode before any start, and StartNow, PauseMove,
 * ResumeMove and EndMove keep mode and animation in step. OnUpdate runs the mode first, then
 * measures the displacement, then handles falling and pushback, which need UpdateMode::Fixed. The
 * flags isBeingPushedBack and isFallingOut tie these together: a pushback suspends the mode's
 * updates, and falling out cancels a pushback and refuses new ones.
 */
#include "GameFramework/EC/Movement/MovementComponent.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "GameFramework/EC/Movement/MovementMath.h"

namespace GameFramework::EC {

void MovementComponent::onCreate() {
    movementMode = BuildArchetypeModes(movementModeArchetypes, selectedMovementMode, movementModes,
                                       [](MovementMode& mode) { mode.OnValidate(); });
    animComponent.Find(*this);
    // Seeds the displacement; otherwise the first frameDelta would be measured from a stale
    // position.
    previousLoc = transform().position();
}

void MovementComponent::InitActiveMode() {
    // The modes are owned by this component's entries, so the handler never outlives `this`.
    movementMode->InitMovement(sceneObject(), [this] { onMoveCompleteDelegate.invoke(); }, updateMode, this);
}

void MovementComponent::OnInit() {
    floorMask = engine::layerMask({"Floor"}).bits;
    // Has to precede the start below, which acts on the mode right away for StartOnPlay.
    if (movementMode) InitActiveMode();
    switch (startMode) {
        case StartMode::StartAfterTime: StartMove(time, realtime, false); break;
        case StartMode::StartOnPlay: StartMove(false); break;
        case StartMode::None: break;
    }
}

void MovementComponent::StartMove(bool warn) { StartNow(warn); }

void MovementComponent::StartMove(float seconds, bool unscaled, bool /*warn*/) {
    startRoutine(DelayedStart(seconds, unscaled));
}

// The active mode is read when the wait ends, so a mode switched in during the delay is the one
// that starts.
engine::Routine MovementComponent::DelayedStart(float seconds, bool unscaled) {
    if (unscaled)
        co_await engine::wait::unscaledSeconds(seconds);
    else
        co_await engine::wait::seconds(seconds);
    StartNow(false);
}

// A paused start still starts the mode first, so that ResumeMove has a movement to continue.
// onStartAnyMovement fires in both cases, even without an active mode.
void MovementComponent::StartNow(bool warn) {
    if (movementMode) movementMode->StartMovement(false, warn);
    // A paused start holds whether or not the entity has an animation to show it.
    if (startMovementPaused)
        PauseMove(false);
    else
        animComponent.SetMovingState(true);
    onStartAnyMovement.invoke();
}

void MovementComponent::PauseMove(bool warn) {
    if (movementMode) movementMode->PauseMovement(warn);
    animComponent.SetMovingState(false);
}

void MovementComponent::ResumeMove(bool warn) {
    if (movementMode) movementMode->ResumeMovement(warn);
    animComponent.SetMovingState(true);
}

void MovementComponent::EndMove(bool warn) {
    animComponent.SetMovingState(false);
    if (movementMode) movementMode->EndMovement(warn);
    // Invoked after the mode's EndMovement has returned, and also when there is no active mode.
    onEndAnyMovement.invoke();
}

// The running movement ends before the index is checked, so an invalid index still stops it but
// leaves the old mode selected. With three modes, 0 to 2 are valid. An empty entry leaves the
// component without an active mode.
void MovementComponent::SwitchMovementMode(int newMode, bool startNewMovement) {
    if (movementMode && movementMode->IsMovementInProgress()) EndMove(false);
    if (newMode < 0 || static_cast<size_t>(newMode) >= movementModes.size()) return;
    selectedMovementMode = newMode;
    movementMode = movementModes[static_cast<size_t>(newMode)];
    if (!movementMode) return;
    InitActiveMode();
    if (startNewMovement) StartMove(false);
}

// A mode in progress does the turning itself; otherwise the component turns the entity at once. In
// UpdateMode::Fixed that goes through the body, so without one nothing turns.
void MovementComponent::TurnTowards(const engine::Transform* other, bool verticalLook, bool forceEvenIfPaused) {
    if (movementMode && movementMode->IsMovementInProgress()) {
        movementMode->TurnTowards(other, verticalLook, forceEvenIfPaused, false);
        return;
    }
    if (!other) return;
    glm::vec3 dir = MovementMath::NormalizedOrZero(other->position() - transform().position());
    if (dir == glm::vec3(0.0f)) return;
    if (!verticalLook) dir.y = 0.0f;
    if (MovementMath::NormalizedOrZero(dir) == glm::vec3(0.0f)) return;  // straight above or below
    const glm::quat look = MovementMath::LookRotation(dir);
    if (updateMode == UpdateMode::Fixed) {
        if (engine::Rigidbody* body = FindRigidbody()) body->moveRotation(look);
    } else {
        transform().setRotation(look);
    }
}

void MovementComponent::TurnBy(float angleDegrees, const glm::vec3& axis) {
    if (movementMode) movementMode->TurnBy(angleDegrees, axis);
}

// Changes the mode's stored speed, so calls build on each other: from 4, adding 0.5 gives 4.5,
// while multiplying by 0.5 gives 2, and it takes a factor of 2 to undo that.
void MovementComponent::ModifySpeed(float mod, bool add) {
    if (!movementMode) return;
    const float speed = movementMode->MovementSpeed();
    movementMode->SetMovementSpeed(add ? speed + mod : speed * mod);
}

float MovementComponent::GetSpeed() const {
    if (!movementMode) {
        engine::log::warning("GetSpeed called on the MovementComponent of entity " + sceneObject().name() +
                             " without an active movement mode.");
        return 0.0f;
    }
    return movementMode->MovementSpeed();
}

void MovementComponent::SetSpeedModifier(float mod) {
    if (movementMode) movementMode->SetMovementSpeedModifier(mod);
}

float MovementComponent::GetSpeedModifier() const { return movementMode ? movementMode->MovementSpeedModifier() : 0.0f; }

engine::Rigidbody* MovementComponent::FindRigidbody() {
    // Looked up again while the reference is empty, so a body added after creation is still found.
    if (!rbd) rbd = engine::Ref<engine::Rigidbody>(sceneObject().getComponent<engine::Rigidbody>());
    return rbd.get();
}

void MovementComponent::OnUpdate(float dt) {
    if (movementMode) {
        // Held during a pushback, since a mode that moves the body would work against the push.
        if (!isBeingPushedBack) movementMode->UpdateMovement(dt);
        const glm::vec3 position = transform().position();
        frameDelta = position - previousLoc;
        previousLoc = position;
        if (updateAnimationDynamic && animComponent.Exists()) {
            // Needs an actual change of position, so an entity blocked in place shows idle
            // although its movement is still in progress.
            const bool moving = movementMode->IsMovementInProgress() && movementMode->MovementSpeed() != 0.0f &&
                                frameDelta != glm::vec3(0.0f);
            animComponent.SetMovingState(moving);
        }
    }
    if (updateMode != UpdateMode::Fixed) return;
    // Fills rbd before FallOut and PushbackStep, which read it directly.
    FindRigidbody();
    if (checkIfFallingOut) {
        if (isFallingOut) return;
        CheckFallingOut();
        // The flag is tested again because CheckFallingOut may just have set it and stopped the
        // pushback.
        if (!isFallingOut && isBeingPushedBack) PushbackStep(dt);
    } else if (isBeingPushedBack) {
        PushbackStep(dt);
    }
}

void MovementComponent::CheckFallingOut() {
    auto* physics = world().system<engine::PhysicsSystem>();
    if (!physics) {
        if (!warnedNoPhysics)
            engine::log::warning("checkIfFallingOut is set on entity " + sceneObject().name() +
                                 " but the world has no physics system; falling out is not detected.");
        warnedNoPhysics = true;
        return;
    }
    engine::SceneObject* originObject = floorDetectorOrigin.get();
    const glm::vec3 origin = (originObject ? originObject->transform() : transform()).position();
    // Only the Floor layer counts, so other colliders below the entity do not keep it from falling
    // out.
    const auto hit = physics->raycast(origin, glm::vec3(0, -1, 0), kFloorRayLength, engine::LayerMask{floorMask});
    if (!hit) FallOut();
}

// The order matters. isFallingOut is set first so that a PushBack call made by a listener is
// refused, and StopPushback clears the Falling flag, so it must run before SetFalling(true).
// Passing false keeps the body's velocity, letting the fall continue.
void MovementComponent::FallOut() {
    isFallingOut = true;
    if (isBeingPushedBack) StopPushback(rbd.get(), false);
    animComponent.SetFalling(true);
    MovementLifeLink::DieFallenOut(*this);
    onFallOut.invoke();
}

void MovementComponent::PushBack(const glm::vec3& dir, float pushbackMultiplier, bool applyPushbackTillEnded) {
    // The pushback is stepped by the physics tick only; elsewhere it would never end and would
    // hold the active mode still for good.
    if (updateMode != UpdateMode::Fixed) return;
    if (!FindRigidbody() || pushbackMultiplier == 0.0f || isFallingOut) return;
    // A push during a pushback replaces its direction and strength and restarts the timer. dir is
    // not normalised, so its length scales the force.
    isBeingPushedBack = true;
    animComponent.SetFalling(true);
    lastPushBackMultiplier = pushbackMultiplier;
    lastPushbackDir = dir;
    pushbackStopTimer = 0.0f;
    continuousApplyPushBack = applyPushbackTillEnded;
    appliedLastPushBack = false;
}

// With pushbackForce 10 and multiplier 2, continuous mode adds 10 × 2 × 0.02 = 0.4 per 0.02 s tick
// for as long as the pushback lasts; otherwise a single impulse of 20 is given on the first step.
void MovementComponent::PushbackStep(float dt) {
    engine::Rigidbody* body = rbd.get();
    if ((continuousApplyPushBack || !appliedLastPushBack) && body) {
        if (continuousApplyPushBack)
            body->addForce(lastPushbackDir * (lastPushBackMultiplier * dt * pushbackForce), engine::ForceMode::VelocityChange);
        else
            body->addForce(lastPushbackDir * (pushbackForce * lastPushBackMultiplier), engine::ForceMode::Impulse);
        appliedLastPushBack = true;
    }
    // Counts even when the body is gone, so the pushback still ends and the mode resumes. As the
    // force comes first, a pushbackTime of 0 still gives one push.
    pushbackStopTimer += dt;
    if (pushbackStopTimer >= pushbackTime) StopPushback(body, true);
}

void MovementComponent::StopPushback(engine::Rigidbody* rb, bool zeroOut) {
    // A pushback that runs its full time leaves the body at rest, so the leftover push does not
    // carry into the resumed mode.
    if (zeroOut && rb) {
        rb->setVelocity(glm::vec3(0.0f));
        rb->setAngularVelocity(glm::vec3(0.0f));
    }
    animComponent.SetFalling(false);
    isBeingPushedBack = false;
}

}  // namespace GameFramework::EC
