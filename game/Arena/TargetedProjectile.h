#pragma once
// Lobs a projectile at a target: the thrower's side holds this component (the poison bottle hat
// carries one), spawns the projectile template at spawnLocation and flies it as a kinematic
// body on a computed arc, then hands it to the physics engine (gravity and collisions take over)
// and invokes onReached with it.
//
// The arc, for the straight-line distance d from the projectile to the target and the launch
// angle a: launch speed v = sqrt(d * gravity / sin(2a)), Vx = v cos a, Vy = v sin a, flight time
// d / Vx. Each physics step moves the projectile by (s dt, dt (Vy / 2 - gravity t), Vx / 2 dt) in
// the throw's frame: forward at half the horizontal speed, up and down on the ballistic curve,
// and sideways at the homing speed s (see SidewaysSpeed) towards the target. The throw's frame
// is the world's (+Z forward, +X sideways) turned about +Y to face the target at launch: taken
// literally in world axes, a lob at a fighter standing at smaller z would fly away from it. A
// target straight above or below the launch point keeps the world's own frame.
//
// States: idle -> flying (ThrowProjectile) -> handed over (flight time over, the target gone,
// or the next move reaching the floor) -> idle (the next step, while the target exists). One
// projectile flies at a time: a new throw first hands the previous one over, and so does the
// destruction of this component, so no projectile is ever left hanging in the air.
//
// Units: metres, seconds, degrees for firingAngle.

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Rigidbody;
class SceneObject;
class Template;
class Transform;
}  // namespace engine

class TargetedProjectile : public engine::Component {
public:
    static constexpr float kNoHomingBand = 1.0f;     ///< metres of x difference with no sideways move
    static constexpr float kHomingRange = 10.0f;     ///< metres; beyond it the sideways speed is kFarHomingSpeed
    static constexpr float kFarHomingSpeed = 2.0f;   ///< metres per second
    static constexpr float kEdgeHomingSpeed = 3.0f;  ///< metres per second at kHomingRange
    static constexpr float kNearHomingSpeed = 6.0f;  ///< metres per second at distance 0

    // ---- designer data
    float firingAngle = 30.0f;  ///< launch angle, degrees, in (0, 90)
    float gravity = 9.8f;       ///< of the computed arc, metres per second squared, > 0
    /// Where projectiles are spawned (its position; the projectile starts unrotated).
    engine::Ref<engine::SceneObject> spawnLocation;
    /// The projectile; it must carry a Rigidbody.
    std::shared_ptr<const engine::Template> projectilePrefab;
    /// With the projectile, when its flight ends.
    engine::EventHook<engine::Transform*> onReached;
    /// With the projectile, right after it is launched.
    engine::EventHook<engine::Transform*> onThrowReceived;

    // ---- flight state
    bool onReachedCalledOnce = false;
    bool simulate = false;
    float Vx = 0.0f;
    float Vy = 0.0f;
    float flightDuration = 0.0f;
    float elapse_time = 0.0f;

    // ---- properties
    engine::Transform* Target() const;
    engine::Rigidbody* ProjectileRB() const;

    // ---- operations
    void SetTarget(engine::Transform* target);
    /// Spawns the projectile and starts its flight at the current target.
    void ThrowProjectile();
    /// SetTarget, then ThrowProjectile.
    void ThrowProjectile(engine::Transform* target);
    /// The arc for the current distance from the projectile to the target; no arc (a flight of
    /// 0 s, handed over at the next step) when there is no target or no distance.
    void UpdateData();

    /// The sideways speed (signed, metres per second along the throw's sideways axis, "x") of a
    /// projectile at `projectileX`, `distance` metres from a target at `targetX`, for a step of
    /// `dt` seconds: 0 within kNoHomingBand on x; kFarHomingSpeed beyond kHomingRange; from
    /// kHomingRange inward rising linearly from kEdgeHomingSpeed to kNearHomingSpeed; never
    /// passing the target's x in one step.
    static float SidewaysSpeed(float targetX, float projectileX, float distance, float dt);

    void onCreate() override;
    void onPhysicsStep() override;
    void onDestroy() override;

private:
    void Fly(engine::Rigidbody& body, engine::Transform* target, float dt);
    /// Makes the projectile dynamic: physics carries it on with the velocity of its last move.
    void HandOver(engine::Rigidbody& body);
    /// Hands over a projectile still in its scripted flight (before the next throw, with
    /// onReached; when this component goes, without: its listeners go with it).
    void ReleaseUnfinishedFlight(bool invokeHooks);
    bool MoveMeetsFloor(const glm::vec3& from, const glm::vec3& delta) const;

    void FaceTarget(const glm::vec3& from);

    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::Rigidbody> projectileRB;
    glm::vec3 forwardAxis{0.0f, 0.0f, 1.0f};  // the throw's frame, horizontal unit vectors
    glm::vec3 sideAxis{1.0f, 0.0f, 0.0f};
    engine::physics::LayerMask floorLayers = engine::physics::LayerMask::none();
};
