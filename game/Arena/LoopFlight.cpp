/*
 * Flies a projectile along a closed loop anchored to a followed object and damages the entities it
 * enters on the way. Throw checks its input, prepares the body and starts Fly, which sets a new
 * position each frame and finally hands over to Complete. SetThrower has to come first, since
 * Throw refuses to start without an object to follow. The flying flag is shared by these steps and
 * decides whether trigger contacts count.
 */
#include "Arena/LoopFlight.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/LifeComponent.h"

using GameFramework::EC::DamageParams;
using GameFramework::EC::Entity;
using GameFramework::EC::LifeComponent;

void LoopFlight::onCreate() {
    rb = sceneObject().getComponent<engine::Rigidbody>();
    hitParams = DamageParams{HitHatType()};
}

void LoopFlight::SetThrower(Entity* entity, engine::SceneObject* follow) {
    thrower = entity;
    followObject = follow;
}

engine::Transform* LoopFlight::FollowTransform() const {
    engine::SceneObject* follow = followObject.get();
    return follow ? &follow->transform() : nullptr;
}

// Only the horizontal part of the direction counts. A direction of (1, 0, 0) gives a turn of 90
// degrees about Y, which carries local +Z onto +X; a vertical or zero direction has no heading and
// keeps +Z.
glm::quat LoopFlight::ThrowFrame(const glm::vec3& direction) {
    const glm::vec2 flat(direction.x, direction.z);
    if (glm::dot(flat, flat) < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(std::atan2(flat.x, flat.y), glm::vec3(0.0f, 1.0f, 0.0f));
}

glm::vec3 LoopFlight::PathPoint(const glm::vec3& anchor, const glm::quat& q, float dist, float width, float time,
                                float t) {
    // Starting at -90 degrees makes the offset zero at t = 0. With dist 6, width 1.5 and time 2,
    // the local offset is (1.5, 0, 6) at 0.5 s, (0, 0, 12) at 1 s, (-1.5, 0, 6) at 1.5 s and zero
    // again at 2 s. The farthest point is therefore twice dist away.
    const float theta = t * glm::two_pi<float>() / time - glm::half_pi<float>();
    return anchor + q * glm::vec3(width * std::cos(theta), 0.0f, dist * (1.0f + std::sin(theta)));
}

void LoopFlight::Throw(float dist, float width, const glm::vec3& direction, float time) {
    // Written as a negation so that NaN is refused too; PathPoint divides by this time.
    if (!(time > 0.0f)) {
        engine::log::error("LoopFlight " + sceneObject().name() + ": cannot fly a loop of " + std::to_string(time) +
                           " s; the time must be > 0.");
        return;
    }
    if (!followObject) {
        engine::log::error("LoopFlight " + sceneObject().name() + " was thrown with nothing to follow; it stays put.");
        return;
    }
    // The path sets the position itself, so forces and gravity must not pull the body off it.
    if (engine::Rigidbody* body = rb.get()) {
        body->setKinematic(true);
        body->setUseGravity(false);
    }
    // A throw during a flight replaces it; two running routines would both move the same object.
    stopRoutine(flight);
    flying = true;
    flight = startRoutine(Fly(dist, width, ThrowFrame(direction), time));
}

engine::Routine LoopFlight::Fly(float dist, float width, glm::quat q, float time) {
    engine::SceneObject* follow = followObject.get();
    // The resting place is fixed at the throw, while the loop's anchor is recomputed each frame.
    // The path moves along with the followed object, but the projectile ends where the anchor was
    // at the start.
    const glm::vec3 restPoint = follow->transform().transformPoint(startPosLocalOffset);
    const float length = FlightLength(time);
    // The duration comes from FlightLength, not directly from time: the path repeats every time
    // seconds, so a length of twice that flies two loops.
    for (float t = 0.0f; t < length; t += world().time().deltaTime) {
        follow = followObject.get();
        if (!follow || follow->isDestroyRequested()) {
            // The hat that would have removed this projectile went with its weapon.
            flying = false;
            world().destroy(&sceneObject());
            co_return;
        }
        const glm::vec3 at = PathPoint(follow->transform().transformPoint(startPosLocalOffset), q, dist, width, time, t);
        if (engine::Rigidbody* body = rb.get()) body->movePosition(at);
        else transform().setPosition(at);
        co_await engine::wait::nextFrame();
    }
    Complete(restPoint);
}

void LoopFlight::Complete(const glm::vec3& restPoint) {
    // Cleared before the callbacks, so contacts no longer deal damage while they run.
    flying = false;
    const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    if (engine::Rigidbody* body = rb.get()) {
        body->setAngularVelocity(glm::vec3(0.0f));
        body->setVelocity(glm::vec3(0.0f));
        body->setRotation(identity);
        body->setPosition(restPoint);
    } else {
        transform().setPositionAndRotation(restPoint, identity);
    }
    onCompleteMovement.invoke();
    OnFlightComplete();
}

// Struck victims are not remembered, so a fighter can be hit on the way out and again on the way
// back. The thrower is exempt, and onHit fires only after damage was dealt to an entity with a
// life component.
void LoopFlight::onTriggerEnter(engine::Collider& other) {
    if (!flying || other.isTrigger) return;
    Entity* victim = other.sceneObject().getComponent<Entity>();
    Entity* by = thrower.get();
    if (!victim || victim == by) return;
    LifeComponent* life = victim->GetEntityComponent<LifeComponent>();
    if (!life) return;
    life->TakeDamage(HitDamage(), by, hitParams);
    onHit.invoke();
}
