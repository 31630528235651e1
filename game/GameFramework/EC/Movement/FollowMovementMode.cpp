/*
 * Steps the entity towards a point until it is close enough, then optionally snaps and ends the
 * movement. OnUpdate reads the point afresh, so a moving target is chased, and Arrive handles
 * completion for both the body and the transform path. previousPosition, seeded by OnStart, serves
 * only the body path's facing.
 */
#include "GameFramework/EC/Movement/FollowMovementMode.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/EC/Movement/MovementMath.h"

namespace GameFramework::EC {

void FollowMovementMode::OnStart() {
    if (engine::Transform* t = GetTransform()) previousPosition = t->position();
}

// Ending through the owner also sets the idle animation and fires onEndAnyMovement; without an
// owner only the mode itself ends.
void FollowMovementMode::Arrive() {
    if (!endMoveOnCompletion) return;
    if (MovementComponent* owner = Owner())
        owner->EndMove(false);
    else
        EndMovement(false);
}

void FollowMovementMode::OnUpdate(float dt) {
    engine::Transform* t = GetTransform();
    if (!t) return;
    engine::SceneObject* targetObject = target.get();
    glm::vec3 point;
    // The target object wins over the fixed point; if it disappears during the movement, the fixed
    // point takes over when set.
    if (targetObject)
        point = targetObject->transform().position();
    else if (targetLoc)
        point = *targetLoc;
    else {
        engine::log::error("No target in follow movement mode!");
        return;
    }
    const float step = movementSpeed * dt * MovementSpeedModifier();

    engine::Rigidbody* body = Rigidbody();
    if (updateMode == UpdateMode::Fixed && body) {
        const glm::vec3 position = body->position();
        if (glm::distance(position, point) <= movementStopDistance) {
            // Keeps the body's own height, whereas the transform path below snaps to the exact
            // point.
            if (snapToTarget) body->movePosition(glm::vec3(point.x, position.y, point.z));
            Arrive();
            return;
        }
        body->movePosition(MovementMath::MoveTowards(position, point, step));
        if (targetObject) TurnTowards(&targetObject->transform(), false, true, true);
        if (lookInMovementDirection) {
            glm::vec3 travelled = position - previousPosition;
            travelled.y = 0.0f;
            // A tick without horizontal travel gives no direction, so the facing is left alone.
            if (MovementMath::NormalizedOrZero(travelled) != glm::vec3(0.0f)) LookAlong(travelled, true);
            previousPosition = position;
        }
        return;
    }
    if (updateMode == UpdateMode::Fixed) engine::log::warning("Update mode is set to Fixed, but no rigidbody found.");

    if (glm::distance(t->position(), point) > movementStopDistance) {
        t->setPosition(MovementMath::MoveTowards(t->position(), point, step));
    } else {
        if (snapToTarget) t->setPosition(point);
        Arrive();
    }
    if (lookInMovementDirection && targetObject) TurnTowards(&targetObject->transform(), false, false, false);
}

}  // namespace GameFramework::EC
