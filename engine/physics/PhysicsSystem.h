#pragma once
// The physics facility of a World: owns the PhysicsWorld, builds bodies from the Rigidbody and
// collider components, steps once per fixed step, moves transforms and delivers contacts to the
// components' hooks. Reach it with world.getOrAddSystem<PhysicsSystem>(); add it at start-up,
// before any collider exists (systems are added while the world walks them otherwise).
//
// A fixed step (physicsStep), after the components' onPhysicsStep:
//   1. pending bodies are built (also done before every query and Rigidbody call);
//   2. every body whose object's transform was changed since the last step (by game code) is
//      teleported there; layer changes are taken over;
//   3. one PhysicsWorld step;
//   4. dynamic and kinematic bodies' poses are written to their transforms;
//   5. contacts are delivered in the world's event order (pairs by body slot), each to both
//      sides: triggers to onTriggerEnter/Stay/Exit(other collider) of the components of the
//      collider's object (and of its Rigidbody's object when that differs), collisions to
//      onCollisionEnter/Stay/Exit(Collision) of the components of the body's object. Only
//      components whose type overrides the hook are called (Component::overriddenHooks), and
//      an object with no such component costs one bit test.
//
// Contact rules, beyond the PhysicsWorld's (see its header):
// - Enter, then Stay every step while touching, then Exit, once each, for both sides.
// - Only enabled components of active objects that are not being destroyed hear anything.
// - A collider or Rigidbody disabled, deactivated or destroyed while touching ends its pairs at
//   once: each partner gets its Exit then (the leaving collider is still valid in that call),
//   the leaving side gets nothing. Rebuilding a body (refresh(), a collider joining or leaving
//   a compound) ends its pairs the same way; those still touching begin again next step.
// - Hooks may destroy, deactivate, enable or move anything; events of bodies gone by then are
//   skipped.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <array>
#include <vector>

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
struct Collision;
using QueryTriggers = physics::QueryTriggers;
using LayerMask = physics::LayerMask;

/// A mask of the named layers (engine::layers); unknown names are left out.
LayerMask layerMask(std::initializer_list<std::string_view> names);

class PhysicsSystem final : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// The simulation itself, for what the components do not cover. Bodies created here
    /// directly are simulated but never reported to components or queries.
    physics::PhysicsWorld& bodies() { return world_; }
    const physics::PhysicsWorld& bodies() const { return world_; }

    /// Defaults: every pair of layers collides, except the UI layer, which collides with none.
    void setLayersCollide(int a, int b, bool collide) { world_.setLayersCollide(a, b, collide); }
    bool layersCollide(int a, int b) const { return world_.layersCollide(a, b); }
    void setGravity(const glm::vec3& metresPerSecondSquared) { world_.setGravity(metresPerSecondSquared); }
    glm::vec3 gravity() const { return world_.gravity(); }

    void physicsStep(float dt) override;
    /// Interpolating bodies' transforms are blended between the last two steps.
    void frame(float dt, float unscaledDt) override;

    // ---- Queries: bodies at their current poses, pending bodies built first ----------------
    // "All" forms clear `hits` and sort by distance; pass the same vector every frame.

    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = physics::kMaxQueryDistance,
                                      LayerMask mask = LayerMask::all(),
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    int raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                   std::vector<RaycastHit>& hits, LayerMask mask = LayerMask::all(),
                   QueryTriggers triggers = QueryTriggers::Ignore);
    /// Colliders overlapping or touching the sphere (each body once, compounds by the shapes
    /// whose bounds reach it).
    int overlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& hits,
                      LayerMask mask = LayerMask::all(), QueryTriggers triggers = QueryTriggers::Ignore);
    int sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                      std::vector<RaycastHit>& hits, LayerMask mask = LayerMask::all(),
                      QueryTriggers triggers = QueryTriggers::Ignore);
    /// Sweeps a capsule whose cap centres are point0 and point1 (world metres).
    int capsuleCastAll(const glm::vec3& point0, const glm::vec3& point1, float radius, const glm::vec3& direction,
                       float maxDistance, std::vector<RaycastHit>& hits, LayerMask mask = LayerMask::all(),
                       QueryTriggers triggers = QueryTriggers::Ignore);

    /// Builds the bodies of components enabled since the last step. Cheap when nothing is pending.
    void flush() {
        if (!dirtyColliders_.empty() || !dirtyBodies_.empty()) flushPending();
    }
    /// Live bodies made from components.
    int componentBodyCount() const { return static_cast<int>(live_.size()); }
    /// Changes whenever a body on one of `layers` appears, goes, is rebuilt, changes layer or
    /// moves (by its transform or by the simulation): while it stays the same, a query against
    /// those layers answers as it did.
    uint64_t geometryVersion(LayerMask layers) const;

    // ---- Component registration (called by the components) ----------------------------------
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void refreshCollider(Collider& collider);
    void addRigidbody(Rigidbody& body);
    void removeRigidbody(Rigidbody& body);
    /// Teleports a Rigidbody's body and transform together.
    void teleport(Rigidbody& body, const glm::vec3& position, const glm::quat& rotation);

private:
    /// What the system knows of one body it built. Raw pointers are safe: a record is dropped
    /// (removeCollider / removeRigidbody) before any component it names can be freed.
    struct Record {
        physics::BodyId id;
        SceneObject* owner = nullptr;      // its pose source and the object collision hooks go to
        SceneObject* alsoNotify = nullptr; // a trigger's Rigidbody object, when it differs
        Rigidbody* rigidbody = nullptr;    // the Rigidbody of a compound (not of a follower trigger)
        Rigidbody* attached = nullptr;     // what colliders report as attachedRigidbody
        std::vector<Collider*> colliders;  // first = primary
        Ref<Collider> primary;             // colliders.front() (unset when empty), as contacts name it
        glm::vec3 lastPosition{0.0f};      // the transform pose last pushed or written
        glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 preStepVelocity{0.0f};   // m/s, before the current step
        int layer = 0;
        int livePos = -1;                  // index in live_
        bool writesBack = false;           // dynamic or kinematic Rigidbody body
        bool alive = false;
    };
    struct Pair {
        physics::BodyId a;
        physics::BodyId b;
        bool trigger = false;
        // Whether each side has been told the pair began (only those hear its Exit).
        bool heardA = false;
        bool heardB = false;
        uint64_t key() const { return (uint64_t(a.index) << 32) | b.index; }
    };
    /// One hook delivery planned for this step; validated again just before it runs.
    struct Action {
        physics::ContactPhase phase;
        bool trigger;
        physics::BodyId a;
        physics::BodyId b;
        Ref<Collider> colliderA;
        Ref<Collider> colliderB;
        int event = -1;  // index in the world's event list, -1 for none (no points)
        bool heardA = false;  // Exit only: which sides heard the Enter
        bool heardB = false;
        int pair = -1;  // Enter and Stay: the pair's index in pairs_ once this step's pairs stand
    };
    /// An Exit owed to one side because its partner left.
    struct PendingExit {
        bool trigger;
        Ref<SceneObject> receiver;
        Ref<SceneObject> receiverAlso;
        Ref<Collider> other;
        Ref<Rigidbody> otherRigidbody;
        Ref<SceneObject> otherOwner;
    };

    void flushPending();
    void markDirty(Collider& collider);
    void markDirty(Rigidbody& body);
    Rigidbody* nearestRigidbody(const Collider& collider) const;
    void buildOwnBody(Collider& collider, Rigidbody* follow);
    void buildCompound(Rigidbody& body);
    Record& newRecord(physics::BodyId id);
    Record* record(physics::BodyId id);
    void destroyRecord(physics::BodyId id);
    void drainExits();

    void dispatchContacts();
    /// The standing pair an Enter or Stay action is about, or null once it has gone.
    Pair* findPair(const Action& action);
    void deliver(const Action& action);
    void deliverTo(SceneObject* object, physics::ContactPhase phase, bool trigger, Collider* other,
                   const Collision* collision);
    bool toHit(const physics::QueryHit& hit, RaycastHit& out);
    Collider* pickCollider(Record& rec, const glm::vec3& point) const;

    physics::PhysicsWorld world_;
    std::vector<Record> records_;  // by body slot index
    std::vector<uint32_t> live_;   // slot indices of live records
    std::array<uint64_t, 32> layerVersions_{};  // bumped per layer: see geometryVersion
    void touchLayer(int layer) { ++layerVersions_[static_cast<size_t>(layer) & 31u]; }
    std::vector<Collider*> dirtyColliders_;
    std::vector<Rigidbody*> dirtyBodies_;
    bool flushing_ = false;

    std::vector<Pair> pairs_;  // touching pairs, sorted by key
    std::vector<Pair> nextPairs_;
    std::vector<Action> actions_;
    std::vector<physics::ContactPoint> flipped_;
    std::vector<PendingExit> exits_;
    int exitHold_ = 0;  // > 0 while exits must wait (inside a flush)
    bool draining_ = false;

    std::vector<physics::QueryHit> queryHits_;
    std::vector<physics::OverlapHit> overlapHits_;
    std::vector<Collider*> gather_;  // scratch for subtree walks
};

}  // namespace engine
