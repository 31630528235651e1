// PhysicsWorld: the body table, body operations and the fixed step.

#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::physics {

namespace {

// Bullet's defaults (0.8 m/s, 1 rad/s) put slow-sliding bodies to sleep, which zeroes their
// velocity; gameplay needs slow motion to carry on, so a body sleeps only when nearly still.
constexpr float kSleepLinear = 0.05f;   // m/s
constexpr float kSleepAngular = 0.05f;  // rad/s

// Every body joins the broadphase in one group that collides with all; PairFilter does the
// real filtering. Bullet's own sweeps (continuous collision) still test these bits.
constexpr int kFilterGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kFilterMask = btBroadphaseProxy::AllFilter;

bool isFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string handleText(BodyId id) {
    return "(index " + std::to_string(id.index) + ", generation " + std::to_string(id.generation) + ")";
}

/// A unit quaternion, or nullopt for a zero or non-finite one.
std::optional<btQuaternion> unitRotation(glm::quat q) {
    // The length is tested before the division, so neither a division by almost nothing nor a NaN
    // can reach Bullet's transforms.
    float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (!std::isfinite(length) || length < 1e-6f) return std::nullopt;
    return toBt(q) / length;
}

// Guards the setters: a bad vector is logged under the public method's name and the caller returns
// without touching the body. One NaN let into a pose or velocity would spread to whatever the body
// touches.
bool checkVector(glm::vec3 v, std::string_view what) {
    if (isFinite(v)) return true;
    log::error(std::string("PhysicsWorld.") + std::string(what) + ": non-finite vector ignored");
    return false;
}

// Bullet multiplies forces and impulses by this factor per axis, so 0 locks and 1 leaves free: a
// lock on y alone gives (1, 0, 1).
btVector3 lockFactor(AxisLock lock) {
    return btVector3(lock.x ? 0.0f : 1.0f, lock.y ? 0.0f : 1.0f, lock.z ? 0.0f : 1.0f);
}

}  // namespace

// ---- Pair filter ---------------------------------------------------------------------------

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    // Bullet asks this when two boxes begin to overlap, not on every step. A change to a layer,
    // trigger flag or motion therefore has no effect on existing pairs until refreshPairs or a
    // re-insertion makes Bullet ask again.
    const Body* a = PhysicsWorld::Impl::bodyOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const Body* b = PhysicsWorld::Impl::bodyOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (!a || !b) return true;  // not ours (cannot happen today); let Bullet decide
    // The layer table comes first and rules out triggers as well as solid contacts.
    if (!world_.layersCollide(a->layer, b->layer)) return false;
    // Two triggers are decided by the world's switch alone; how they move does not matter here.
    if (a->trigger && b->trigger) return world_.triggersDetectTriggers;
    // Static pairs never reach the narrowphase (both asleep), so only a moving body counts.
    if (a->trigger || b->trigger) return a->motion != BodyMotion::Static || b->motion != BodyMotion::Static;
    // Two solid bodies need at least one that can be pushed, so kinematic against static and
    // kinematic against kinematic make no pair. A kinematic trigger against a static body does, by
    // the line above.
    return a->isDynamic() || b->isDynamic();
}

// ---- Impl ----------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
    // One 32-bit mask per layer, with bit b of entry a meaning that a and b collide. All ones lets
    // every pair collide until setLayersCollide says otherwise.
    layerCollides.fill(0xFFFFFFFFu);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world = std::make_unique<DynamicsWorld>(&dispatcher, &broadphase, &solver, &collisionConfig);
    world->setGravity(toBt(gravity));
    // Sleeping bodies and statics do not move unless we move them, and every such move calls
    // updateSingleAabb, so recomputing their boxes each step is wasted work.
    world->setForceUpdateAllAabbs(false);
    // Capacity is set aside up front so that early steps rarely allocate; these are starting
    // sizes, not limits.
    raw.reserve(64);
    rawScratch.reserve(64);
    slotStarts.reserve(64);
    previousPairs.reserve(64);
    currentPairs.reserve(64);
    points.reserve(256);
    events.reserve(64);
    manifoldBodies.reserve(256);
}

PhysicsWorld::Impl::~Impl() {
    // Bodies must leave the world before their Bullet objects die.
    for (auto& body : bodies) {
        // Calls Bullet directly instead of removeFromWorld, since waking neighbours is pointless
        // when everything is going. Dead slots are skipped because destroyBody has already reset
        // their rigid body.
        if (body->alive && body->inWorld) world->removeRigidBody(body->rigid.get());
    }
    // The world keeps raw pointers to the dispatcher, broadphase, solver and configuration, so it
    // is destroyed here while those members still exist.
    world.reset();
}

// Resolves a handle to its slot, or null when the index is out of range, the slot is empty or the
// slot has been reused. If slot 4 was freed at generation 2 and refilled at generation 3, a handle
// (4, 2) no longer matches.
Body* PhysicsWorld::Impl::find(BodyId id) {
    if (id.index >= bodies.size()) return nullptr;
    Body* body = bodies[id.index].get();
    return body->alive && body->generation == id.generation ? body : nullptr;
}

const Body* PhysicsWorld::Impl::find(BodyId id) const {
    return const_cast<Impl*>(this)->find(id);
}

// Used by operations that change a body, so that a stale handle leaves a warning. Getters use find
// instead and quietly return a default.
Body* PhysicsWorld::Impl::findForChange(BodyId id, std::string_view what) {
    Body* body = find(id);
    if (!body) log::warning("PhysicsWorld." + std::string(what) + ": stale body handle " + handleText(id));
    return body;
}

void PhysicsWorld::Impl::addToWorld(Body& body) {
    // Does nothing for a disabled body or one already inserted, so callers need not check. Bullet
    // must not be given the same body twice.
    if (body.inWorld || !body.enabled) return;
    world->addRigidBody(body.rigid.get(), kFilterGroup, kFilterMask);
    body.inWorld = true;
    // addRigidBody resets gravity on non-static bodies; restore ours.
    applyGravity(body);
}

void PhysicsWorld::Impl::removeFromWorld(Body& body) {
    if (!body.inWorld) return;
    // The order matters. Clearing the flag before wakeTouching makes that call read the live
    // manifold list, not the copy from the last step. Waking must come before removeRigidBody,
    // because removal releases the manifolds that tell who the neighbours are.
    world->dropPredictiveContacts();
    manifoldBodiesValid = false;  // manifolds go from here on
    wakeTouching(body);
    world->removeRigidBody(body.rigid.get());
    body.inWorld = false;
}

// Takes the body out and puts it back so that the broadphase finds its overlaps afresh and
// PairFilter judges them by the current settings. Its contacts are lost and its neighbours woken.
// A body outside the world needs nothing, as it will be filtered when it is inserted.
void PhysicsWorld::Impl::refreshPairs(Body& body) {
    if (!body.inWorld) return;
    removeFromWorld(body);
    addToWorld(body);
    // Wakes the body so that it reacts to a pair gained or lost; static bodies are left asleep.
    if (!body.rigid->isStaticObject()) body.rigid->activate(true);
}

void PhysicsWorld::Impl::wakeTouching(const Body& body) {
    const btCollisionObject* self = body.rigid.get();
    auto wake = [](const btCollisionObject* other) {
        // activate(true) skips Bullet's own test for static and kinematic bodies, so that test is
        // made here.
        if (!other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
    };
    const int count = dispatcher.getNumManifolds();
    // Between steps the manifold list only shrinks through removeFromWorld (queries add
    // manifolds only while they run), so the last step's copy of its bodies is the same set.
    if (manifoldBodiesValid && manifoldBodies.size() == size_t(count)) {
        // The copied pairs avoid asking the dispatcher for each manifold. A body can stand on
        // either side of a pair, so both are compared.
        for (const auto& [body0, body1] : manifoldBodies) {
            if (body0 == self) wake(body1);
            else if (body1 == self) wake(body0);
        }
        return;
    }
    // Fallback when the copy is out of date or its size differs. A manifold can exist with no
    // contact points, so a neighbour whose box merely overlaps may be woken too.
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (manifold->getBody0() == self) other = manifold->getBody1();
        else if (manifold->getBody1() == self) other = manifold->getBody0();
        if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

// Brings the Bullet body into line with body.motion and body.trigger. Switching between dynamic
// and the other motions must happen outside the world, as setKinematic does, because Bullet sorts
// bodies into lists on insertion.
void PhysicsWorld::Impl::applyMotionState(Body& body) {
    btRigidBody& rigid = *body.rigid;
    // Clears the three flags set from our state, so nothing of the earlier motion or trigger
    // setting survives, and keeps the others.
    int flags = rigid.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                              btCollisionObject::CF_KINEMATIC_OBJECT |
                                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (body.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body.motion == BodyMotion::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    if (body.isDynamic()) {
        // unitInertia is the inertia for 1 kg, so it scales with mass: 0.4 on an axis at 5 kg
        // gives 2.
        rigid.setMassProps(body.mass, body.unitInertia * body.mass);
        // The forced form is needed: setActivationState cannot leave DISABLE_DEACTIVATION, so a
        // body that had been kinematic could never sleep again.
        rigid.forceActivationState(ACTIVE_TAG);
    } else {
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));  // sets CF_STATIC_OBJECT
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
        // Kinematic bodies must stay awake: Bullet derives their velocity from the moves, and a
        // sleeping kinematic body would be skipped by the narrowphase against sleeping bodies.
        if (body.motion == BodyMotion::Kinematic) rigid.forceActivationState(DISABLE_DEACTIVATION);
        else rigid.forceActivationState(ISLAND_SLEEPING);
    }
    // The world-space inverse inertia is derived from the mass properties just set and must be
    // recomputed after them. Gravity also follows the mass, since Bullet stores it as a force.
    rigid.updateInertiaTensor();
    applyFactors(body);
    applyGravity(body);
}

void PhysicsWorld::Impl::applyFactors(Body& body) {
    body.rigid->setLinearFactor(lockFactor(body.freezePosition));
    body.rigid->setAngularFactor(lockFactor(body.freezeRotation));
}

void PhysicsWorld::Impl::applyGravity(Body& body) {
    // The flag keeps Bullet from overwriting a body's own zero gravity when the world's gravity
    // changes or the body is inserted. Both the flag and the stored acceleration are set, so
    // turning gravity on again restores the full pull.
    btRigidBody& rigid = *body.rigid;
    const bool pulled = body.gravity && body.isDynamic();
    if (pulled) rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(pulled ? toBt(gravity) : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::prepareStep(float dt) {
    // One walk over the table: what is done here to one body reads nothing of another, so this
    // is the same as recording every start pose first, then every move, then every drag.
    for (auto& slot : bodies) {
        Body& body = *slot;
        // Freed slots stay in the table with no rigid body, so they must be skipped before the
        // dereference below.
        if (!body.alive) continue;
        const btTransform& t = body.rigid->getWorldTransform();
        // The start pose is saved before any pending move, so interpolatedPose blends through a
        // movePosition or moveRotation. setPose overwrites the saved pose instead and shows as a
        // jump.
        body.previousPosition = t.getOrigin();
        body.previousRotation = t.getRotation();
        if (body.hasMovePosition || body.hasMoveRotation) applyPendingMove(body);
        // Sleeping bodies are left out, as there is no motion to slow.
        if (body.inWorld && body.isDynamic() && body.rigid->isActive()) applyDrag(body, dt);
    }
}

void PhysicsWorld::Impl::applyDrag(Body& body, float dt) {
    // Dividing, rather than multiplying by 1 - drag * dt, can never reverse the velocity however
    // large the drag or step. With drag 2 and dt 0.02, 10 m/s becomes 10 / 1.04, about 9.62 m/s.
    if (body.linearDrag > 0.0f)
        body.rigid->setLinearVelocity(body.rigid->getLinearVelocity() / (1.0f + body.linearDrag * dt));
    if (body.angularDrag > 0.0f)
        body.rigid->setAngularVelocity(body.rigid->getAngularVelocity() / (1.0f + body.angularDrag * dt));
}

void PhysicsWorld::Impl::applyPendingMove(Body& body) {
    btRigidBody& rigid = *body.rigid;
    // Starts from the current pose, so a move of position alone keeps the rotation and the
    // reverse.
    btTransform target = rigid.getWorldTransform();
    if (body.hasMovePosition) target.setOrigin(body.movePosition);
    if (body.hasMoveRotation) target.setRotation(body.moveRotation);
    // A request serves one step. A kinematic body moved 0.1 m in a 0.02 s step travels at 5 m/s,
    // then stands still on the next step unless it is moved again.
    body.hasMovePosition = body.hasMoveRotation = false;
    // Kinematic: only the world transform moves; Bullet's kinematic pass takes the velocity
    // from the interpolation transform (the last pose) to this one. Dynamic: a teleport.
    rigid.setWorldTransform(target);
    if (body.isDynamic()) {
        rigid.setInterpolationWorldTransform(target);
        rigid.activate(true);
    }
    if (body.inWorld) world->updateSingleAabb(&rigid);
}

// ---- Construction ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(glm::vec3 gravity) {
    // A non-finite vector leaves the old gravity in force.
    if (!checkVector(gravity, "setGravity")) return;
    impl_->gravity = gravity;
    // Bullet's world copy is what addRigidBody gives to newly inserted bodies, so it has to agree
    // with impl_->gravity.
    impl_->world->setGravity(toBt(gravity));
    // Bullet only updates bodies that are awake; do all of them, and wake them to feel it.
    for (auto& body : impl_->bodies) {
        if (!body->alive) continue;
        impl_->applyGravity(*body);
        if (body->isDynamic()) body->rigid->activate(true);
    }
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (!LayerMask::isLayer(a) || !LayerMask::isLayer(b)) {
        log::error("PhysicsWorld.setLayersCollide: layers must be 0..31, got " + std::to_string(a) +
                   " and " + std::to_string(b));
        return;
    }
    // Leaves early when nothing changes, because re-inserting every body of two layers is costly
    // and wakes them.
    if (impl_->layersCollide(a, b) == collide) return;
    if (collide) {
        // The table is kept symmetric, so the filter may ask in either order: for layers 3 and 5,
        // bit 5 is set in entry 3 and bit 3 in entry 5. With a equal to b both lines set the same
        // bit.
        impl_->layerCollides[a] |= 1u << b;
        impl_->layerCollides[b] |= 1u << a;
    } else {
        impl_->layerCollides[a] &= ~(1u << b);
        impl_->layerCollides[b] &= ~(1u << a);
    }
    // Existing broadphase pairs are not re-filtered by Bullet; re-insert the bodies concerned.
    for (auto& body : impl_->bodies) {
        if (body->alive && (body->layer == a || body->layer == b)) impl_->refreshPairs(*body);
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    // The range is checked first because the numbers index the mask table; an invalid layer
    // collides with nothing and logs no error.
    return LayerMask::isLayer(a) && LayerMask::isLayer(b) && impl_->layersCollide(a, b);
}

void PhysicsWorld::setTriggersDetectTriggers(bool detect) {
    if (impl_->triggersDetectTriggers == detect) return;
    impl_->triggersDetectTriggers = detect;
    // Only pairs of two triggers depend on this switch, so solid bodies keep their contacts.
    for (auto& body : impl_->bodies) {
        if (body->alive && body->trigger) impl_->refreshPairs(*body);
    }
}

void PhysicsWorld::setContactTolerance(float metres) {
    // Zero is accepted; a negative or non-finite tolerance is refused and the old one stays.
    if (!std::isfinite(metres) || metres < 0.0f) {
        log::error("PhysicsWorld.setContactTolerance: tolerance must be >= 0 m, got " + std::to_string(metres));
        return;
    }
    impl_->contactTolerance = metres;
}

// Advances the simulation by exactly dt. Start poses, pending moves and drag come first, since the
// solver works from them, and contacts are gathered last, from the poses and manifolds the step
// leaves. A refused dt changes nothing, not even the step count.
void PhysicsWorld::step(float dt) {
    if (!std::isfinite(dt) || dt <= 0.0f) {
        log::error("PhysicsWorld.step: step must be > 0 s, got " + std::to_string(dt));
        return;
    }
    impl_->prepareStep(dt);
    impl_->clearTriggerManifolds();
    // maxSubSteps 0: exactly one step of dt, no interpolation inside Bullet.
    impl_->world->stepSimulation(dt, 0, dt);
    impl_->gatherContacts();
    ++impl_->steps;
}

uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

// ---- Bodies --------------------------------------------------------------------------------

BodyId PhysicsWorld::createBody(const BodyDef& def) {
    Impl& w = *impl_;
    uint32_t index;
    // The slot freed last is reused first, so the table grows only when no slot is free.
    if (!w.freeSlots.empty()) {
        index = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        index = uint32_t(w.bodies.size());
        w.bodies.push_back(std::make_unique<Body>());
        w.bodies.back()->index = index;
    }
    Body& body = *w.bodies[index];
    // The generation must survive the reset below. destroyBody has already advanced it, and losing
    // it could make an old handle valid for the new body.
    const uint32_t generation = body.generation;
    body = Body{};
    body.index = index;
    body.generation = generation;
    body.alive = true;

    body.motion = def.motion;
    body.trigger = def.isTrigger;
    body.gravity = def.useGravity;
    body.enabled = def.enabled;
    body.userId = def.userId;
    body.freezePosition = def.freezePosition;
    body.freezeRotation = def.freezeRotation;
    body.mass = def.mass;
    // Only a dynamic body reports a bad mass, since the others do not use it now. The 1 kg is
    // still stored, because setKinematic(false) would later give it to a kinematic body.
    if (!std::isfinite(def.mass) || def.mass <= 0.0f) {
        if (def.motion == BodyMotion::Dynamic)
            log::error("PhysicsWorld.createBody: mass must be > 0 kg, got " + std::to_string(def.mass) + "; using 1 kg");
        body.mass = 1.0f;
    }
    // Unlike setDrag, which refuses bad values, creation logs the problem and carries on with
    // zero, so a body is always made.
    auto drag = [](float value, const char* field) {
        if (std::isfinite(value) && value >= 0.0f) return value;
        log::error(std::string("PhysicsWorld.createBody: ") + field + " must be >= 0 1/s, got " +
                   std::to_string(value) + "; using 0");
        return 0.0f;
    };
    body.linearDrag = drag(def.linearDrag, "linearDrag");
    body.angularDrag = drag(def.angularDrag, "angularDrag");
    body.layer = def.layer;
    if (!LayerMask::isLayer(def.layer)) {
        log::error("PhysicsWorld.createBody: layer must be 0..31, got " + std::to_string(def.layer) + "; using 0");
        body.layer = 0;
    }

    // The shape must exist before the construction info takes its pointer.
    buildShape(body, def);

    btTransform start = btTransform::getIdentity();
    if (isFinite(def.pose.position)) start.setOrigin(toBt(def.pose.position));
    else log::error("PhysicsWorld.createBody: non-finite position; using the origin");
    if (auto rotation = unitRotation(def.pose.rotation)) start.setRotation(*rotation);
    else log::error("PhysicsWorld.createBody: zero or non-finite rotation; using identity");

    // Mass 0 is only a placeholder; applyMotionState sets the real mass and inertia. There is no
    // motion state, so poses are read from and written to the rigid body's transform directly.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body.shape.get(), btVector3(0, 0, 0));
    info.m_startWorldTransform = start;
    // Material values are corrected without a message: negative friction becomes 0, non-finite
    // friction 0.5, and restitution is held within 0 to 1.
    info.m_friction = std::isfinite(def.friction) ? std::max(0.0f, def.friction) : 0.5f;
    info.m_restitution = std::isfinite(def.restitution) ? std::clamp(def.restitution, 0.0f, 1.0f) : 0.0f;
    body.rigid = std::make_unique<btRigidBody>(info);
    // Bullet callbacks find the Body through this pointer. It stays valid as the table grows
    // because the vector holds each Body by unique_ptr.
    body.rigid->setUserPointer(&body);
    body.rigid->setUserIndex(int(index));
    body.rigid->setSleepingThresholds(kSleepLinear, kSleepAngular);
    body.previousPosition = start.getOrigin();
    body.previousRotation = start.getRotation();
    // Applies motion, mass, locks and gravity. It must run before the starting velocities are set,
    // because they use the lock factors and non-dynamic bodies have theirs zeroed.
    w.applyMotionState(body);

    if (def.continuousCollision && def.motion == BodyMotion::Dynamic) {
        // Sweep when a step moves the body more than half its smallest extent, with a sphere
        // that fits inside it.
        btVector3 centre;
        btScalar radius;
        body.shape->getBoundingSphere(centre, radius);
        btVector3 aabbMin, aabbMax;
        body.shape->getAabb(btTransform::getIdentity(), aabbMin, aabbMax);
        btVector3 size = aabbMax - aabbMin;
        // The thinnest side decides: a box of 0.2 x 1 x 1 m gives 0.1, so sweeping starts when a
        // step moves it more than 0.1 m, which is 5 m/s at 0.02 s steps. The swept sphere then has
        // a radius of 0.08 m.
        const float inner = 0.5f * std::min({size.x(), size.y(), size.z()});
        body.rigid->setCcdMotionThreshold(inner);
        body.rigid->setCcdSweptSphereRadius(0.8f * inner);
    }
    if (body.isDynamic()) {
        // Locked axes start with no velocity. A non-finite starting velocity is dropped and the
        // body starts at rest on that part.
        if (isFinite(def.linearVelocity)) body.rigid->setLinearVelocity(toBt(def.linearVelocity) * body.rigid->getLinearFactor());
        if (isFinite(def.angularVelocity)) body.rigid->setAngularVelocity(toBt(def.angularVelocity) * body.rigid->getAngularFactor());
    }

    // Insertion comes last because PairFilter can read the layer, trigger flag and motion as soon
    // as the body is inserted. A body created disabled stays out but still counts as live and has
    // a valid handle.
    w.addToWorld(body);
    ++w.liveCount;
    return body.id();
}

void PhysicsWorld::destroyBody(BodyId id) {
    Body* body = impl_->find(id);
    // Destroying a stale or already destroyed handle is allowed and makes no warning.
    if (!body) return;
    // The body leaves the world while its rigid body still exists, and the rigid body is then
    // freed before the shape it points to.
    impl_->removeFromWorld(*body);
    body->rigid.reset();
    body->shape.reset();
    body->children.clear();
    body->meshArrays.clear();
    body->meshes.clear();
    body->alive = false;
    // Generation 0 is the null handle; skip it on wrap-around.
    body->generation = body->generation == UINT32_MAX ? 1 : body->generation + 1;
    // The slot is offered for reuse only after its generation has moved on, so handles already
    // given out cannot match the next body.
    impl_->freeSlots.push_back(body->index);
    --impl_->liveCount;
}

bool PhysicsWorld::isValid(BodyId id) const { return impl_->find(id) != nullptr; }
int PhysicsWorld::bodyCount() const { return impl_->liveCount; }

uint64_t PhysicsWorld::userId(BodyId id) const {
    const Body* body = impl_->find(id);
    // A stale handle gives 0, which cannot be told from a body whose id is 0; use isValid where
    // that matters.
    return body ? body->userId : 0;
}

void PhysicsWorld::setUserId(BodyId id, uint64_t userId) {
    if (Body* body = impl_->findForChange(id, "setUserId")) body->userId = userId;
}

void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
    Body* body = impl_->findForChange(id, "setEnabled");
    if (!body || body->enabled == enabled) return;
    // The flag is set first because addToWorld refuses a disabled body. While disabled, the body
    // keeps its handle, pose and settings and still takes pending moves, but it is not simulated.
    body->enabled = enabled;
    if (enabled) {
        impl_->addToWorld(*body);
        if (body->isDynamic()) body->rigid->activate(true);
    } else {
        impl_->removeFromWorld(*body);
    }
}

bool PhysicsWorld::isEnabled(BodyId id) const {
    const Body* body = impl_->find(id);
    return body && body->enabled;
}

BodyMotion PhysicsWorld::motion(BodyId id) const {
    const Body* body = impl_->find(id);
    // A stale handle reads as Static, so isKinematic returns false for it.
    return body ? body->motion : BodyMotion::Static;
}

void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
    Body* body = impl_->findForChange(id, "setKinematic");
    // Static bodies are fixed at creation: neither value turns one into a moving body.
    if (!body || body->motion == BodyMotion::Static) return;
    const BodyMotion wanted = kinematic ? BodyMotion::Kinematic : BodyMotion::Dynamic;
    if (body->motion == wanted) return;
    if (!kinematic && body->hasMesh) {
        log::error("PhysicsWorld.setKinematic: a body with a mesh collider cannot become dynamic");
        return;
    }
    // Bullet keeps static/kinematic and dynamic bodies in different lists: re-insert.
    const bool wasIn = body->inWorld;
    impl_->removeFromWorld(*body);
    body->motion = wanted;
    // A waiting target is dropped, since one meant for a kinematic sweep would act as a teleport
    // once the body is dynamic.
    body->hasMovePosition = body->hasMoveRotation = false;
    btRigidBody& rigid = *body->rigid;
    // The two transforms are made equal so that Bullet does not derive a velocity from an old gap
    // between them.
    rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
    // Runs while the body is out of the world, so the insertion that follows files it by its new
    // flags.
    impl_->applyMotionState(*body);
    if (wasIn) impl_->addToWorld(*body);
}

bool PhysicsWorld::isKinematic(BodyId id) const { return motion(id) == BodyMotion::Kinematic; }

void PhysicsWorld::setTrigger(BodyId id, bool isTrigger) {
    Body* body = impl_->findForChange(id, "setTrigger");
    if (!body || body->trigger == isTrigger) return;
    body->trigger = isTrigger;
    // Updates the contact-response flag; a dynamic body keeps its velocity. The pairs are rebuilt
    // afterwards because the filter treats triggers and solid bodies differently.
    impl_->applyMotionState(*body);
    impl_->refreshPairs(*body);
}

bool PhysicsWorld::isTrigger(BodyId id) const {
    const Body* body = impl_->find(id);
    return body && body->trigger;
}

void PhysicsWorld::setLayer(BodyId id, int layer) {
    Body* body = impl_->findForChange(id, "setLayer");
    // Setting the same layer costs nothing; a real change re-inserts the body, which ends its
    // current contacts and wakes its neighbours.
    if (!body || body->layer == layer) return;
    if (!LayerMask::isLayer(layer)) {
        log::error("PhysicsWorld.setLayer: layer must be 0..31, got " + std::to_string(layer));
        return;
    }
    body->layer = layer;
    impl_->refreshPairs(*body);
}

int PhysicsWorld::layer(BodyId id) const {
    const Body* body = impl_->find(id);
    return body ? body->layer : 0;
}

// ---- Pose and motion -----------------------------------------------------------------------

BodyPose PhysicsWorld::pose(BodyId id) const {
    const Body* body = impl_->find(id);
    // A stale handle gives a default pose, not an error.
    if (!body) return BodyPose{};
    const btTransform& t = body->rigid->getWorldTransform();
    return BodyPose{toGlm(t.getOrigin()), toGlm(t.getRotation())};
}

BodyPose PhysicsWorld::interpolatedPose(BodyId id, float alpha) const {
    const Body* body = impl_->find(id);
    if (!body) return BodyPose{};
    // Alpha 0 is the pose at the start of the last step and 1 the current pose. Values outside are
    // clamped, so it never extrapolates, and a non-finite alpha gives the current pose.
    alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
    const btTransform& t = body->rigid->getWorldTransform();
    return BodyPose{toGlm(lerp(body->previousPosition, t.getOrigin(), alpha)),
                    toGlm(slerp(body->previousRotation, t.getRotation(), alpha))};
}

// Teleports at once, whatever the motion type, static included. Position and rotation are both
// checked before anything is written, so a bad one leaves the whole pose as it was.
void PhysicsWorld::setPose(BodyId id, const BodyPose& pose) {
    Body* body = impl_->findForChange(id, "setPose");
    if (!body || !checkVector(pose.position, "setPose")) return;
    auto rotation = unitRotation(pose.rotation);
    if (!rotation) {
        log::error("PhysicsWorld.setPose: zero or non-finite rotation ignored");
        return;
    }
    btRigidBody& rigid = *body->rigid;
    const btTransform t(*rotation, toBt(pose.position));
    // Both transforms, so a kinematic body gets no velocity from the jump.
    rigid.setWorldTransform(t);
    rigid.setInterpolationWorldTransform(t);
    // The saved start pose jumps too, otherwise interpolatedPose would draw the body sliding
    // across the gap. A pending move is cancelled as well, or the next step would undo the
    // teleport.
    body->previousPosition = t.getOrigin();
    body->previousRotation = t.getRotation();
    body->hasMovePosition = body->hasMoveRotation = false;
    if (body->isDynamic()) rigid.activate(true);
    if (body->inWorld) {
        impl_->world->updateSingleAabb(&rigid);
        // A solid body jumping away leaves what rested on it unsupported: wake it. A trigger
        // pushes nothing, and Bullet still tests a sleeping body against an awake trigger, so
        // waking there would only keep everything near a moving trigger (a fighter's perception
        // volume, moved every step) from ever sleeping.
        if (!body->trigger) impl_->wakeTouching(*body);
    }
}

void PhysicsWorld::setPosition(BodyId id, glm::vec3 position) {
    // Checked here first so that the warning names setPosition and appears once. The current
    // rotation is then read back and passed on with the new position.
    if (!impl_->findForChange(id, "setPosition")) return;
    setPose(id, BodyPose{position, pose(id).rotation});
}

void PhysicsWorld::setRotation(BodyId id, glm::quat rotation) {
    if (!impl_->findForChange(id, "setRotation")) return;
    setPose(id, BodyPose{pose(id).position, rotation});
}

// Only records a target; pose() keeps returning the old position until the next step applies it. A
// second call before then replaces the first.
void PhysicsWorld::movePosition(BodyId id, glm::vec3 position) {
    Body* body = impl_->findForChange(id, "movePosition");
    if (!body || body->motion == BodyMotion::Static || !checkVector(position, "movePosition")) return;
    body->movePosition = toBt(position);
    body->hasMovePosition = true;
}

void PhysicsWorld::moveRotation(BodyId id, glm::quat rotation) {
    Body* body = impl_->findForChange(id, "moveRotation");
    if (!body || body->motion == BodyMotion::Static) return;
    auto unit = unitRotation(rotation);
    if (!unit) {
        log::error("PhysicsWorld.moveRotation: zero or non-finite rotation ignored");
        return;
    }
    // Kept apart from the position target, so either can be set alone or both for the same step.
    body->moveRotation = *unit;
    body->hasMoveRotation = true;
}

glm::vec3 PhysicsWorld::linearVelocity(BodyId id) const {
    const Body* body = impl_->find(id);
    // A kinematic body reports the velocity Bullet derived from its move in the last step.
    return body && body->motion != BodyMotion::Static ? toGlm(body->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setLinearVelocity(BodyId id, glm::vec3 velocity) {
    Body* body = impl_->findForChange(id, "setLinearVelocity");
    if (!body || !body->isDynamic() || !checkVector(velocity, "setLinearVelocity")) return;
    // Locked axes are removed here because Bullet's factor acts on forces and impulses, not on a
    // velocity set directly: with y locked, (3, 5, 0) becomes (3, 0, 0).
    body->rigid->setLinearVelocity(toBt(velocity) * body->rigid->getLinearFactor());
    // A sleeping body is not integrated, so without this the new velocity would have no effect
    // until something else woke it.
    body->rigid->activate(true);
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    const Body* body = impl_->find(id);
    return body && body->motion != BodyMotion::Static ? toGlm(body->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setAngularVelocity(BodyId id, glm::vec3 velocity) {
    Body* body = impl_->findForChange(id, "setAngularVelocity");
    if (!body || !body->isDynamic() || !checkVector(velocity, "setAngularVelocity")) return;
    body->rigid->setAngularVelocity(toBt(velocity) * body->rigid->getAngularFactor());
    body->rigid->activate(true);
}

void PhysicsWorld::addForce(BodyId id, glm::vec3 force, ForceMode mode) {
    Body* body = impl_->findForChange(id, "addForce");
    if (!body || !body->isDynamic() || !checkVector(force, "addForce")) return;
    btRigidBody& rigid = *body->rigid;
    const btVector3 f = toBt(force);
    // For a 2 kg body, a 0.02 s step and a value of 10, ignoring drag: Force adds 0.1 m/s,
    // Acceleration 0.2, Impulse 5 and VelocityChange 10. The first two build up until the next
    // step uses them; the last two change the velocity at once.
    switch (mode) {
        case ForceMode::Force: rigid.applyCentralForce(f); break;
        case ForceMode::Acceleration: rigid.applyCentralForce(f * body->mass); break;
        case ForceMode::Impulse: rigid.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange:
            rigid.setLinearVelocity(rigid.getLinearVelocity() + f * rigid.getLinearFactor());
            break;
    }
    rigid.activate(true);
}

void PhysicsWorld::addForceAtPosition(BodyId id, glm::vec3 force, glm::vec3 point, ForceMode mode) {
    Body* body = impl_->findForChange(id, "addForceAtPosition");
    if (!body || !body->isDynamic() || !checkVector(force, "addForceAtPosition") ||
        !checkVector(point, "addForceAtPosition"))
        return;
    btRigidBody& rigid = *body->rigid;
    // Bullet wants the lever arm from the centre of mass, which is the body's origin, in world
    // axes. A point at the origin gives no turning.
    const btVector3 relative = toBt(point) - rigid.getWorldTransform().getOrigin();
    // Acceleration and velocity change scale by mass so they act like Force and Impulse on a
    // body of 1 kg would (the turning part still depends on the inertia).
    const btVector3 f = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange
                            ? toBt(force) * body->mass
                            : toBt(force);
    // Force and Acceleration act over the coming step; the two impulse modes change the velocities
    // immediately.
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) rigid.applyForce(f, relative);
    else rigid.applyImpulse(f, relative);
    rigid.activate(true);
}

void PhysicsWorld::addTorque(BodyId id, glm::vec3 torque, ForceMode mode) {
    Body* body = impl_->findForChange(id, "addTorque");
    if (!body || !body->isDynamic() || !checkVector(torque, "addTorque")) return;
    btRigidBody& rigid = *body->rigid;
    btVector3 t = toBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Inertia-free modes: the world-space inertia I = R·diag(I_local)·Rᵀ turns the wanted
        // angular change into a torque (impulse).
        const btMatrix3x3& basis = rigid.getWorldTransform().getBasis();
        // The transpose of a rotation matrix is its inverse, so this turns the world vector into
        // the body's axes, where the inertia is diagonal and can be multiplied axis by axis. With
        // unit inertia 0.4 and 5 kg, 3 rad/s² about that axis needs a torque of 6.
        const btVector3 local = basis.transpose() * t;
        t = basis * (local * (body->unitInertia * body->mass));
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) rigid.applyTorque(t);
    else rigid.applyTorqueImpulse(t);
    rigid.activate(true);
}

void PhysicsWorld::setUseGravity(BodyId id, bool useGravity) {
    Body* body = impl_->findForChange(id, "setUseGravity");
    if (!body || body->gravity == useGravity) return;
    body->gravity = useGravity;
    // On a kinematic or static body this only stores the wish; applyGravity keeps the pull at zero
    // until the body becomes dynamic.
    impl_->applyGravity(*body);
    if (body->isDynamic()) body->rigid->activate(true);
}

bool PhysicsWorld::useGravity(BodyId id) const {
    const Body* body = impl_->find(id);
    return body && body->gravity;
}

void PhysicsWorld::setDrag(BodyId id, float linearDrag, float angularDrag) {
    Body* body = impl_->findForChange(id, "setDrag");
    if (!body) return;
    // Both values are checked before either is stored, so one bad value leaves both drags
    // unchanged.
    if (!std::isfinite(linearDrag) || !std::isfinite(angularDrag) || linearDrag < 0.0f || angularDrag < 0.0f) {
        log::error("PhysicsWorld.setDrag: drag must be >= 0 1/s, got " + std::to_string(linearDrag) + " and " +
                   std::to_string(angularDrag));
        return;
    }
    body->linearDrag = linearDrag;
    body->angularDrag = angularDrag;
}

float PhysicsWorld::linearDrag(BodyId id) const {
    const Body* body = impl_->find(id);
    return body ? body->linearDrag : 0.0f;
}

float PhysicsWorld::angularDrag(BodyId id) const {
    const Body* body = impl_->find(id);
    return body ? body->angularDrag : 0.0f;
}

void PhysicsWorld::setMass(BodyId id, float mass) {
    Body* body = impl_->findForChange(id, "setMass");
    if (!body) return;
    if (!std::isfinite(mass) || mass <= 0.0f) {
        log::error("PhysicsWorld.setMass: mass must be > 0 kg, got " + std::to_string(mass));
        return;
    }
    // Stored for every motion type, so a mass set while kinematic is used when the body becomes
    // dynamic. Only a dynamic body passes it to Bullet now, since a non-zero mass would clear the
    // static flag.
    body->mass = mass;
    if (!body->isDynamic()) return;
    // Inertia is scaled along with mass, so a heavier body is harder to turn as well as to push.
    body->rigid->setMassProps(mass, body->unitInertia * mass);
    body->rigid->updateInertiaTensor();  // setMassProps also rescales the gravity force
}

float PhysicsWorld::mass(BodyId id) const {
    const Body* body = impl_->find(id);
    return body ? body->mass : 0.0f;
}

void PhysicsWorld::setFreeze(BodyId id, AxisLock position, AxisLock rotation) {
    Body* body = impl_->findForChange(id, "setFreeze");
    if (!body) return;
    body->freezePosition = position;
    body->freezeRotation = rotation;
    impl_->applyFactors(*body);
    btRigidBody& rigid = *body->rigid;
    if (body->isDynamic()) {
        // The factors only stop new forces and impulses. Without this, a body already moving along
        // a newly locked axis would keep drifting.
        rigid.setLinearVelocity(rigid.getLinearVelocity() * rigid.getLinearFactor());
        rigid.setAngularVelocity(rigid.getAngularVelocity() * rigid.getAngularFactor());
        impl_->applyGravity(*body);
    }
}

AxisLock PhysicsWorld::frozenPosition(BodyId id) const {
    const Body* body = impl_->find(id);
    return body ? body->freezePosition : AxisLock{};
}

AxisLock PhysicsWorld::frozenRotation(BodyId id) const {
    const Body* body = impl_->find(id);
    return body ? body->freezeRotation : AxisLock{};
}

bool PhysicsWorld::isSleeping(BodyId id) const {
    const Body* body = impl_->find(id);
    // Static bodies are held in Bullet's sleeping state all the time, so only dynamic ones are
    // reported as asleep.
    return body && body->isDynamic() && !body->rigid->isActive();
}

void PhysicsWorld::wakeUp(BodyId id) {
    Body* body = impl_->findForChange(id, "wakeUp");
    // Static bodies must stay asleep and kinematic ones never sleep, so only dynamic bodies are
    // touched.
    if (body && body->isDynamic()) body->rigid->activate(true);
}

void PhysicsWorld::sleep(BodyId id) {
    Body* body = impl_->findForChange(id, "sleep");
    if (!body || !body->isDynamic()) return;
    // Velocities and gathered forces are cleared first, otherwise the body would carry on with its
    // old motion when something wakes it.
    body->rigid->setLinearVelocity(btVector3(0, 0, 0));
    body->rigid->setAngularVelocity(btVector3(0, 0, 0));
    body->rigid->clearForces();
    body->rigid->setActivationState(ISLAND_SLEEPING);
}

// ---- Contacts ------------------------------------------------------------------------------

std::span<const ContactEvent> PhysicsWorld::contactEvents() const { return impl_->events; }

std::span<const ContactPoint> PhysicsWorld::contactPoints(const ContactEvent& event) const {
    const auto& points = impl_->points;
    // Written as a subtraction so that firstPoint + pointCount cannot overflow. With 10 points,
    // firstPoint 8 and pointCount 3, 3 exceeds the 2 left and the result is empty. The range is
    // all that is checked, so pass events from the latest step only.
    if (event.firstPoint > points.size() || event.pointCount > points.size() - event.firstPoint) return {};
    return std::span<const ContactPoint>(points.data() + event.firstPoint, event.pointCount);
}

}  // namespace engine::physics
