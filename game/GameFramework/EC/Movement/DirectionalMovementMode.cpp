/*
 * Picks a course each tick, bends it around obstacles and moves the entity along it. OnInit
 * resolves the direction target and blocks updates when a required body is missing. OnUpdate then
 * refreshes directionVector unless customDirection leaves it to outside code, passes it through
 * GetAvoidanceDir, and limits the resulting position with Constrain before moving. currentSpeed
 * and accumulatedAvoidance carry over between ticks, so the result depends on earlier updates as
 * well as on the current fields.
 */
#include "GameFramework/EC/Movement/DirectionalMovementMode.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "GameFramework/EC/Movement/MovementMath.h"

namespace GameFramework::EC {

using MovementMath::NormalizedOrZero;

// Null also clears the target, after which OnUpdate keeps the last directionVector.
// ResetCustomDirectionTarget instead returns to the entity's own facing.
void DirectionalMovementMode::SetCustomDirectionTarget(engine::SceneObject* targetTransform) {
    directionTargetTransform = targetTransform;
    useCustomDirectionTarget = targetTransform != nullptr;
}

void DirectionalMovementMode::ResetCustomDirectionTarget() {
    useCustomDirectionTarget = false;
    directionTargetTransform = GameObject();
}

void DirectionalMovementMode::AddAvoidanceTarget(engine::SceneObject* target) { avoidanceGOs.emplace_back(target); }

void DirectionalMovementMode::RemoveAvoidanceTarget(engine::SceneObject* target) {
    const engine::Ref<engine::SceneObject> ref(target);
    // Erases the first match only: a target added twice has to be removed twice. An unknown target
    // changes nothing.
    auto it = std::find(avoidanceGOs.begin(), avoidanceGOs.end(), ref);
    if (it != avoidanceGOs.end()) avoidanceGOs.erase(it);
}

void DirectionalMovementMode::RemoveConstraint() {
    constraintTarget.reset();
    constraintMaxDistance = 0.0f;
    snapToMaxDistance = false;
}

void DirectionalMovementMode::OnInit() {
    // With resetOnReInit off, a repeated init keeps the ramped speed and the target already found.
    if (runOnce && !resetOnReInit) return;
    runOnce = true;
    // Gives the designer's vector unit length. One written later by SetDirectionVector is used at
    // its own length and so scales the step.
    directionVector = NormalizedOrZero(directionVector);
    currentSpeed = 0.0f;
    engine::SceneObject* go = GameObject();
    const std::string name = go ? go->name() : std::string();
    if (!customDirection && go) {
        if (useCustomDirectionTarget) {
            if (engine::Transform* found = go->transform().findRecursive(directionTargetTransformName))
                directionTargetTransform = &found->sceneObject();
        }
        if (!directionTargetTransform) {
            directionTargetTransform = go;
            if (useCustomDirectionTarget)
                engine::log::warning("Couldn't find " + directionTargetTransformName + " in entity " + name +
                                     ". Using gameObject itself.");
        }
    }
    if (useRigidbody && !Rigidbody()) {
        engine::log::warning("DirectionalMovementComponent in entity " + name + " needs a rigidbody in the GameObject.");
        if (updateMode != UpdateMode::Fixed)
            engine::log::warning("Using rigidbody but update mode is not set to fixed in MovementComponent of entity " + name +
                                 ". Will not update.");
        canUpdate = false;
    }
}

void DirectionalMovementMode::OnUpdate(float dt) {
    if (!canUpdate) return;
    engine::Transform* t = GetTransform();
    if (!t) return;
    if (!customDirection) {
        if (engine::SceneObject* target = directionTargetTransform.get()) {
            if (useCustomDirectionTarget)
                directionVector = NormalizedOrZero(target->transform().position() - t->position());
            else
                directionVector = target->transform().forward();
        }
    }
    // Inversion works on a copy; negating directionVector itself would flip a custom direction
    // back and forth every tick.
    glm::vec3 dir = dvRotator * (invertDirection ? -directionVector : directionVector);
    dir = GetAvoidanceDir(dir, dt);
    glm::vec3 lookDir = dir;
    if (ignoreYInLook) lookDir.y = 0.0f;

    engine::Rigidbody* body = Rigidbody();
    if (!body) {
        if (useAcceleration) {
            // The ramp overwrites movementSpeed, so a speed set elsewhere lasts only until the
            // next tick. With acceleration 4, maxSpeed 6 and 0.02 s ticks, speed grows by 0.08 per
            // tick and reaches 6 after 75 ticks.
            currentSpeed = std::min(std::max(currentSpeed + acceleration * dt, 0.0f), maxSpeed);
            movementSpeed = currentSpeed;
        }
        const glm::vec3 next = Constrain(t->position() + dir * dt * movementSpeed * MovementSpeedModifier());
        if (lookInMovementDirection) LookAlong(lookDir, false);
        t->setPosition(next);
        return;
    }
    // The force path uses neither movementSpeed nor the anchor; forceMagnitude and forceMode alone
    // set the push.
    if (useForce)
        body->addForce(dir * forceMagnitude, forceMode);
    else
        body->movePosition(Constrain(body->position() + dir * movementSpeed * MovementSpeedModifier() * dt));
    if (lookInMovementDirection) LookAlong(lookDir, true);
}

void DirectionalMovementMode::TurnBy(float angleDegrees, const glm::vec3& axis) {
    if (!IsMovementInProgress() || !CanMove()) return;
    const glm::vec3 a = NormalizedOrZero(axis);
    if (a == glm::vec3(0.0f)) return;
    // The axis must have unit length for angleAxis. Multiplying on the right applies the turn in
    // the entity's own frame, so the axis is local.
    const glm::quat turn = glm::angleAxis(glm::radians(angleDegrees), a);
    if (engine::Rigidbody* body = Rigidbody()) {
        body->moveRotation(glm::normalize(body->rotation() * turn));
    } else if (engine::Transform* t = GetTransform()) {
        t->setRotation(t->rotation() * turn);
    }
}

// Returns this tick's turn for one obstacle, about the world's vertical axis: 150 × 0.02 = 3
// degrees, or identity when the obstacle is not in the way.
glm::quat DirectionalMovementMode::HandleAvoid(const engine::SceneObject& obstacle, const glm::vec3& originalDir,
                                               float dt) const {
    const engine::Transform* t = GetTransform();
    if (!t) return glm::quat(1, 0, 0, 0);
    const glm::vec3 toObstacle = obstacle.transform().position() - t->position();
    // Ahead means within 60 degrees of the course (cos 60° = 0.5).
    if (glm::length(toObstacle) < avoidanceDistance && glm::dot(NormalizedOrZero(toObstacle), originalDir) > 0.5f)
        return glm::angleAxis(glm::radians(dt * kAvoidanceTurnRate), glm::vec3(0, 1, 0));
    return glm::quat(1, 0, 0, 0);
}

// Adds up the turns over the ticks, so the course bends further while something is ahead: two
// obstacles at 0.02 s add 6 degrees per tick. Ahead is judged against originalDir, not the bent
// course, so turning away does not by itself end the avoidance. Once nothing is ahead, the sum is
// dropped and the original course returns at once.
glm::vec3 DirectionalMovementMode::GetAvoidanceDir(const glm::vec3& originalDir, float dt) {
    const glm::quat identity(1, 0, 0, 0);
    if (!avoidance || avoidanceGOs.empty()) {
        accumulatedAvoidance = identity;
        return originalDir;
    }
    glm::quat combined = identity;
    for (const auto& ref : avoidanceGOs)
        if (const engine::SceneObject* obstacle = ref.get()) combined = combined * HandleAvoid(*obstacle, originalDir, dt);
    // The dot product of unit quaternions is the cosine of half the angle, so a combined turn
    // below about 0.16 degrees counts as none.
    if (glm::dot(combined, identity) > 0.999999f) {
        accumulatedAvoidance = identity;
        return originalDir;
    }
    accumulatedAvoidance = glm::normalize(combined * accumulatedAvoidance);
    return accumulatedAvoidance * originalDir;
}

glm::vec3 DirectionalMovementMode::Constrain(const glm::vec3& position) const {
    const engine::SceneObject* anchor = constraintTarget.get();
    if (!anchor || constraintMaxDistance <= 0.0f) return position;
    const glm::vec3 anchorPosition = anchor->transform().position();
    const glm::vec3 offset = position - anchorPosition;
    const float distance = glm::length(offset);
    // On top of the anchor there is no direction to push along, and the division below would be by
    // nearly zero.
    if (distance <= MovementMath::kZeroLength) return position;
    bool snap = snapToMaxDistance;
    if (snap && snapOnlyIfFurther) {
        const engine::SceneObject* target = directionTargetTransform.get();
        const engine::Transform* t = GetTransform();
        // Measured from the entity's current position to the direction target, not from the
        // proposed position to the anchor.
        snap = target && t && glm::distance(t->position(), target->transform().position()) > constraintMaxDistance;
    }
    // Rescales the offset from the anchor. With a limit of 5, an offset of (6, 0, 8) has length 10
    // and becomes (3, 0, 4); snapping also pushes outwards, so (0, 0, 2) becomes (0, 0, 5).
    if (distance > constraintMaxDistance || snap) return anchorPosition + offset / distance * constraintMaxDistance;
    return position;
}

}  // namespace GameFramework::EC
