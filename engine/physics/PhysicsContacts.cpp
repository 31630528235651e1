// Contact events: scan Bullet's manifolds after each step and diff against the last step.
//
// Bullet keeps a manifold for every broadphase pair whose shapes are near, including points
// slightly apart, and keeps points of sleeping pairs unchanged. A pair counts as touching when
// one of its points is closer than the tolerance: real penetration (< 0) for trigger pairs,
// which get no response and so overlap properly, and contactTolerance for collision pairs,
// which the solver holds at about zero separation.
//
// Bullet only refreshes old points by moving them with their bodies, and a point whose bodies
// move apart along its normal (a ball leaving a trigger through the far side) keeps reading as
// deep: trigger pairs would stay "touching" until the broadphase drops them, some steps later.
// Trigger manifolds need no warm start, so they are emptied before each step and hold only
// what that step's narrowphase found. A pair of two sleeping bodies is not re-tested by Bullet,
// so its points are kept (nothing moved).
//
// Contacts are found during the step at the poses the bodies start it with (after kinematic
// moves and teleports); a body moved into a trigger by step n is reported in step n + 1.
//
// Destroyed and disabled bodies lose their
// manifolds at once, so their pairs vanish from the next scan and get an Exit there, once.

#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>

namespace engine::physics {

namespace {

bool pairLess(const PairRecord& x, const PairRecord& y) {
    const uint64_t xa = handleKey(x.a), ya = handleKey(y.a);
    return xa < ya || (xa == ya && handleKey(x.b) < handleKey(y.b));
}

// A function object, not a function pointer, so that std::sort inlines it.
constexpr auto rawLess = [](const RawContact& x, const RawContact& y) {
    return x.slots < y.slots || (x.slots == y.slots && x.manifold < y.manifold);
};

/// One stable counting pass of `from` into `to` by key(contact) < starts.size() - 1.
template <class Key>
void countingPass(const std::vector<RawContact>& from, std::vector<RawContact>& to, std::vector<uint32_t>& starts,
                  Key key) {
    std::fill(starts.begin(), starts.end(), 0u);
    for (const RawContact& c : from) ++starts[key(c) + 1];
    for (size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    for (const RawContact& c : from) to[starts[key(c)]++] = c;
}

}  // namespace

void PhysicsWorld::Impl::clearTriggerManifolds() {
    const int manifoldCount = dispatcher.getNumManifolds();
    for (int m = 0; m < manifoldCount; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        if (manifold->getNumContacts() == 0) continue;
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        if (!object0->isActive() && !object1->isActive()) continue;
        if (isTriggerObject(object0) || isTriggerObject(object1)) manifold->clearManifold();
    }
}

void PhysicsWorld::Impl::sortRawContacts() {
    const size_t slots = bodies.size();
    if (raw.size() < 2) return;
    if (raw.size() * 4 < slots) {  // few contacts in a large table: the passes would walk it all
        std::sort(raw.begin(), raw.end(), rawLess);
        return;
    }
    // The scan pushed contacts in manifold order, so two stable passes, by B's slot and then by
    // A's, leave them in rawLess order. Unlike comparisons of unrelated keys, whose branches
    // the processor guesses wrong half the time, the passes do not branch on the data.
    rawScratch.resize(raw.size());
    slotStarts.resize(slots + 1);
    countingPass(raw, rawScratch, slotStarts, [](const RawContact& c) { return uint32_t(c.slots & 0xFFFFFFFFu); });
    countingPass(rawScratch, raw, slotStarts, [](const RawContact& c) { return uint32_t(c.slots >> 32); });
}

void PhysicsWorld::Impl::gatherContacts() {
    raw.clear();
    currentPairs.clear();
    points.clear();
    events.clear();

    const int manifoldCount = dispatcher.getNumManifolds();
    manifoldBodies.clear();
    for (int m = 0; m < manifoldCount; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        // Only the collision objects are read here, not our Body records: most manifolds
        // touch nothing or belong to pairs that are merged below.
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        manifoldBodies.emplace_back(object0, object1);
        const int count = manifold->getNumContacts();
        if (count == 0) continue;
        if (!bodyOf(object0) || !bodyOf(object1)) continue;
        const bool trigger = isTriggerObject(object0) || isTriggerObject(object1);
        const float limit = trigger ? 0.0f : contactTolerance;
        bool touching = false;
        for (int i = 0; i < count && !touching; ++i) touching = manifold->getContactPoint(i).getDistance() < limit;
        if (!touching) continue;
        const uint32_t slot0 = slotOf(object0), slot1 = slotOf(object1);
        const bool swapped = slot1 < slot0;
        const uint64_t slots = swapped ? (uint64_t(slot1) << 32) | slot0 : (uint64_t(slot0) << 32) | slot1;
        raw.push_back(RawContact{slots, uint32_t(m), swapped, trigger});
    }
    // Manifold order is deterministic for one call sequence; the sort makes the event order
    // independent of it too, and groups the manifolds of one pair (compound bodies).
    sortRawContacts();

    for (size_t r = 0; r < raw.size(); ++r) {
        const RawContact& contact = raw[r];
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(int(contact.manifold));
        if (r == 0 || raw[r - 1].slots != contact.slots) {
            const Body* body0 = bodyOf(manifold->getBody0());
            const Body* body1 = bodyOf(manifold->getBody1());
            const Body* a = contact.swapped ? body1 : body0;
            const Body* b = contact.swapped ? body0 : body1;
            currentPairs.push_back(PairRecord{a->id(), b->id(), a->userId, b->userId, contact.trigger,
                                              uint32_t(points.size()), 0});
        }
        if (contact.trigger) continue;
        PairRecord& pair = currentPairs.back();
        for (int i = 0; i < manifold->getNumContacts(); ++i) {
            const btManifoldPoint& p = manifold->getContactPoint(i);
            if (p.getDistance() >= contactTolerance) continue;
            // Bullet's normal lies on body 1 and points toward body 0; ours points from B to A.
            const btVector3 normal = contact.swapped ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
            const btVector3 mid = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
            points.push_back(ContactPoint{toGlm(mid), toGlm(normal), p.getDistance(), p.getAppliedImpulse()});
            ++pair.pointCount;
        }
    }

    // Both lists are sorted by pair: one merge walk gives Enter, Stay and Exit in pair order.
    auto previous = previousPairs.begin();
    auto current = currentPairs.begin();
    while (previous != previousPairs.end() || current != currentPairs.end()) {
        ContactPhase phase;
        const PairRecord* pair;
        if (current == currentPairs.end() || (previous != previousPairs.end() && pairLess(*previous, *current))) {
            phase = ContactPhase::Exit;
            pair = &*previous++;
        } else if (previous == previousPairs.end() || pairLess(*current, *previous)) {
            phase = ContactPhase::Enter;
            pair = &*current++;
        } else {
            phase = ContactPhase::Stay;
            pair = &*current++;
            ++previous;
        }
        const bool withPoints = phase != ContactPhase::Exit && !pair->trigger;
        events.push_back(ContactEvent{phase, pair->trigger, pair->a, pair->b, pair->userIdA, pair->userIdB,
                                      withPoints ? pair->firstPoint : 0u, withPoints ? pair->pointCount : 0u});
    }
    previousPairs.swap(currentPairs);
    manifoldBodiesValid = true;
}

}  // namespace engine::physics
