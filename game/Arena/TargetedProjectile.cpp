/*
 * Flies a spawned projectile along a scripted arc and then gives it back to physics.
 * ThrowProjectile creates the body, computes speeds and flight time in UpdateData and fixes the
 * horizontal axes in FaceTarget. From then on onPhysicsStep moves it through Fly until HandOver
 * ends the flight. The flags simulate and onReachedCalledOnce hold the state: flying is true and
 * false, handed over is true and true, idle has simulate false.
 */
#include "Arena/TargetedProjectile.h"

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "GameFramework/Utility/Utils.h"

void TargetedProjectile::onCreate() { floorLayers = engine::physics::LayerMask::only(engine::layers::fromName("Floor")); }

// A target already marked for destruction counts as gone, which makes the next physics step end
// the flight.
engine::Transform* TargetedProjectile::Target() const {
    engine::SceneObject* o = target.get();
    return o && !o->isDestroyRequested() ? &o->transform() : nullptr;
}

engine::Rigidbody* TargetedProjectile::ProjectileRB() const { return projectileRB.get(); }

void TargetedProjectile::SetTarget(engine::Transform* newTarget) {
    target = newTarget ? &newTarget->sceneObject() : nullptr;
}

void TargetedProjectile::ThrowProjectile(engine::Transform* newTarget) {
    SetTarget(newTarget);
    ThrowProjectile();
}

void TargetedProjectile::ThrowProjectile() {
    if (isDestroyRequested() || sceneObject().isDestroyRequested()) return;
    engine::SceneObject* spawn = spawnLocation.get();
    if (!projectilePrefab || !spawn) {
        engine::log::error("TargetedProjectile on " + sceneObject().name() + " cannot throw: " +
                           (projectilePrefab ? "no spawnLocation" : "no projectilePrefab") + " set.");
        return;
    }
    engine::SceneObject* projectile =
        world().instantiate(*projectilePrefab, spawn->transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!projectile) return;  // broken template data, logged by the loader
    auto* body = projectile->getComponent<engine::Rigidbody>();
    if (!body) {
        engine::log::error("TargetedProjectile on " + sceneObject().name() + ": projectile " + projectile->name() +
                           " has no Rigidbody to fly; destroyed.");
        world().destroy(projectile);
        return;
    }
    // Done only once the new projectile is known to have a body, so a throw that fails earlier
    // leaves the previous flight undisturbed. It must also come before projectileRB is
    // overwritten, or the old body would stay kinematic.
    ReleaseUnfinishedFlight(true);
    // The flight is scripted: a dynamic body would fall and bounce under the moves.
    body->setKinematic(true);
    projectileRB = body;
    // Needs projectileRB set, since the distance is measured from that body.
    UpdateData();
    FaceTarget(projectile->transform().position());
    if (engine::Transform* t = Target(); t && t->position() != projectile->transform().position())
        projectile->transform().lookAt(t->position());
    // Listeners run before the flags below are set, so the flight has not started yet when they
    // see the projectile.
    onThrowReceived.invoke(&projectile->transform());
    onReachedCalledOnce = false;
    simulate = true;
    elapse_time = 0.0f;
}

void TargetedProjectile::UpdateData() {
    // Zeroed first, so each early return leaves a flight time of 0 and the next step goes straight
    // to the handover.
    Vx = Vy = flightDuration = 0.0f;
    engine::Rigidbody* body = projectileRB.get();
    engine::Transform* t = Target();
    if (!body || !t) return;
    const float d = glm::distance(body->transform().position(), t->position());
    const float angle = glm::radians(firingAngle);
    // With 30 degrees, gravity 9.8 and a distance of 10 m, spread is about 0.088, v about 10.6, Vx
    // 9.2, Vy 5.3 and the flight lasts about 1.09 s.
    const float spread = std::sin(2.0f * angle) / gravity;  // range per squared launch speed
    if (!(d > 0.0f) || !(spread > 0.0f)) return;
    const float v = std::sqrt(d / spread);
    Vx = v * std::cos(angle);
    Vy = v * std::sin(angle);
    flightDuration = d / Vx;
}

// Fixes the axes once per throw. The target then has the same sideways coordinate as the launch
// point, so homing starts only after it has moved at least kNoHomingBand sideways.
void TargetedProjectile::FaceTarget(const glm::vec3& from) {
    forwardAxis = glm::vec3(0.0f, 0.0f, 1.0f);
    sideAxis = glm::vec3(1.0f, 0.0f, 0.0f);
    engine::Transform* t = Target();
    if (!t) return;
    const glm::vec3 flat(t->position().x - from.x, 0.0f, t->position().z - from.z);
    const float length = glm::length(flat);
    if (!(length > 1e-4f)) return;
    forwardAxis = flat / length;
    // Up cross forward: a target towards +X gives forward (1, 0, 0) and side (0, 0, -1).
    sideAxis = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forwardAxis);
}

float TargetedProjectile::SidewaysSpeed(float targetX, float projectileX, float distance, float dt) {
    const float dx = targetX - projectileX;
    if (std::fabs(dx) < kNoHomingBand) return 0.0f;
    // At 5 m the mapping gives 4.5 m/s, halfway between the edge and near speeds.
    float s = distance <= kHomingRange
                  ? GameFramework::Utility::Utils::MapToRange(kHomingRange - distance, 0.0f, kHomingRange,
                                                              kEdgeHomingSpeed, kNearHomingSpeed)
                  : kFarHomingSpeed;
    if (dx < 0.0f) s = -s;
    // Limits the move to what is left: with dx 1.2 m, speed 6 and a step of 0.25 s, 1.5 m would
    // overshoot, so the speed becomes 4.8.
    if (dt > 0.0f && std::fabs(s * dt) > std::fabs(dx)) s = dx / dt;
    return s;
}

void TargetedProjectile::onPhysicsStep() {
    engine::Rigidbody* body = projectileRB.get();
    if (!body || body->isDestroyRequested() || !simulate) return;
    engine::Transform* t = Target();
    if (t && elapse_time < flightDuration) {
        Fly(*body, t, world().time().fixedDeltaTime);
    } else if (onReachedCalledOnce) {
        // The step after the handover ends the simulation. Without a target simulate stays set,
        // but onReachedCalledOnce keeps onReached from firing again.
        if (t) simulate = false;
    } else {
        HandOver(*body);
    }
}

void TargetedProjectile::Fly(engine::Rigidbody& body, engine::Transform* t, float dt) {
    const glm::vec3 at = body.position();
    const glm::vec3 aim = t->position();
    const float s = SidewaysSpeed(glm::dot(aim, sideAxis), glm::dot(at, sideAxis), glm::distance(at, aim), dt);
    // The vertical speed starts at Vy / 2 and falls by gravity: with Vy 5.3 it reaches zero after
    // about 0.27 s.
    const glm::vec3 delta = sideAxis * (s * dt) + glm::vec3(0.0f, dt * (Vy * 0.5f - gravity * elapse_time), 0.0f) +
                            forwardAxis * (Vx * 0.5f * dt);
    // A kinematic body passes through static floors; the arc ends at or below the launch
    // height (by d tan(a) / 2), so a long throw would sink under the arena and never break.
    if (MoveMeetsFloor(at, delta)) {
        HandOver(body);
        return;
    }
    body.movePosition(at + delta);
    elapse_time += dt;
}

// Casts a ray from the body's position over exactly this step's move, so it tests the path of that
// point and not the projectile's full shape.
bool TargetedProjectile::MoveMeetsFloor(const glm::vec3& from, const glm::vec3& delta) const {
    const float length = glm::length(delta);
    auto* physics = world().system<engine::PhysicsSystem>();
    if (!physics || !(length > 0.0f)) return false;
    return physics->raycast(from, delta / length, length, floorLayers).has_value();
}

void TargetedProjectile::HandOver(engine::Rigidbody& body) {
    body.setKinematic(false);
    // Set before the listeners run, so a listener that throws again does not make
    // ReleaseUnfinishedFlight hand the same body over twice.
    onReachedCalledOnce = true;
    onReached.invoke(&body.transform());
}

void TargetedProjectile::ReleaseUnfinishedFlight(bool invokeHooks) {
    engine::Rigidbody* body = projectileRB.get();
    if (!body || body->isDestroyRequested() || !simulate || onReachedCalledOnce) return;
    if (invokeHooks) {
        HandOver(*body);
    } else {
        body->setKinematic(false);
        onReachedCalledOnce = true;
    }
}

void TargetedProjectile::onDestroy() { ReleaseUnfinishedFlight(false); }
