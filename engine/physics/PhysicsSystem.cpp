/*
 * Keeps physics bodies in step with Colliders and Rigidbodies, and turns the world's contacts and
 * query hits back into components. Component changes are queued as dirty, and a flush rebuilds the
 * bodies before a step, teleport or query. Each body has a Record in records_ at its slot index,
 * and live_ lists the slots in use. physicsStep pushes moved transforms into the world, steps it,
 * copies poses back and then delivers contacts, matching the new events against pairs_ from the
 * previous step. Hooks may remove bodies, so teardown queues Exits in exits_ and drains them once
 * it has finished.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics::BodyId;
using physics::ContactPhase;

namespace {

// The generation goes in the upper half and the index in the lower: generation 2, index 5 gives
// 0x0000000200000005. Bodies carry this as userId, and the queries unpack it to find the owner.
uint64_t packId(ObjectId id) { return (uint64_t(id.generation) << 32) | id.index; }
ObjectId unpackId(uint64_t v) { return ObjectId{uint32_t(v & 0xFFFFFFFFu), uint32_t(v >> 32)}; }

// Built from slots alone, with a in the upper half, so it sorts by a and then b. A reused slot
// gives the same key for a different body, so code that matches on a key must compare the full ids
// too.
uint64_t pairKey(BodyId a, BodyId b) { return (uint64_t(a.index) << 32) | b.index; }

static_assert(ContactTriggerStay == ContactTriggerEnter << int(ContactPhase::Stay) &&
                  ContactTriggerExit == ContactTriggerEnter << int(ContactPhase::Exit) &&
                  ContactCollisionStay == ContactCollisionEnter << int(ContactPhase::Stay) &&
                  ContactCollisionExit == ContactCollisionEnter << int(ContactPhase::Exit),
              "hookBit() relies on each kind's bits following ContactPhase order");

/// The ContactBits of the hook that a delivery of `phase` calls.
uint16_t hookBit(bool trigger, ContactPhase phase) {
    // Starts from the Enter bit of the kind and shifts it left by the phase's value.
    return uint16_t((trigger ? ContactTriggerEnter : ContactCollisionEnter) << static_cast<int>(phase));
}

}  // namespace

LayerMask layerMask(std::initializer_list<std::string_view> names) { return LayerMask{layers::maskOf(names)}; }

PhysicsSystem::PhysicsSystem() {
    // The UI layer starts out colliding with no layer, itself included.
    for (int layer = 0; layer < physics::kLayerCount; ++layer) world_.setLayersCollide(layers::kUI, layer, false);
    records_.reserve(256);
    live_.reserve(256);
    pairs_.reserve(256);
    nextPairs_.reserve(256);
    actions_.reserve(256);
    flipped_.reserve(16);
    exits_.reserve(32);
    queryHits_.reserve(64);
    overlapHits_.reserve(64);
    gather_.reserve(32);
}

PhysicsSystem::~PhysicsSystem() = default;

// ---- Records -----------------------------------------------------------------------------------

PhysicsSystem::Record& PhysicsSystem::newRecord(BodyId id) {
    // Growing records_ moves every Record, so a Record pointer or reference taken earlier must not
    // be used after this call.
    if (records_.size() <= id.index) records_.resize(id.index + 1);
    Record& rec = records_[id.index];
    rec.colliders.clear();
    std::vector<Collider*> keep = std::move(rec.colliders);  // reuse the list's storage
    rec = Record{};
    rec.colliders = std::move(keep);
    rec.id = id;
    rec.alive = true;
    // The position in live_ is remembered so that destroyRecord can remove the entry without a
    // search.
    rec.livePos = static_cast<int>(live_.size());
    live_.push_back(id.index);
    return rec;
}

// Returns null for a null id, a slot that is not in use, or an old id whose slot now holds another
// body. Holding a BodyId and looking it up again is therefore the way to notice that a body has
// gone.
PhysicsSystem::Record* PhysicsSystem::record(BodyId id) {
    if (id.isNull() || id.index >= records_.size()) return nullptr;
    Record& rec = records_[id.index];
    return rec.alive && rec.id == id ? &rec : nullptr;
}

// Does nothing for an id without a live record, so callers may pass a null or stale one. Exits are
// queued first, while the pairs, the colliders and the partners' records can still be looked up.
void PhysicsSystem::destroyRecord(BodyId id) {
    Record* rec = record(id);
    if (!rec) return;
    touchLayer(rec->layer);
    Collider* primary = rec->colliders.empty() ? nullptr : rec->colliders.front();
    // Partners that heard this pair begin get its Exit (delivered once the caller is done).
    for (const Pair& p : pairs_) {
        const bool isA = p.a == id;
        if (!isA && !(p.b == id)) continue;
        // The flag tested is the partner's: when this body is A, B needs an Exit only if B was
        // told about the contact.
        if (!(isA ? p.heardB : p.heardA)) continue;
        Record* partner = record(isA ? p.b : p.a);
        if (!partner || !primary) continue;
        // Delivery may come much later, so the entry holds Refs and not plain pointers.
        exits_.push_back(PendingExit{p.trigger, Ref<SceneObject>(partner->owner), Ref<SceneObject>(partner->alsoNotify),
                                     Ref<Collider>(primary), Ref<Rigidbody>(rec->attached),
                                     Ref<SceneObject>(rec->owner)});
    }
    std::erase_if(pairs_, [id](const Pair& p) { return p.a == id || p.b == id; });

    for (Collider* c : rec->colliders) {
        // Clearing the links on every collider of the body lets a rebuild see that they have none,
        // and keeps them from pointing at a slot that may be reused.
        c->body_ = {};
        c->attached_ = nullptr;
        c->compoundOwner_ = nullptr;
    }
    if (rec->rigidbody) rec->rigidbody->body_ = {};
    world_.destroyBody(id);

    // The last entry fills the gap. With live_ = [4, 7, 9], removing 7 gives [4, 9] and record 9
    // gets livePos 1. When the removed entry is itself the last, it is written over itself and
    // popped.
    const uint32_t lastIndex = live_.back();
    live_[static_cast<size_t>(rec->livePos)] = lastIndex;
    records_[lastIndex].livePos = rec->livePos;
    live_.pop_back();
    rec->alive = false;
    rec->colliders.clear();
    rec->primary.reset();
    drainExits();
}

void PhysicsSystem::drainExits() {
    // While exitHold_ is above zero a caller is still changing records, so the queue waits for
    // that caller's own drain. draining_ stops a hook that destroys a body from starting a second
    // loop; its new entries are picked up by the loop already running.
    if (exitHold_ > 0 || draining_) return;
    // At shutdown every object goes; partners torn down later must not hear exits from it.
    if (const World* world = World::current(); world && world->isShuttingDown()) {
        exits_.clear();
        return;
    }
    draining_ = true;
    // Index loop: a hook may leave more exits behind.
    for (size_t i = 0; i < exits_.size(); ++i) {
        // Copied, because a hook can append to exits_ and move its storage.
        const PendingExit e = exits_[i];
        Collider* other = e.other.get();
        if (!other) continue;
        if (e.trigger) {
            deliverTo(e.receiver.get(), ContactPhase::Exit, true, other, nullptr);
            if (e.receiverAlso.isSet()) deliverTo(e.receiverAlso.get(), ContactPhase::Exit, true, other, nullptr);
        } else {
            // An Exit names only who was touched; no contact points or velocities are filled in.
            Collision collision;
            collision.collider = other;
            collision.rigidbody = e.otherRigidbody.get();
            collision.sceneObject = e.otherOwner.get();
            deliverTo(e.receiver.get(), ContactPhase::Exit, false, other, &collision);
        }
    }
    exits_.clear();
    draining_ = false;
}

// ---- Registration ------------------------------------------------------------------------------

void PhysicsSystem::markDirty(Collider& c) {
    // The flag keeps a collider from being queued twice, so a single erase is enough to take it
    // out again.
    if (c.dirty_) return;
    c.dirty_ = true;
    dirtyColliders_.push_back(&c);
}

void PhysicsSystem::markDirty(Rigidbody& b) {
    if (b.dirty_) return;
    b.dirty_ = true;
    dirtyBodies_.push_back(&b);
}

// Adds up the version counters of the layers in the mask: bits 0b101 add layers 0 and 2. Comparing
// the sum with an earlier one for the same mask shows whether a counter has moved. An empty mask
// gives 0.
uint64_t PhysicsSystem::geometryVersion(LayerMask layers) const {
    uint64_t version = 0;
    for (size_t layer = 0; layer < layerVersions_.size(); ++layer)
        if (layers.bits & (1u << layer)) version += layerVersions_[layer];
    return version;
}

// Only queues the collider; its body is built at the next flush.
void PhysicsSystem::addCollider(Collider& c) { markDirty(c); }

void PhysicsSystem::addRigidbody(Rigidbody& b) { markDirty(b); }

void PhysicsSystem::removeCollider(Collider& c) {
    // Holds back Exit hooks until the collider is fully unlinked, so that no hook runs while it
    // still counts as registered.
    ++exitHold_;
    if (c.dirty_) {
        // The queue stores plain pointers, so a removed collider must not stay in it.
        std::erase(dirtyColliders_, &c);
        c.dirty_ = false;
    }
    if (Record* rec = record(c.body_)) {
        // Set only when the collider was part of a compound. Destroying the record takes the whole
        // compound away, leaving the sibling colliders without a body until the owner is rebuilt.
        Rigidbody* owner = rec->rigidbody;
        destroyRecord(c.body_);
        // The rest of the compound is rebuilt without this shape.
        if (owner && owner->system_) markDirty(*owner);
    }
    c.system_ = nullptr;  // no longer a candidate for compounds being rebuilt
    --exitHold_;
    drainExits();
}

void PhysicsSystem::removeRigidbody(Rigidbody& b) {
    // Exits wait until the end because a hook could cause a flush, which would overwrite gather_
    // while it is being walked below.
    ++exitHold_;
    if (b.dirty_) {
        std::erase(dirtyBodies_, &b);
        b.dirty_ = false;
    }
    destroyRecord(b.body_);
    // With system_ cleared, nearestRigidbody passes over this body, so the colliders marked below
    // find an enclosing Rigidbody or none.
    b.system_ = nullptr;
    // Its colliders and the triggers that followed it are rebuilt: static, or part of an
    // enclosing Rigidbody.
    gather_.clear();
    b.sceneObject().getComponentsInChildren(gather_, true);
    for (Collider* c : gather_) {
        if (!c->system_) continue;
        // Colliders of the old compound were unlinked by destroyRecord above and show up here with
        // a null body. Triggers that followed the Rigidbody have bodies of their own and are found
        // through attached_.
        if (c->attached_ == &b || c->compoundOwner_ == &b || c->body_.isNull()) {
            destroyRecord(c->body_);
            markDirty(*c);
        }
    }
    --exitHold_;
    drainExits();
}

void PhysicsSystem::refreshCollider(Collider& c) {
    if (!c.system_) return;
    markDirty(c);
    // Rebuilds now and does not wait for the next step or query. During a running flush the
    // collider is only queued, as flushPending does not nest.
    flush();
}

Rigidbody* PhysicsSystem::nearestRigidbody(const Collider& c) const {
    // The search starts at the collider's own object and goes up, so the closest Rigidbody wins. A
    // collider under an arm with a Rigidbody belongs to the arm, even if the torso above has one
    // as well. Rigidbodies not registered with this system are ignored.
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        std::vector<std::unique_ptr<Component>> const& comps = t->sceneObject().components();
        for (const auto& comp : comps)
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->system_ == this) return rb;
    }
    return nullptr;
}

// ---- Building bodies ---------------------------------------------------------------------------

void PhysicsSystem::flushPending() {
    // Rebuilds in three passes: dirty Rigidbodies mark their colliders, dirty colliders drop their
    // old bodies and get new ones or mark their Rigidbody, and then the compounds are built. Both
    // lists must be empty of work before callers look at records.
    if (flushing_) return;
    flushing_ = true;
    ++exitHold_;

    // A Rigidbody appearing or being rebuilt takes over the colliders below it.
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
        gather_.clear();
        dirtyBodies_[i]->sceneObject().getComponentsInChildren(gather_, true);
        for (Collider* c : gather_)
            if (c->system_ == this && nearestRigidbody(*c) == dirtyBodies_[i]) markDirty(*c);
    }

    for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
        Collider& c = *dirtyColliders_[i];
        c.dirty_ = false;
        // The old body goes first. If it was a compound, its Rigidbody is rebuilt too, which
        // covers a collider that has since become a trigger or moved under another parent.
        if (Record* rec = record(c.body_)) {
            Rigidbody* owner = rec->rigidbody;
            destroyRecord(c.body_);
            if (owner && owner->system_ == this) markDirty(*owner);
        }
        Rigidbody* rb = nearestRigidbody(c);
        // Solid colliders under a Rigidbody share one body. Triggers and colliders without a
        // Rigidbody each get their own.
        if (rb && !c.isTrigger)
            markDirty(*rb);  // built with its compound below
        else
            buildOwnBody(c, rb);
    }
    dirtyColliders_.clear();

    // Runs last because the collider pass adds Rigidbodies to this list. Building them here means
    // several dirty colliders of one Rigidbody cost one rebuild.
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
        Rigidbody& rb = *dirtyBodies_[i];
        rb.dirty_ = false;
        if (rb.system_ == this) buildCompound(rb);
    }
    dirtyBodies_.clear();

    --exitHold_;
    flushing_ = false;
    drainExits();
}

void PhysicsSystem::buildOwnBody(Collider& c, Rigidbody* follow) {
    SceneObject& object = c.sceneObject();
    const Transform& t = object.transform();
    physics::BodyDef def;
    // Mirrored objects have negative scale, and sizes must stay positive: a scale of (-2, 1, 1) is
    // used as (2, 1, 1).
    def.shapes.push_back(c.shapeDef(glm::abs(t.lossyScale())));
    // A trigger below a Rigidbody moves with it: a kinematic body that follows its transform.
    def.motion = follow ? physics::BodyMotion::Kinematic : physics::BodyMotion::Static;
    def.isTrigger = c.isTrigger;
    def.friction = c.friction;
    def.restitution = c.bounciness;
    def.layer = object.layer();
    def.pose = {t.position(), t.rotation()};
    def.userId = packId(object.id());
    const BodyId id = world_.createBody(def);

    Record& rec = newRecord(id);
    rec.owner = &object;
    // The Rigidbody's object hears the trigger as well, unless it is the same object, which would
    // then be told twice.
    rec.alsoNotify = follow && &follow->sceneObject() != &object ? &follow->sceneObject() : nullptr;
    rec.attached = follow;
    rec.colliders.push_back(&c);
    rec.primary = Ref<Collider>(c);
    // physicsStep compares the transform with this pose to find out whether other code has moved
    // the object.
    rec.lastPosition = def.pose.position;
    rec.lastRotation = def.pose.rotation;
    rec.layer = def.layer;
    touchLayer(rec.layer);
    c.body_ = id;
    c.attached_ = follow;
    c.compoundOwner_ = nullptr;
}

void PhysicsSystem::buildCompound(Rigidbody& rb) {
    glm::vec3 velocity(0.0f), spin(0.0f);
    // A rebuild must not stop a moving body, so its velocities are read before the old body is
    // destroyed and passed on to the new one.
    if (Record* old = record(rb.body_)) {
        velocity = world_.linearVelocity(old->id);
        spin = world_.angularVelocity(old->id);
        destroyRecord(old->id);
    }
    SceneObject& object = rb.sceneObject();
    const Transform& t = object.transform();
    const glm::vec3 bodyPos = t.position();
    const glm::quat bodyRot = t.rotation();
    const glm::quat toBody = glm::inverse(bodyRot);

    physics::BodyDef def;
    def.motion = rb.isKinematic ? physics::BodyMotion::Kinematic : physics::BodyMotion::Dynamic;
    def.mass = rb.mass;
    def.useGravity = rb.useGravity;
    def.linearDrag = rb.drag;
    def.angularDrag = rb.angularDrag;
    def.continuousCollision = rb.continuousCollision;
    def.freezePosition = rb.constraints.freezePosition;
    def.freezeRotation = rb.constraints.freezeRotation;
    def.layer = object.layer();
    def.pose = {bodyPos, bodyRot};
    def.linearVelocity = velocity;
    def.angularVelocity = spin;
    def.userId = packId(object.id());

    gather_.clear();
    object.getComponentsInChildren(gather_, true);
    size_t kept = 0;
    for (Collider* c : gather_) {
        // Leaves out triggers, which have bodies of their own, and colliders that belong to a
        // Rigidbody further down the hierarchy.
        if (c->system_ != this || c->isTrigger || nearestRigidbody(*c) != &rb) continue;
        if (!rb.isKinematic && dynamic_cast<MeshCollider*>(c)) {
            log::error("MeshCollider on " + c->sceneObject().path() +
                       ": a mesh cannot be a shape of a dynamic Rigidbody; left out (make the body kinematic)");
            continue;
        }
        // A collider may belong to one body only, so one it still has is removed before it joins
        // this one.
        if (Record* other = record(c->body_)) destroyRecord(other->id);
        const Transform& ct = c->transform();
        physics::ShapeDef shape = c->shapeDef(glm::abs(ct.lossyScale()));
        const glm::quat colliderRot = ct.rotation();
        // Takes the shape's centre to world space and then into the body's frame. For an unrotated
        // body at (10, 0, 0) and an unrotated collider at (12, 0, 0) with centre (0, 1, 0), the
        // result is (2, 1, 0).
        shape.centre = toBody * (ct.position() + colliderRot * shape.centre - bodyPos);
        shape.rotation = toBody * colliderRot * shape.rotation;
        // A body has one friction and one restitution, and the first collider kept supplies them.
        if (def.shapes.empty()) {
            def.friction = c->friction;
            def.restitution = c->bounciness;
        }
        def.shapes.push_back(std::move(shape));
        // Packs the kept colliders to the front of the list being read. kept never gets ahead of
        // the read position, so no unread entry is overwritten.
        gather_[kept++] = c;
    }
    gather_.resize(kept);

    const BodyId id = world_.createBody(def);
    Record& rec = newRecord(id);
    rec.owner = &object;
    rec.rigidbody = &rb;
    rec.attached = &rb;
    rec.colliders.assign(gather_.begin(), gather_.end());
    // A Rigidbody without usable colliders still gets a body, but its primary stays unset, so no
    // contact can name it as the other side.
    if (!gather_.empty()) rec.primary = Ref<Collider>(gather_.front());
    rec.lastPosition = bodyPos;
    rec.lastRotation = bodyRot;
    rec.layer = def.layer;
    touchLayer(rec.layer);
    // Set for kinematic Rigidbodies too; bodies made by buildOwnBody leave it off and only follow
    // their transforms.
    rec.writesBack = true;
    rb.body_ = id;
    for (Collider* c : gather_) {
        c->body_ = id;
        c->attached_ = &rb;
        c->compoundOwner_ = &rb;
    }
}

void PhysicsSystem::teleport(Rigidbody& rb, const glm::vec3& position, const glm::quat& rotation) {
    // Pending changes are built first so that the pose goes to the current body and not to one
    // about to be replaced.
    flush();
    Transform& t = rb.transform();
    t.setPositionAndRotation(position, rotation);
    if (Record* rec = record(rb.body_)) {
        world_.setPose(rec->id, {position, rotation});
        // Read back from the transform and not taken from the arguments: physicsStep compares
        // exactly, and rounding through a parent's transform would otherwise look like a move.
        rec->lastPosition = t.position();
        rec->lastRotation = t.rotation();
    }
}

// ---- Stepping ----------------------------------------------------------------------------------

void PhysicsSystem::physicsStep(float dt) {
    // Must come before the loops, since a flush changes live_ and records_.
    flush();
    for (uint32_t index : live_) {
        Record& rec = records_[index];
        const Transform& t = rec.owner->transform();
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        // The transform differs from the last synced pose, so other code moved the object and the
        // body has to follow.
        if (p != rec.lastPosition || q != rec.lastRotation) {
            world_.setPose(rec.id, {p, q});
            rec.lastPosition = p;
            rec.lastRotation = q;
            touchLayer(rec.layer);
        }
        if (const int layer = rec.owner->layer(); layer != rec.layer) {
            world_.setLayer(rec.id, layer);
            // The geometry leaves one layer and enters another, so both count as changed.
            touchLayer(rec.layer);
            touchLayer(layer);
            rec.layer = layer;
        }
        // Solving contacts changes velocities, so the speed before impact is saved for
        // Collision::relativeVelocity. Bodies that do not write back count as standing still.
        rec.preStepVelocity = rec.writesBack ? world_.linearVelocity(rec.id) : glm::vec3(0.0f);
    }

    world_.step(dt);

    for (uint32_t index : live_) {
        Record& rec = records_[index];
        // A sleeping body has not moved, so its transform and its layer's version are left alone.
        if (!rec.writesBack || world_.isSleeping(rec.id)) continue;
        const physics::BodyPose pose = world_.pose(rec.id);
        touchLayer(rec.layer);
        Transform& t = rec.owner->transform();
        t.setPositionAndRotation(pose.position, pose.rotation);
        rec.lastPosition = t.position();
        rec.lastRotation = t.rotation();
    }

    // Comes after the poses are written back, so hooks see the transforms as they are after the
    // step.
    dispatchContacts();
}

void PhysicsSystem::frame(float, float) {
    World* w = World::current();
    if (!w) return;
    const Time& time = w->time();
    if (time.fixedDeltaTime <= 0.0f) return;
    // The share of a fixed step that has passed since the last one: 0.005 s into a 0.02 s step
    // gives 0.25. The clamp keeps the pose between the two known ones when a frame runs late.
    const float alpha =
        std::clamp(static_cast<float>((time.time - time.fixedTime) / double(time.fixedDeltaTime)), 0.0f, 1.0f);
    for (uint32_t index : live_) {
        Record& rec = records_[index];
        if (!rec.rigidbody || !rec.rigidbody->interpolate || rec.rigidbody->isKinematic) continue;
        if (world_.isSleeping(rec.id)) continue;
        const physics::BodyPose pose = world_.interpolatedPose(rec.id, alpha);
        Transform& t = rec.owner->transform();
        t.setPositionAndRotation(pose.position, pose.rotation);
        // The interpolated pose is recorded as already synced. Without this the next physicsStep
        // would take it for a move by other code and set the body back to it.
        rec.lastPosition = t.position();
        rec.lastRotation = t.rotation();
    }
}

// ---- Contacts ----------------------------------------------------------------------------------

void PhysicsSystem::dispatchContacts() {
    const std::span<const physics::ContactEvent> events = world_.contactEvents();
    actions_.clear();
    nextPairs_.clear();

    // Looked up while planning, so that an Exit can still name the other collider at delivery. A
    // missing record gives an unset Ref, and deliver skips that side.
    auto primaryOf = [this](BodyId id) {
        Record* rec = record(id);
        return rec ? rec->primary : Ref<Collider>();
    };
    auto vanished = [&](const Pair& p) {
        actions_.push_back(Action{ContactPhase::Exit, p.trigger, p.a, p.b, primaryOf(p.a), primaryOf(p.b), -1,
                                  p.heardA, p.heardB});
    };

    // Both lists are sorted by (A's slot, B's slot): walk them together. Known pairs the world
    // no longer reports (they would have been purged had a body gone) end here too.
    size_t known = 0;
    // Merges the two sorted lists. With known keys 3, 5, 9 and events for 5, 9, 12, pair 3 ends, 5
    // and 9 go on and 12 begins, provided no event is itself an Exit.
    for (size_t e = 0; e < events.size(); ++e) {
        const physics::ContactEvent& ev = events[e];
        const uint64_t key = pairKey(ev.bodyA, ev.bodyB);
        while (known < pairs_.size() && pairs_[known].key() < key) vanished(pairs_[known++]);
        const Pair* pair = nullptr;
        if (known < pairs_.size() && pairs_[known].key() == key) {
            // Equal keys mean only equal slots. If the ids differ, a slot was reused: the old pair
            // ends and the event counts as a new contact.
            if (pairs_[known].a == ev.bodyA && pairs_[known].b == ev.bodyB)
                pair = &pairs_[known];
            else
                vanished(pairs_[known]);
            ++known;
        }
        // An ended pair is not copied to nextPairs_, and an Exit for a pair that was never tracked
        // is dropped.
        if (ev.phase == ContactPhase::Exit) {
            if (pair)
                actions_.push_back(Action{ContactPhase::Exit, pair->trigger, pair->a, pair->b, primaryOf(pair->a),
                                          primaryOf(pair->b), -1, pair->heardA, pair->heardB});
            continue;
        }
        if (!record(ev.bodyA) || !record(ev.bodyB)) continue;  // a body not made from components
        // The heard flags carry over from the previous step, so each side keeps its own history of
        // the contact.
        Pair next{ev.bodyA, ev.bodyB, ev.isTrigger, pair && pair->heardA, pair && pair->heardB};
        // nextPairs_ becomes pairs_ in the swap below, so this index tells findPair where to look
        // first.
        const int at = static_cast<int>(nextPairs_.size());
        nextPairs_.push_back(next);
        actions_.push_back(Action{pair ? ContactPhase::Stay : ContactPhase::Enter, ev.isTrigger, ev.bodyA, ev.bodyB,
                                  primaryOf(ev.bodyA), primaryOf(ev.bodyB), static_cast<int>(e), false, false, at});
    }
    while (known < pairs_.size()) vanished(pairs_[known++]);
    // Swapped before any hook runs, so that a body destroyed by a hook is purged from the list
    // that findPair searches.
    std::swap(pairs_, nextPairs_);

    for (const Action& action : actions_) deliver(action);
}

PhysicsSystem::Pair* PhysicsSystem::findPair(const Action& action) {
    // Pairs only ever leave the list during delivery, so a pair is at its planned place or,
    // when some before it went, further forward.
    const size_t planned = static_cast<size_t>(action.pair);
    // If two earlier pairs were erased, a pair planned at 5 is now at 3. Erasing keeps the order,
    // so the binary search by key still finds it.
    if (planned < pairs_.size() && pairs_[planned].a == action.a && pairs_[planned].b == action.b)
        return &pairs_[planned];
    const uint64_t key = pairKey(action.a, action.b);
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, uint64_t k) { return p.key() < k; });
    return it != pairs_.end() && it->a == action.a && it->b == action.b ? &*it : nullptr;
}

void PhysicsSystem::deliver(const Action& action) {
    const std::span<const physics::ContactEvent> events = world_.contactEvents();
    const physics::ContactEvent* ev = action.event >= 0 ? &events[static_cast<size_t>(action.event)] : nullptr;

    // Side 0 tells A about B and side 1 tells B about A. The sides are checked separately, since
    // the hooks of the first may have removed what the second needs.
    for (int side = 0; side < 2; ++side) {
        const BodyId self = side == 0 ? action.a : action.b;
        const BodyId otherId = side == 0 ? action.b : action.a;
        Collider* other = (side == 0 ? action.colliderB : action.colliderA).get();
        if (!other) continue;
        // An object being destroyed reads as gone at once: its pairs go quiet until its Exit.
        if (action.phase != ContactPhase::Exit &&
            (other->isDestroyRequested() || other->sceneObject().isDestroyRequested()))
            continue;
        ContactPhase phase = action.phase;
        Record* rec = record(self);
        if (!rec) continue;
        if (phase == ContactPhase::Exit) {
            // An Exit goes only to a side that was told about the contact before.
            if (!(side == 0 ? action.heardA : action.heardB)) continue;
        } else {
            // The pair must still stand: a hook may have removed either body since.
            Pair* pair = findPair(action);
            if (!pair) continue;
            bool& heard = side == 0 ? pair->heardA : pair->heardB;
            // A side's first delivery is always an Enter, even if the pair was planned as a Stay.
            // The flag is set before the hook checks, so it means that this side was reached and
            // not that a component listened: a listener added later starts with Stay.
            if (!heard) phase = ContactPhase::Enter;
            heard = true;
        }
        // Copied out because a hook that leads to new bodies can grow records_ and leave rec
        // dangling.
        SceneObject* owner = rec->owner;
        SceneObject* also = rec->alsoNotify;
        const uint16_t hook = hookBit(action.trigger, phase);
        if (action.trigger) {
            if (owner->contactHooks() & hook) deliverTo(owner, phase, true, other, nullptr);
            if (also && (also->contactHooks() & hook)) deliverTo(also, phase, true, other, nullptr);
            continue;
        }
        // Collisions go to the body's owner alone, which for a compound is the Rigidbody's object
        // and not the child holding the collider. The check also saves building a Collision for
        // nothing.
        if (!(owner->contactHooks() & hook)) continue;  // nobody there to read a Collision
        Record* otherRec = record(otherId);
        Collision collision;
        collision.collider = other;
        // For an Exit the other body may already be gone, so the collider itself supplies the
        // objects.
        collision.rigidbody = otherRec ? otherRec->attached : other->attached_;
        collision.sceneObject = otherRec ? otherRec->owner : &other->sceneObject();
        // The other body's velocity as seen from the receiver: moving at (3, 0, 0) into something
        // at rest gives (-3, 0, 0).
        if (otherRec) collision.relativeVelocity = otherRec->preStepVelocity - rec->preStepVelocity;
        if (ev && phase != ContactPhase::Exit) {
            const std::span<const physics::ContactPoint> points = world_.contactPoints(*ev);
            // World normals point from B toward A: A receives them as they are, B flipped.
            if (side == 0) {
                collision.contacts = points;
            } else {
                // flipped_ is reused for each delivery to a B side, so a hook that wants to keep
                // the points has to copy them.
                flipped_.assign(points.begin(), points.end());
                for (physics::ContactPoint& p : flipped_) p.normal = -p.normal;
                collision.contacts = flipped_;
            }
            // The normals point toward the receiver, so the sum is the push it received. Two
            // points with normal (0, 1, 0) and impulses 2 and 3 give (0, 5, 0).
            for (const physics::ContactPoint& p : collision.contacts) collision.impulse += p.normal * p.impulse;
        }
        deliverTo(owner, phase, false, other, &collision);
    }
}

void PhysicsSystem::deliverTo(SceneObject* object, ContactPhase phase, bool trigger, Collider* other,
                              const Collision* collision) {
    // The object may be null, as a queued Exit can outlive its receiver. The collision may be null
    // only when trigger is true.
    const uint16_t hook = hookBit(trigger, phase);
    if (!object || !(object->contactHooks() & hook)) return;
    // Index loop: hooks may add components; stop as soon as the object is gone or inactive.
    for (size_t i = 0; i < object->components().size(); ++i) {
        if (object->isDestroyRequested() || !object->activeInHierarchy()) return;
        // The component is held by plain pointer, since a hook that adds components can move the
        // list of owners but not the component.
        Component* c = object->components()[i].get();
        if (!(c->overriddenHooks() & hook) || c->isDestroyRequested() || !c->isActiveAndEnabled()) continue;
        if (trigger) {
            switch (phase) {
            case ContactPhase::Enter: c->onTriggerEnter(*other); break;
            case ContactPhase::Stay: c->onTriggerStay(*other); break;
            case ContactPhase::Exit: c->onTriggerExit(*other); break;
            }
        } else {
            switch (phase) {
            case ContactPhase::Enter: c->onCollisionEnter(*collision); break;
            case ContactPhase::Stay: c->onCollisionStay(*collision); break;
            case ContactPhase::Exit: c->onCollisionExit(*collision); break;
            }
        }
    }
}

// ---- Queries -----------------------------------------------------------------------------------

Collider* PhysicsSystem::pickCollider(Record& rec, const glm::vec3& point) const {
    // A hit names a body and not the shape within it, so for compounds the collider whose bounds
    // lie nearest to the point is chosen. On a tie the earlier collider wins. The list must not be
    // empty, which toHit checks first.
    if (rec.colliders.size() == 1) return rec.colliders.front();
    Collider* best = nullptr;
    float bestDistance = INFINITY;
    for (Collider* c : rec.colliders) {
        const float d = c->bounds().distanceTo(point);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

// Returns false, with out untouched, for bodies that have no record or no colliders and for owners
// that are gone or going.
bool PhysicsSystem::toHit(const physics::QueryHit& hit, RaycastHit& out) {
    Record* rec = record(hit.body);
    if (!rec || rec->colliders.empty()) return false;
    // The owner's id resolves only while the object lives; one being destroyed is not hit.
    auto* owner = dynamic_cast<SceneObject*>(ObjectTable::instance().get(unpackId(hit.userId)));
    if (!owner || owner->isDestroyRequested()) return false;
    Collider* c = pickCollider(*rec, hit.point);
    out.collider = c;
    out.sceneObject = &c->sceneObject();
    out.rigidbody = c->attached_;
    out.point = hit.point;
    out.normal = hit.normal;
    out.distance = hit.distance;
    return true;
}

std::optional<RaycastHit> PhysicsSystem::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, LayerMask mask, QueryTriggers triggers) {
    flush();
    RaycastHit out;
    if (auto hit = world_.rayCast(origin, direction, maxDistance, mask, triggers)) {
        // The single nearest hit is usually enough; the full list is fetched only when that hit
        // cannot be turned into a component.
        if (toHit(*hit, out)) return out;
        // The nearest body is not one of ours (or is being destroyed): look past it.
        world_.rayCastAll(origin, direction, maxDistance, queryHits_, mask, triggers);
        for (const physics::QueryHit& h : queryHits_)
            if (toHit(h, out)) return out;
    }
    return std::nullopt;
}

int PhysicsSystem::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              std::vector<RaycastHit>& hits, LayerMask mask, QueryTriggers triggers) {
    // The casts share queryHits_ as scratch space, so results are copied into the caller's list.
    // Hits that toHit refuses are dropped, and the return value counts only the rest.
    flush();
    hits.clear();
    world_.rayCastAll(origin, direction, maxDistance, queryHits_, mask, triggers);
    RaycastHit out;
    for (const physics::QueryHit& h : queryHits_)
        if (toHit(h, out)) hits.push_back(out);
    return static_cast<int>(hits.size());
}

int PhysicsSystem::overlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& hits, LayerMask mask,
                                 QueryTriggers triggers) {
    flush();
    hits.clear();
    world_.overlapSphere(centre, radius, overlapHits_, mask, triggers);
    for (const physics::OverlapHit& h : overlapHits_) {
        Record* rec = record(h.body);
        if (!rec || rec->colliders.empty()) continue;
        auto* owner = dynamic_cast<SceneObject*>(ObjectTable::instance().get(unpackId(h.userId)));
        if (!owner || owner->isDestroyRequested()) continue;
        const size_t before = hits.size();
        // A compound adds an entry for each collider whose bounds come within the radius, so one
        // body can appear several times: three colliders with two in reach give two entries.
        if (rec->colliders.size() > 1)
            for (Collider* c : rec->colliders)
                if (c->bounds().distanceTo(centre) <= radius) hits.push_back(c);
        // The world reported an overlap, so the body is kept under its first collider when the
        // bounds test picked none. Single-collider bodies take this path as well.
        if (hits.size() == before) hits.push_back(rec->colliders.front());
    }
    return static_cast<int>(hits.size());
}

int PhysicsSystem::sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                                 std::vector<RaycastHit>& hits, LayerMask mask, QueryTriggers triggers) {
    // Works like raycastAll, with at most one collider per reported hit, even for a compound.
    flush();
    hits.clear();
    world_.sphereCastAll(origin, radius, direction, maxDistance, queryHits_, mask, triggers);
    RaycastHit out;
    for (const physics::QueryHit& h : queryHits_)
        if (toHit(h, out)) hits.push_back(out);
    return static_cast<int>(hits.size());
}

int PhysicsSystem::capsuleCastAll(const glm::vec3& point0, const glm::vec3& point1, float radius,
                                  const glm::vec3& direction, float maxDistance, std::vector<RaycastHit>& hits,
                                  LayerMask mask, QueryTriggers triggers) {
    // Pending collider changes are built first, so the sweep meets the current shapes.
    flush();
    hits.clear();
    world_.capsuleCastAll(point0, point1, radius, direction, maxDistance, queryHits_, mask, triggers);
    RaycastHit out;
    for (const physics::QueryHit& h : queryHits_)
        if (toHit(h, out)) hits.push_back(out);
    return static_cast<int>(hits.size());
}

}  // namespace engine
