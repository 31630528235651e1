#pragma once
// Internals of PhysicsWorld. Only the physics .cpp files include this (it pulls in Bullet).

#include "engine/physics/PhysicsWorld.h"

#include <array>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

namespace engine::physics {

inline btVector3 toBt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 toGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(glm::quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

/// Bullet keeps "predictive" contacts of continuous-collision bodies until the start of the
/// next step, and removing a body does not clear them: walking the manifolds after removing a
/// fast projectile would read the freed body. This world lets us drop them first; Bullet
/// recreates them in the next step anyway.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void dropPredictiveContacts() { releasePredictiveContacts(); }
};

/// One slot of the body table. A slot is reused after destruction with a higher generation;
/// `alive` is false while it is on the free list.
struct Body {
    uint32_t generation = 1;
    uint32_t index = 0;
    bool alive = false;

    // Owned Bullet objects. `children` and `meshArrays` back the root shape of a compound or
    // mesh body, and `meshes` keeps the vertex data those arrays point into alive.
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshArrays;
    std::vector<std::shared_ptr<const TriangleMesh>> meshes;
    bool hasMesh = false;

    BodyMotion motion = BodyMotion::Dynamic;
    // Mirrored on the Bullet object, where contact scans read it: CF_NO_CONTACT_RESPONSE is set
    // exactly while `trigger` is (applyMotionState), and its user index is `index`.
    bool trigger = false;
    bool gravity = true;
    bool enabled = true;
    bool inWorld = false;
    float linearDrag = 0.0f;   // 1/s
    float angularDrag = 0.0f;  // 1/s
    float mass = 1.0f;         // kg, as asked (static and kinematic bodies act infinite)
    btVector3 unitInertia{0.1f, 0.1f, 0.1f};  // kg·m² per kg of mass, principal axes
    int layer = 0;
    AxisLock freezePosition;
    AxisLock freezeRotation;
    uint64_t userId = 0;

    // Pending movePosition / moveRotation, applied at the start of the next step.
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    btVector3 movePosition{0, 0, 0};
    btQuaternion moveRotation = btQuaternion::getIdentity();

    // Pose at the start of the last step, for interpolatedPose().
    btVector3 previousPosition{0, 0, 0};
    btQuaternion previousRotation = btQuaternion::getIdentity();

    BodyId id() const { return BodyId{index, generation}; }
    bool isDynamic() const { return motion == BodyMotion::Dynamic; }
};

/// Decides which broadphase pairs become contacts: the layer matrix, trigger rules and the
/// rule that two non-dynamic bodies never collide (only a trigger among them may report).
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld::Impl& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    const PhysicsWorld::Impl& world_;
};

/// A handle as one integer that orders as (index, generation).
inline uint64_t handleKey(BodyId id) { return (uint64_t(id.index) << 32) | id.generation; }

/// A touching pair in one step, keyed by its two handles with A the lower slot index.
struct PairRecord {
    BodyId a;
    BodyId b;
    uint64_t userIdA = 0;
    uint64_t userIdB = 0;
    bool trigger = false;
    uint32_t firstPoint = 0;
    uint32_t pointCount = 0;
};

/// A manifold found touching in this step, before pairs are merged. Small, because the list is
/// sorted every step: the bodies are read again from the manifold afterwards.
struct RawContact {
    // (A's slot << 32) | B's slot. Every body a manifold names is alive, and a live slot has
    // one generation, so this orders exactly as the two full handles would.
    uint64_t slots = 0;
    uint32_t manifold = 0;  // index in the dispatcher, which is also the tie-break for determinism
    bool swapped = false;   // manifold body 0 is our B
    bool trigger = false;
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Construction order matters: the world refers to all the others.
    btDefaultCollisionConfiguration collisionConfig;
    btCollisionDispatcher dispatcher{&collisionConfig};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter{*this};
    std::unique_ptr<DynamicsWorld> world;

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::array<uint32_t, kLayerCount> layerCollides{};  // bit b of [a]: layers a and b collide
    bool triggersDetectTriggers = false;
    float contactTolerance = 0.01f;  // metres
    uint64_t steps = 0;

    // Slots, each heap-held so the Body* that Bullet keeps as user pointer never moves.
    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<uint32_t> freeSlots;
    int liveCount = 0;

    // Contact bookkeeping, reused every step.
    std::vector<RawContact> raw;
    std::vector<RawContact> rawScratch;  // sortRawContacts' second buffer
    std::vector<uint32_t> slotStarts;    // sortRawContacts' bucket starts, one per slot + 1
    std::vector<PairRecord> previousPairs;
    std::vector<PairRecord> currentPairs;
    std::vector<ContactPoint> points;
    std::vector<ContactEvent> events;
    // The two objects of every manifold (touching or not) as the last step left them, so that
    // wakeTouching walks one small array instead of every manifold. Stale once a body leaves
    // the world.
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> manifoldBodies;
    bool manifoldBodiesValid = false;

    // Query scratch (queries never call out, so one set serves them all).
    std::vector<QueryHit> scratchHits;
    std::vector<const Body*> scratchBodies;

    Body* find(BodyId id);
    const Body* find(BodyId id) const;
    /// find() that logs a warning naming `what` when the handle is stale.
    Body* findForChange(BodyId id, std::string_view what);

    static Body* bodyOf(const btCollisionObject* object) {
        return object ? static_cast<Body*>(object->getUserPointer()) : nullptr;
    }
    /// Body::trigger and Body::index of an object that is ours, without reading the Body.
    static bool isTriggerObject(const btCollisionObject* object) {
        return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    }
    static uint32_t slotOf(const btCollisionObject* object) { return uint32_t(object->getUserIndex()); }

    bool layersCollide(int a, int b) const { return (layerCollides[a] >> b) & 1u; }

    void addToWorld(Body& body);
    void removeFromWorld(Body& body);
    /// Re-inserts the body so the broadphase re-applies the pair filter to it.
    void refreshPairs(Body& body);
    /// Wakes every body that has a manifold with `body` (so nothing stays asleep in mid-air
    /// when its support goes away).
    void wakeTouching(const Body& body);
    /// Bullet flags, mass, inertia, factors and gravity from our fields.
    void applyMotionState(Body& body);
    void applyFactors(Body& body);
    void applyGravity(Body& body);

    /// Before Bullet's step: each body's start pose (for interpolatedPose), its pending
    /// movePosition / moveRotation, then its drag.
    void prepareStep(float dt);
    void applyPendingMove(Body& body);
    void applyDrag(Body& body, float dt);
    /// Drops the points of trigger pairs the coming narrowphase will recompute.
    void clearTriggerManifolds();
    void gatherContacts();
    /// Orders `raw` by (A's slot, B's slot, manifold).
    void sortRawContacts();
};

/// Builds the collision shape of `def` into `body` (shape, children, mesh arrays) and computes
/// the inertia per kilogram. Logs and skips or clamps bad colliders; with no usable
/// collider left the body gets an empty shape that touches nothing.
void buildShape(Body& body, const BodyDef& def);

}  // namespace engine::physics
