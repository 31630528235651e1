#pragma once
// The rigid-body simulation of one scene world: bodies, one fixed step at a time, contact
// events and spatial queries. Bullet does the work behind this header; callers never see it.

#include "engine/physics/BodyDef.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/BodyPose.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsQueries.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace engine::physics {

/// Default fixed step, seconds.
inline constexpr float kDefaultStep = 0.02f;

/// Invariants and contracts:
/// - Handles: every function taking a BodyId accepts stale or null handles. Getters then return
///   a neutral value (zero, identity, false); setters do nothing and log a warning; destroyBody
///   is silently a no-op, so deferred double destruction is harmless.
/// - Not re-entrant: nothing calls back into the caller, so the caller may create, destroy or
///   change bodies at any time between steps, including while reading the event list.
/// - Determinism: the same sequence of calls gives bit-identical results on one build.
/// - Units: metres, seconds, kilograms, radians.
/// - Centre of mass is the body origin, whatever the collider offsets.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- World -----------------------------------------------------------------------------

    /// m/s², default (0, -9.81, 0). Wakes every body.
    void setGravity(glm::vec3 gravity);
    glm::vec3 gravity() const;

    /// Whether bodies on layers a and b collide and report to each other (default: all pairs
    /// do). Symmetric. Pairs already touching stop at once and get their Exit in the next step.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    /// Two triggers ignore each other unless this is set (default false).
    void setTriggersDetectTriggers(bool detect);

    /// Collision (non-trigger) contacts count as touching while the surfaces are closer than
    /// this (metres, default 0.01), so a body resting on the floor does not flicker in and out
    /// of contact. Trigger overlaps always need real penetration (separation < 0).
    void setContactTolerance(float metres);

    /// Advances the simulation by one fixed step of dt seconds (> 0; the caller accumulates
    /// frame time and calls this once per whole step). Applies pending kinematic moves, drag,
    /// forces and gravity, resolves contacts, then rebuilds the contact event list.
    void step(float dt = kDefaultStep);
    /// Number of steps taken so far.
    uint64_t stepCount() const;

    // ---- Bodies ----------------------------------------------------------------------------

    /// Creates a body. Bad values in `def` (mass <= 0, negative sizes, a mesh on a dynamic
    /// body, an out-of-range layer) are logged as errors and replaced by safe ones.
    BodyId createBody(const BodyDef& def);
    /// Removes the body; its handle goes stale. Pairs it was in get their Exit in the next step.
    void destroyBody(BodyId id);
    bool isValid(BodyId id) const;
    /// Live bodies, enabled or not.
    int bodyCount() const;

    uint64_t userId(BodyId id) const;
    void setUserId(BodyId id, uint64_t userId);

    /// A disabled body leaves the simulation and queries but keeps its state; its pairs get
    /// their Exit in the next step. Re-enabling before a step keeps them touching (Stay).
    void setEnabled(BodyId id, bool enabled);
    bool isEnabled(BodyId id) const;

    BodyMotion motion(BodyId id) const;
    /// Switches between dynamic and kinematic (static stays static: create a new body).
    void setKinematic(BodyId id, bool kinematic);
    bool isKinematic(BodyId id) const;
    void setTrigger(BodyId id, bool isTrigger);
    bool isTrigger(BodyId id) const;
    void setLayer(BodyId id, int layer);
    int layer(BodyId id) const;

    // ---- Pose and motion -------------------------------------------------------------------

    BodyPose pose(BodyId id) const;
    /// The pose blended between the previous step and the current one (alpha 0..1), for
    /// drawing between fixed steps.
    BodyPose interpolatedPose(BodyId id, float alpha) const;
    /// Teleports: no sweep, no velocity from the jump, wakes the body. Queries see it at once.
    void setPose(BodyId id, const BodyPose& pose);
    void setPosition(BodyId id, glm::vec3 position);
    void setRotation(BodyId id, glm::quat rotation);

    /// Kinematic bodies: the pose to reach by the end of the next step. During that step the
    /// body moves with the velocity this implies, so it pushes dynamic bodies and reports
    /// contacts. Dynamic bodies are teleported at the next step instead; static ones ignore it.
    void movePosition(BodyId id, glm::vec3 position);
    void moveRotation(BodyId id, glm::quat rotation);

    /// m/s. Kinematic bodies report the velocity of their last move and ignore the setter.
    glm::vec3 linearVelocity(BodyId id) const;
    void setLinearVelocity(BodyId id, glm::vec3 velocity);
    /// rad/s, world axes.
    glm::vec3 angularVelocity(BodyId id) const;
    void setAngularVelocity(BodyId id, glm::vec3 velocity);

    /// Dynamic bodies only; see ForceMode for units. Locked axes take nothing.
    void addForce(BodyId id, glm::vec3 force, ForceMode mode = ForceMode::Force);
    /// Force at a world point (metres): also turns the body about its origin.
    void addForceAtPosition(BodyId id, glm::vec3 force, glm::vec3 point,
                            ForceMode mode = ForceMode::Force);
    void addTorque(BodyId id, glm::vec3 torque, ForceMode mode = ForceMode::Force);

    void setUseGravity(BodyId id, bool useGravity);
    bool useGravity(BodyId id) const;
    /// 1/s, >= 0.
    void setDrag(BodyId id, float linearDrag, float angularDrag);
    float linearDrag(BodyId id) const;
    float angularDrag(BodyId id) const;
    /// kg, > 0; dynamic bodies only.
    void setMass(BodyId id, float mass);
    float mass(BodyId id) const;
    void setFreeze(BodyId id, AxisLock position, AxisLock rotation);
    AxisLock frozenPosition(BodyId id) const;
    AxisLock frozenRotation(BodyId id) const;

    /// A body at rest for a while sleeps (no simulation cost) until touched, moved or pushed.
    bool isSleeping(BodyId id) const;
    void wakeUp(BodyId id);
    /// Dynamic bodies: stops the body (zero velocity) and puts it to sleep now; anything that
    /// touches, moves or pushes it wakes it.
    void sleep(BodyId id);

    // ---- Contacts --------------------------------------------------------------------------

    /// The events of the last step, sorted by pair (A's index, then B's). Valid until the next
    /// step; reading does not consume them.
    /// - Which pairs: collisions need a dynamic body on one side (static and kinematic bodies
    ///   ignore each other); a trigger reports any dynamic, kinematic or static non-trigger body,
    ///   as long as one of the two can move (a static trigger never sees a static collider); two
    ///   triggers ignore each other unless setTriggersDetectTriggers(true). Layers must collide.
    /// - When: contacts are found inside the step at the poses the bodies start it with (after
    ///   pending kinematic moves and teleports), so a body carried into a trigger by step n is
    ///   reported Enter in step n + 1. Sleeping pairs keep reporting Stay.
    /// - Removal: a body destroyed, disabled or moved to a non-colliding layer while touching
    ///   gives each of its pairs exactly one Exit, in the next step, carrying the handles (the
    ///   destroyed one already stale) and the userIds it had.
    std::span<const ContactEvent> contactEvents() const;
    /// The points of one event from contactEvents(); same lifetime.
    std::span<const ContactPoint> contactPoints(const ContactEvent& event) const;

    // ---- Queries ---------------------------------------------------------------------------
    // Queries see enabled bodies at their current poses (including teleports since the last
    // step). "All hits" forms clear `hits`, report each body once (its nearest hit), sort by
    // distance and return the count; pass the same vector every frame to avoid allocation.
    // A zero direction, a negative distance or radius give no hits (with a warning).

    std::optional<QueryHit> rayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                    LayerMask mask = LayerMask::all(),
                                    QueryTriggers triggers = QueryTriggers::Ignore) const;
    int rayCastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                   std::vector<QueryHit>& hits, LayerMask mask = LayerMask::all(),
                   QueryTriggers triggers = QueryTriggers::Ignore) const;
    /// Every body overlapping or touching the sphere, in slot order.
    int overlapSphere(glm::vec3 centre, float radius, std::vector<OverlapHit>& hits,
                      LayerMask mask = LayerMask::all(),
                      QueryTriggers triggers = QueryTriggers::Ignore) const;
    /// Sweeps a sphere from `origin` along `direction` for up to maxDistance metres.
    int sphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                      std::vector<QueryHit>& hits, LayerMask mask = LayerMask::all(),
                      QueryTriggers triggers = QueryTriggers::Ignore) const;
    /// Sweeps a capsule whose cap centres are point1 and point2 (metres, world space).
    int capsuleCastAll(glm::vec3 point1, glm::vec3 point2, float radius, glm::vec3 direction,
                       float maxDistance, std::vector<QueryHit>& hits,
                       LayerMask mask = LayerMask::all(),
                       QueryTriggers triggers = QueryTriggers::Ignore) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
