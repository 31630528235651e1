/*
 * Leaves the flight path to the physics body and adds the orientation, a time limit and a single
 * end. Throw records the thrower and target and launches through ProjectileBody, after which each
 * physics step works out the flight direction from the distance covered since the last one. The
 * frame timer and the trigger callback both finish in CompleteArrow, whose completed flag then
 * silences the step, frame and trigger callbacks.
 */
#include "Arena/Arrow.h"

#include "Arena/HatType.h"
#include "Arena/ProjectileBody.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Movement/MovementMath.h"

using GameFramework::EC::DamageParams;
using GameFramework::EC::Entity;
using GameFramework::EC::LifeComponent;
namespace MovementMath = GameFramework::EC::MovementMath;

void Arrow::onCreate() {
    rb = sceneObject().getComponent<engine::Rigidbody>();
    // Seeded with the starting position, so a step before any movement yields a zero direction and
    // not one measured from the world origin.
    previousPosition = rb ? rb->position() : transform().position();
    arrowParams = DamageParams{HatType::ArrowsHat};
}

void Arrow::Throw(Entity* newThrower, engine::SceneObject* newTurnTarget) {
    thrower = newThrower;
    turnTarget = newTurnTarget;
    ProjectileBody::Throw(*this, rb.get(), newThrower, kThrowImpulse);
}

glm::vec3 Arrow::NoseDirection(const glm::vec3& flightDirection, const glm::vec3* toTarget, float stepSeconds) {
    if (!toTarget) return flightDirection;
    // Each step starts afresh from the target direction, so the correction does not build up. At a
    // 0.02 s step it moves by at most 20 × 0.02 = 0.4 towards the flight direction.
    return MovementMath::MoveTowards(*toTarget, flightDirection, kNoseCorrectionRate * stepSeconds);
}

void Arrow::onPhysicsStep() {
    engine::Rigidbody* body = rb.get();
    if (!body || completed) return;  // an ended arrow stays as it stopped
    const glm::vec3 position = body->position();
    const glm::vec3 flight = MovementMath::NormalizedOrZero(position - previousPosition);
    glm::vec3 toTarget(0.0f);
    engine::SceneObject* target = turnTarget.get();
    if (target) toTarget = MovementMath::NormalizedOrZero(target->transform().position() - position);
    const glm::vec3 nose = NoseDirection(flight, target ? &toTarget : nullptr, world().time().fixedDeltaTime);
    // A zero direction has no look rotation: the arrow keeps the one it has.
    if (MovementMath::NormalizedOrZero(nose) != glm::vec3(0.0f)) body->moveRotation(MovementMath::LookRotation(nose));
    previousPosition = position;
}

void Arrow::onFrame() {
    if (completed) return;
    arrowDestroyTimer += world().time().deltaTime;
    if (arrowDestroyTimer >= arrowDestroyTime) CompleteArrow();
}

void Arrow::onTriggerEnter(engine::Collider& other) {
    if (completed || other.isTrigger) return;
    Entity* e = other.sceneObject().getComponent<Entity>();
    if (!e || e == thrower.get()) return;
    // The thrower may have gone while the arrow flew, in which case the damage is dealt with a
    // null source.
    if (LifeComponent* life = e->GetEntityComponent<LifeComponent>()) life->TakeDamage(arrowDamage, thrower.get(), arrowParams);
    CompleteArrow();
}

void Arrow::CompleteArrow() {
    if (completed) return;  // the timer and a hit in the same frame end it once
    // Set before End receives the hook, so a listener that calls CompleteArrow again returns at
    // once.
    completed = true;
    ProjectileBody::End(*this, rb.get(), arrowDestroyFXGO.get(), onArrowComplete, arrowDestroyFXGOTime);
}
