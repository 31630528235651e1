// Cost of one physics step of the arena's load (4 fighters, 20 small projectile spheres, 10
// throwable crates on a floor box) and of ten arenas side by side, three ways: through the
// component layer (a World tick of one fixed step: transform sync, step, write-back and contact
// hooks delivered to a listener on every fighter and projectile; the floor, crates and perception
// volumes have none, and a fighter's listener hears its volume's triggers), through our
// PhysicsWorld (its contact events gathered and read) and through bare Bullet set up exactly as
// PhysicsWorld sets it up. The bodies are the game's: a fighter is what
// content/templates/fighter.json builds, a dynamic compound (the capsule collider sits 0.9 m above
// the body's origin) with its rotation frozen, plus the kinematic trigger sphere of its perception
// volume that follows it; a crate is content/templates/throwable.json's box. All three are driven
// the same way every step: fighters run in circles, projectiles are re-fired in turn, so the load
// stays awake and colliding. Each run reports allocations per step (operator new and Bullet's
// allocator both counted) once warmed up. Each arena's step() is kept out of line so that an
// instruction profile can count one step of each variant (callgrind --toggle-collect on it)
// without the set-up.
//
// The reference does what any program on Bullet must do for these bodies: the same filter rules
// for which pairs may touch, the same sleeping thresholds, inertia and sweep settings, the
// trigger spheres moved onto their fighters and their manifolds emptied before the step (so a
// trigger reports what this step found), and one walk over the manifolds after it to learn the
// touching pairs and their points. What it does not do is ours: handles, pair bookkeeping and
// enter/stay/exit events.

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "bench/common/AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

std::atomic<long long> g_bulletAllocations{0};  // the part of bench::allocations() made by Bullet

void* countingBulletAlloc(size_t size) {
    bench::countAllocation();
    ++g_bulletAllocations;
    return std::malloc(size);
}
void countingBulletFree(void* p) { std::free(p); }

constexpr float kDt = 0.02f;           // s
constexpr float kArenaSpacing = 50.0f; // m between arena centres
constexpr int kFighters = 4, kProjectiles = 20, kBoxes = 10;
constexpr int kWarmupSteps = 100;

// The game's shapes (content/templates/fighter.json, throwable.json).
constexpr float kFighterMass = 70.0f;            // kg
constexpr float kFighterRadius = 0.35f;          // m
constexpr float kFighterHeight = 1.8f;           // m, cap to cap
constexpr glm::vec3 kFighterCentre{0.0f, 0.9f, 0.0f};  // of the capsule and the perception sphere
constexpr float kPerceptionRadius = 3.0f;        // m, trigger
constexpr float kCrateMass = 8.0f;               // kg
constexpr float kCrateHalf = 0.3f;               // m
constexpr float kProjectileMass = 0.2f;          // kg
constexpr float kProjectileRadius = 0.1f;        // m

// Body placement shared by every variant, so they simulate the same thing. Fighter origins
// stand on the floor: the capsule rises from them.
glm::vec3 arenaOrigin(int arena) { return {kArenaSpacing * float(arena), 0.0f, 0.0f}; }
glm::vec3 fighterStart(int arena, int i) { return arenaOrigin(arena) + glm::vec3(-3.0f + 2.0f * float(i), 0.0f, 0.0f); }
glm::vec3 boxStart(int arena, int i) {
    return arenaOrigin(arena) + glm::vec3(-4.5f + float(i), kCrateHalf, 3.0f + 0.7f * float(i % 3));
}
glm::vec3 fighterVelocity(int i, long step) {
    const float phase = 0.05f * float(step) + 1.57f * float(i);
    return {3.0f * std::cos(phase), 0.0f, 3.0f * std::sin(phase)};
}
// Projectile p of an arena is (re)fired every 25 steps, staggered, from a fighter's chest toward the boxes.
bool firesNow(int p, long step) { return (step + p) % 25 == 0; }
glm::vec3 projectileStart(int arena, int p) { return fighterStart(arena, p % kFighters) + glm::vec3(0.0f, 1.7f, 0.5f); }
glm::vec3 projectileVelocity(int p) { return {0.4f * float(p % 5) - 0.8f, 1.0f, 12.0f}; }
glm::vec3 parked(int arena, int p) { return projectileStart(arena, p) + glm::vec3(0.0f, 50.0f, 0.0f); }

class OurArena {
public:
    explicit OurArena(int arenas) : arenas_(arenas) {
        using namespace engine::physics;
        for (int a = 0; a < arenas; ++a) {
            BodyDef floor;
            floor.motion = BodyMotion::Static;
            floor.shapes = {ShapeDef::box({20.0f, 0.5f, 20.0f})};
            floor.pose.position = arenaOrigin(a) + glm::vec3(0.0f, -0.5f, 0.0f);
            world_.createBody(floor);
            for (int i = 0; i < kFighters; ++i) {
                BodyDef def;
                def.shapes = {ShapeDef::capsule(kFighterRadius, kFighterHeight, Axis::Y, kFighterCentre)};
                def.mass = kFighterMass;
                def.freezeRotation = AxisLock{true, true, true};
                def.pose.position = fighterStart(a, i);
                fighters_.push_back(world_.createBody(def));
                BodyDef perception;
                perception.motion = BodyMotion::Kinematic;
                perception.isTrigger = true;
                perception.shapes = {ShapeDef::sphere(kPerceptionRadius, kFighterCentre)};
                perception.pose.position = fighterStart(a, i);
                perceptions_.push_back(world_.createBody(perception));
            }
            for (int i = 0; i < kBoxes; ++i) {
                BodyDef def;
                def.shapes = {ShapeDef::box(glm::vec3(kCrateHalf))};
                def.mass = kCrateMass;
                def.pose.position = boxStart(a, i);
                boxes_.push_back(world_.createBody(def));
            }
            for (int p = 0; p < kProjectiles; ++p) {
                BodyDef def;
                def.shapes = {ShapeDef::sphere(kProjectileRadius)};
                def.mass = kProjectileMass;
                def.continuousCollision = true;
                def.pose.position = parked(a, p);
                projectiles_.push_back(world_.createBody(def));
            }
        }
    }

    [[gnu::noinline]] void step() {
        for (int a = 0; a < arenas_; ++a) {
            for (int i = 0; i < kFighters; ++i) {
                const size_t at = size_t(a * kFighters + i);
                const auto id = fighters_[at];
                glm::vec3 v = fighterVelocity(i, steps_);
                v.y = world_.linearVelocity(id).y;
                world_.setLinearVelocity(id, v);
                // The perception volume follows its fighter, as the component layer moves it.
                world_.setPose(perceptions_[at], world_.pose(id));
            }
            for (int p = 0; p < kProjectiles; ++p) {
                if (!firesNow(p, steps_)) continue;
                const auto id = projectiles_[size_t(a * kProjectiles + p)];
                world_.setPosition(id, projectileStart(a, p));
                world_.setLinearVelocity(id, projectileVelocity(p));
            }
        }
        world_.step(kDt);
        ++steps_;
        // What a component layer does with the events: visit each, and the points of collisions.
        for (const auto& event : world_.contactEvents()) {
            eventCount_ += 1;
            for (const auto& point : world_.contactPoints(event)) sink_ += point.separation;
        }
    }

    engine::physics::PhysicsWorld& world() { return world_; }
    double eventsPerStep() const { return steps_ ? double(eventCount_) / double(steps_) : 0.0; }
    float sink() const { return sink_; }

private:
    engine::physics::PhysicsWorld world_;
    int arenas_;
    long steps_ = 0;
    long eventCount_ = 0;
    float sink_ = 0.0f;
    std::vector<engine::physics::BodyId> fighters_, perceptions_, boxes_, projectiles_;
};

/// Counts the contact hooks it hears, as a gameplay listener would look at them.
struct ContactCounter : engine::Component {
    long* count = nullptr;
    void onCollisionEnter(const engine::Collision& c) override { *count += 1 + long(c.contacts.size()); }
    void onCollisionStay(const engine::Collision& c) override { *count += 1 + long(c.contacts.size()); }
    void onCollisionExit(const engine::Collision&) override { ++*count; }
    void onTriggerEnter(engine::Collider&) override { ++*count; }
    void onTriggerExit(engine::Collider&) override { ++*count; }
};

class ComponentArena {
public:
    explicit ComponentArena(int arenas) : arenas_(arenas) {
        using namespace engine;
        PhysicsSystem& physics = world_.getOrAddSystem<PhysicsSystem>();
        for (int a = 0; a < arenas; ++a) {
            SceneObject& floor = world_.createObject("floor");
            floor.transform().setPosition(arenaOrigin(a) + glm::vec3(0.0f, -0.5f, 0.0f));
            floor.addComponent<BoxCollider>()->size = {40.0f, 1.0f, 40.0f};
            for (int i = 0; i < kFighters; ++i) {
                SceneObject& o = world_.createObject("fighter");
                o.transform().setPosition(fighterStart(a, i));
                auto* rb = o.addComponent<Rigidbody>();
                rb->mass = kFighterMass;
                rb->constraints.freezeRotation = {true, true, true};
                auto* capsule = o.addComponent<CapsuleCollider>();
                capsule->radius = kFighterRadius;
                capsule->height = kFighterHeight;
                capsule->centre = kFighterCentre;
                o.addComponent<ContactCounter>()->count = &hooks_;
                SceneObject& perception = world_.createObject("PerceptionVolume", &o.transform());
                auto* sphere = perception.addComponent<SphereCollider>();
                sphere->isTrigger = true;
                sphere->radius = kPerceptionRadius;
                sphere->centre = kFighterCentre;
                fighters_.push_back(rb);
            }
            for (int i = 0; i < kBoxes; ++i) {
                SceneObject& o = world_.createObject("crate");
                o.transform().setPosition(boxStart(a, i));
                o.addComponent<Rigidbody>()->mass = kCrateMass;
                o.addComponent<BoxCollider>()->size = glm::vec3(2.0f * kCrateHalf);
            }
            for (int p = 0; p < kProjectiles; ++p) {
                SceneObject& o = world_.createObject("projectile");
                o.transform().setPosition(parked(a, p));
                auto* rb = o.addComponent<Rigidbody>();
                rb->mass = kProjectileMass;
                rb->continuousCollision = true;
                o.addComponent<SphereCollider>()->radius = kProjectileRadius;
                o.addComponent<ContactCounter>()->count = &hooks_;
                projectiles_.push_back(rb);
            }
        }
        physics.flush();  // the bodies exist before the first step, as in the other variants
    }

    [[gnu::noinline]] void step() {
        for (int a = 0; a < arenas_; ++a) {
            for (int i = 0; i < kFighters; ++i) {
                engine::Rigidbody* rb = fighters_[size_t(a * kFighters + i)];
                glm::vec3 v = fighterVelocity(i, steps_);
                v.y = rb->velocity().y;
                rb->setVelocity(v);
            }
            for (int p = 0; p < kProjectiles; ++p) {
                if (!firesNow(p, steps_)) continue;
                engine::Rigidbody* rb = projectiles_[size_t(a * kProjectiles + p)];
                rb->setPosition(projectileStart(a, p));
                rb->setVelocity(projectileVelocity(p));
            }
        }
        world_.tick(kDt);  // exactly one fixed step
        ++steps_;
    }

    double hooksPerStep() const { return steps_ ? double(hooks_) / double(steps_) : 0.0; }

private:
    engine::World world_;
    int arenas_;
    long steps_ = 0;
    long hooks_ = 0;
    std::vector<engine::Rigidbody*> fighters_, projectiles_;  // live as long as world_
};

btVector3 bt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }

// PhysicsWorld's settings, written out for the reference.
constexpr float kSleepLinear = 0.05f;   // m/s
constexpr float kSleepAngular = 0.05f;  // rad/s
constexpr float kContactTolerance = 0.01f;  // m

bool isTrigger(const btCollisionObject* o) { return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0; }
bool isDynamic(const btCollisionObject* o) { return !o->isStaticOrKinematicObject(); }
// Bullet marks a kinematic body static too (it has no mass): static here means never moving.
bool isStill(const btCollisionObject* o) { return o->isStaticObject() && !o->isKinematicObject(); }

/// PhysicsWorld's pair rules with every layer colliding: two triggers never meet, a trigger
/// meets what moves or is moved (a kinematic trigger meets the floor), a solid pair needs a
/// dynamic body.
struct BarePairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        if (isTrigger(a) && isTrigger(b)) return false;
        if (isTrigger(a) || isTrigger(b)) return !isStill(a) || !isStill(b);
        return isDynamic(a) || isDynamic(b);
    }
};

class BareArena {
public:
    explicit BareArena(int arenas) : arenas_(arenas) {
        broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
        world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
        world_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world_->setForceUpdateAllAabbs(false);
        for (int a = 0; a < arenas; ++a) {
            add(std::make_unique<btBoxShape>(btVector3(20.0f, 0.5f, 20.0f)), 0.0f,
                arenaOrigin(a) + glm::vec3(0.0f, -0.5f, 0.0f));
            for (int i = 0; i < kFighters; ++i) {
                btRigidBody* body = add(offset(std::make_unique<btCapsuleShape>(kFighterRadius, kFighterHeight - 2.0f * kFighterRadius)),
                                        kFighterMass, fighterStart(a, i));
                body->setAngularFactor(btVector3(0, 0, 0));
                fighters_.push_back(body);
                btRigidBody* perception = add(offset(std::make_unique<btSphereShape>(kPerceptionRadius)), 0.0f, fighterStart(a, i));
                perception->setCollisionFlags(perception->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
                perception->forceActivationState(DISABLE_DEACTIVATION);
                perceptions_.push_back(perception);
            }
            for (int i = 0; i < kBoxes; ++i) add(std::make_unique<btBoxShape>(btVector3(kCrateHalf, kCrateHalf, kCrateHalf)), kCrateMass, boxStart(a, i));
            for (int p = 0; p < kProjectiles; ++p) {
                btRigidBody* body = add(std::make_unique<btSphereShape>(kProjectileRadius), kProjectileMass, parked(a, p));
                // Half the smallest extent, and a sphere inside it, as PhysicsWorld sets them.
                body->setCcdMotionThreshold(kProjectileRadius);
                body->setCcdSweptSphereRadius(0.8f * kProjectileRadius);
                projectiles_.push_back(body);
            }
        }
    }

    ~BareArena() {
        for (auto& body : bodies_) world_->removeRigidBody(body.get());
    }

    [[gnu::noinline]] void step() {
        for (int a = 0; a < arenas_; ++a) {
            for (int i = 0; i < kFighters; ++i) {
                const size_t at = size_t(a * kFighters + i);
                btRigidBody* body = fighters_[at];
                btVector3 v = bt(fighterVelocity(i, steps_));
                v.setY(body->getLinearVelocity().y());
                body->setLinearVelocity(v);
                body->activate(true);
                btRigidBody* perception = perceptions_[at];
                perception->setWorldTransform(body->getWorldTransform());
                perception->setInterpolationWorldTransform(body->getWorldTransform());
                world_->updateSingleAabb(perception);
            }
            for (int p = 0; p < kProjectiles; ++p) {
                if (!firesNow(p, steps_)) continue;
                btRigidBody* body = projectiles_[size_t(a * kProjectiles + p)];
                btTransform t = body->getWorldTransform();
                t.setOrigin(bt(projectileStart(a, p)));
                body->setWorldTransform(t);
                body->setInterpolationWorldTransform(t);
                body->setLinearVelocity(bt(projectileVelocity(p)));
                body->activate(true);
                world_->updateSingleAabb(body);
            }
        }
        clearTriggerManifolds();
        world_->stepSimulation(kDt, 0, kDt);
        readContacts();
        ++steps_;
    }

    double pairsPerStep() const { return steps_ ? double(pairs_) / double(steps_) : 0.0; }
    float sink() const { return sink_; }

private:
    /// The shape as a compound with one child at the fighter's centre, as a collider with a
    /// centre becomes.
    std::unique_ptr<btCollisionShape> offset(std::unique_ptr<btCollisionShape> child) {
        auto compound = std::make_unique<btCompoundShape>(true, 1);
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), bt(kFighterCentre)), child.get());
        children_.push_back(std::move(child));
        return compound;
    }

    btRigidBody* add(std::unique_ptr<btCollisionShape> shape, float mass, glm::vec3 position) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform.setOrigin(bt(position));
        auto body = std::make_unique<btRigidBody>(info);
        body->setSleepingThresholds(kSleepLinear, kSleepAngular);
        world_->addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        shapes_.push_back(std::move(shape));
        bodies_.push_back(std::move(body));
        return bodies_.back().get();
    }

    void clearTriggerManifolds() {
        for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
            btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
            if (manifold->getNumContacts() == 0) continue;
            if (!manifold->getBody0()->isActive() && !manifold->getBody1()->isActive()) continue;
            if (isTrigger(manifold->getBody0()) || isTrigger(manifold->getBody1())) manifold->clearManifold();
        }
    }

    void readContacts() {
        for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
            const bool trigger = isTrigger(manifold->getBody0()) || isTrigger(manifold->getBody1());
            const float limit = trigger ? 0.0f : kContactTolerance;
            bool touching = false;
            for (int i = 0; i < manifold->getNumContacts(); ++i) {
                const btManifoldPoint& p = manifold->getContactPoint(i);
                if (p.getDistance() >= limit) continue;
                touching = true;
                if (!trigger) sink_ += p.getDistance();
            }
            pairs_ += touching ? 1 : 0;
        }
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    BarePairFilter filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btCollisionShape>> children_;  // before shapes_: compounds point at them
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btRigidBody*> fighters_, perceptions_, projectiles_;
    int arenas_;
    long steps_ = 0;
    long pairs_ = 0;
    float sink_ = 0.0f;
};

template <class Arena>
void runSteps(benchmark::State& state, Arena& arena) {
    for (int i = 0; i < kWarmupSteps; ++i) arena.step();
    const bench::AllocationCount allocations;
    const long long bulletBefore = g_bulletAllocations.load();
    for (auto _ : state) arena.step();
    const double steps = double(state.iterations());
    state.counters["allocs/step"] = benchmark::Counter(double(allocations.count()) / steps);
    state.counters["bullet_allocs/step"] = benchmark::Counter(double(g_bulletAllocations.load() - bulletBefore) / steps);
    state.counters["bodies"] = double(state.range(0) * (1 + 2 * kFighters + kBoxes + kProjectiles));
}

void BM_OurLayerStep(benchmark::State& state) {
    OurArena arena(int(state.range(0)));
    runSteps(state, arena);
    state.counters["events/step"] = arena.eventsPerStep();
    benchmark::DoNotOptimize(arena.sink());
}
BENCHMARK(BM_OurLayerStep)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_ComponentLayerStep(benchmark::State& state) {
    ComponentArena arena(int(state.range(0)));
    runSteps(state, arena);
    state.counters["hooks+points/step"] = arena.hooksPerStep();
}
BENCHMARK(BM_ComponentLayerStep)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_BareBulletStep(benchmark::State& state) {
    BareArena arena(int(state.range(0)));
    runSteps(state, arena);
    state.counters["touching_pairs/step"] = arena.pairsPerStep();
    benchmark::DoNotOptimize(arena.sink());
}
BENCHMARK(BM_BareBulletStep)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// A fighter's queries in one frame on the typical load: a ground ray, an attack-range sphere
// overlap and a dash capsule sweep, into reused result vectors.
void BM_FighterQueries(benchmark::State& state) {
    OurArena arena(1);
    for (int i = 0; i < kWarmupSteps; ++i) arena.step();
    auto& world = arena.world();
    std::vector<engine::physics::QueryHit> hits;
    std::vector<engine::physics::OverlapHit> overlaps;
    hits.reserve(64);
    overlaps.reserve(64);
    const glm::vec3 at = fighterStart(0, 1);
    auto queries = [&] {
        benchmark::DoNotOptimize(world.rayCast(at + glm::vec3(0.0f, 0.5f, 0.0f), {0.0f, -1.0f, 0.0f}, 2.0f));
        world.overlapSphere(at, 2.5f, overlaps);
        world.capsuleCastAll(at + glm::vec3(0.0f, 0.4f, 0.0f), at + glm::vec3(0.0f, 1.4f, 0.0f), 0.4f,
                             {0.0f, 0.0f, 1.0f}, 6.0f, hits);
        benchmark::DoNotOptimize(hits.data());
    };
    queries();  // the world's query scratch lists grow to their size on first use
    const bench::AllocationCount allocations;
    for (auto _ : state) queries();
    state.counters["allocs/frame"] = benchmark::Counter(double(allocations.count()) / double(state.iterations()));
    state.counters["sweep_hits"] = double(hits.size());
}
BENCHMARK(BM_FighterQueries)->Unit(benchmark::kMicrosecond);

// Bullet's allocator is set before any Bullet object exists (static initialisation of this file).
const bool g_bulletCounted = [] {
    btAlignedAllocSetCustom(countingBulletAlloc, countingBulletFree);
    return true;
}();

}  // namespace
