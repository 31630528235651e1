/*
 * Keeps an entity trailing another object by chasing a goal point at a speed that grows with the
 * distance. OnStart records the position and rotation offsets and creates the goal marker;
 * OnUpdate rebuilds the goal pose from them and steps the body or transform towards it. Updates do
 * nothing until OnStart has found both objects, and OnEnd closes that gate again.
 */
#include "GameFramework/EC/Movement/DelayedMovementMode.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "GameFramework/EC/Movement/MovementMath.h"

namespace GameFramework::EC {

namespace {
constexpr float kStandStillDistance = 0.05f;  // metres
constexpr float kFullSpeedDistance = 5.0f;    // metres
}  // namespace

// The factor rises in a straight line and is capped by the min. With speed 2, 2.5 m gives 2 ×
// (0.45 + 4.55 × 0.5) = 5.45 m/s, and 5 m or more gives 10 m/s.
float DelayedMovementMode::CatchUpSpeed(float distance, float speed) {
    if (distance < kStandStillDistance) return 0.0f;
    return speed * (0.45f + 4.55f * std::min(distance, kFullSpeedDistance) / kFullSpeedDistance);
}

void DelayedMovementMode::RemoveLocationCalculator() {
    if (engine::SceneObject* lc = locationCalculator.get()) lc->world().destroy(lc);
    locationCalculator.reset();
}

void DelayedMovementMode::OnStart() {
    // A restart without OnEnd in between would otherwise leave the earlier marker under the
    // followed object.
    RemoveLocationCalculator();
    started = false;
    engine::SceneObject* follow = goToFollow.get();
    engine::SceneObject* go = GameObject();
    if (!follow || !go) {
        engine::log::error("Go to Follow was invalid in DelayedMovementMode Start! Aborting!");
        return;
    }
    engine::Transform& t = go->transform();
    engine::SceneObject& lc = go->world().createObject("LC", &follow->transform());
    // Placed where the entity stands but parented to the followed object, so the marker swings
    // around with that object's turns.
    lc.transform().setPosition(t.position());
    locationCalculator = engine::Ref<engine::SceneObject>(lc);

    const glm::vec3 followPosition = follow->transform().position();
    const glm::quat followRotation = follow->transform().rotation();
    startingParentRotation = followRotation;
    // The offset keeps the entity's rotation relative to the followed object: at the start the
    // goal rotation (followed rotation × offset) is the entity's own.
    engine::Rigidbody* body = Rigidbody();
    if (updateMode == UpdateMode::Fixed && body) {
        startingOffset = body->position() - followPosition;
        startingRotationOffset = glm::normalize(glm::inverse(followRotation) * body->rotation());
    } else {
        // Detached so that a moving parent does not carry the entity along on top of the catch-up.
        t.setParent(nullptr, true);
        startingOffset = t.position() - followPosition;
        startingRotationOffset = glm::normalize(glm::inverse(followRotation) * t.rotation());
    }
    started = true;
}

void DelayedMovementMode::OnUpdate(float dt) {
    engine::SceneObject* follow = goToFollow.get();
    engine::Transform* t = GetTransform();
    if (!started || !follow || !t) return;
    // About one shared axis: followed at 30°, entity at 50° gives an offset of 20°; once the
    // followed object reaches 90°, the goal is 110°.
    const glm::quat goalRotation = glm::normalize(follow->transform().rotation() * startingRotationOffset);
    const float maxTurn = rotationSpeed * dt;

    if (updateMode == UpdateMode::Fixed) {
        engine::SceneObject* lc = locationCalculator.get();
        // If the marker has been destroyed, the goal falls back to the offset fixed in world
        // space.
        const glm::vec3 goal = lc ? lc->transform().position() : follow->transform().position() + startingOffset;
        if (engine::Rigidbody* body = Rigidbody()) {
            const glm::vec3 position = body->position();
            const float speed = CatchUpSpeed(glm::distance(position, goal), movementSpeed);
            body->movePosition(MovementMath::MoveTowards(position, goal, speed * dt));
            body->moveRotation(MovementMath::RotateTowards(body->rotation(), goalRotation, maxTurn));
            return;
        }
        const float speed = CatchUpSpeed(glm::distance(t->position(), goal), movementSpeed);
        t->setPositionAndRotation(MovementMath::MoveTowards(t->position(), goal, speed * dt),
                                  MovementMath::RotateTowards(t->rotation(), goalRotation, maxTurn));
        return;
    }
    const glm::vec3 goal = follow->transform().position() + startingOffset;
    const float speed = CatchUpSpeed(glm::distance(t->position(), goal), movementSpeed);
    t->setPosition(MovementMath::MoveTowards(t->position(), goal, speed * dt));
    t->setRotation(MovementMath::RotateTowards(t->rotation(), goalRotation, maxTurn));
}

void DelayedMovementMode::OnEnd() {
    RemoveLocationCalculator();
    started = false;
}

}  // namespace GameFramework::EC
