// Spatial queries: rays, sphere overlap, sphere and capsule sweeps.

#include "engine/core/Log.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/internal/WorldImpl.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::physics {

namespace {

struct QueryFilter {
    LayerMask mask;
    QueryTriggers triggers;

    const Body* accept(const btBroadphaseProxy* proxy) const {
        const Body* body = PhysicsWorld::Impl::bodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!body || !mask.contains(body->layer)) return nullptr;
        if (body->trigger && triggers == QueryTriggers::Ignore) return nullptr;
        return body;
    }
};

/// Keeps the nearest hit per body in `hits` (unsorted). A linear search per hit is cheaper
/// than a map for the handful of bodies a query meets.
void keepNearest(std::vector<QueryHit>& hits, const QueryHit& hit) {
    for (QueryHit& existing : hits) {
        if (existing.body == hit.body) {
            if (hit.distance < existing.distance) existing = hit;
            return;
        }
    }
    hits.push_back(hit);
}

void sortByDistance(std::vector<QueryHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const QueryHit& x, const QueryHit& y) {
        return x.distance != y.distance ? x.distance < y.distance : x.body.index < y.body.index;
    });
}

struct RayHits : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    btVector3 from, to;
    float length;
    bool closestOnly;
    std::vector<QueryHit>& hits;

    RayHits(QueryFilter f, btVector3 from_, btVector3 to_, float length_, bool closest, std::vector<QueryHit>& out)
        : filter(f), from(from_), to(to_), length(length_), closestOnly(closest), hits(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!filter.accept(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        // A box is answered here, exactly, by Bullet's slab test; its general convex cast would
        // iterate towards the same face. The callback is Bullet's to hold as const, but the hit
        // belongs to this query.
        const_cast<RayHits*>(this)->hitBox(*object);
        return false;
    }

    /// Reports where the ray enters `object`'s box, as Bullet's cast does: nothing for a ray
    /// that starts inside it (the cast finds no normal there) or that enters past the nearest
    /// hit so far.
    void hitBox(const btCollisionObject& object) {
        const auto& box = static_cast<const btBoxShape&>(*object.getCollisionShape());
        const btTransform toLocal = object.getWorldTransform().inverse();
        const btVector3 half = box.getHalfExtentsWithMargin();
        btScalar fraction = m_closestHitFraction;
        btVector3 localNormal(0, 0, 0);
        if (!btRayAabb(toLocal(from), toLocal(to), -half, half, fraction, localNormal)) return;
        if (localNormal.isZero() || fraction >= m_closestHitFraction) return;
        // The slab test's normal points along the ray, into the box; the face's points out.
        const btVector3 faceNormal = -localNormal;
        btCollisionWorld::LocalRayResult result(&object, nullptr, faceNormal, fraction);
        addSingleResult(result, false);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const Body* body = PhysicsWorld::Impl::bodyOf(result.m_collisionObject);
        if (!body) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        normal.safeNormalize();
        const float fraction = result.m_hitFraction;
        QueryHit hit{body->id(), body->userId, toGlm(from.lerp(to, fraction)), toGlm(normal), fraction * length};
        m_collisionObject = result.m_collisionObject;
        if (closestOnly) {
            // Bullet only calls back with fractions below m_closestHitFraction: the last call wins.
            hits.clear();
            hits.push_back(hit);
            m_closestHitFraction = fraction;
        } else {
            keepNearest(hits, hit);
        }
        return m_closestHitFraction;
    }
};

struct OverlapHits : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe;
    float limit;  // metres: a point this far apart or less counts as touching
    std::vector<const Body*>& bodies;

    OverlapHits(QueryFilter f, const btCollisionObject* p, float limit_, std::vector<const Body*>& out)
        : filter(f), probe(p), limit(limit_), bodies(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accept(proxy) != nullptr; }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper* wrap1, int, int) override {
        if (point.getDistance() > limit) return 0;
        const bool probeFirst = wrap0->getCollisionObject() == probe;
        const Body* body = PhysicsWorld::Impl::bodyOf(probeFirst ? wrap1->getCollisionObject() : wrap0->getCollisionObject());
        if (!body || std::find(bodies.begin(), bodies.end(), body) != bodies.end()) return 0;
        bodies.push_back(body);
        return 0;
    }
};

struct SweepHits : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    float length;
    std::vector<QueryHit>& hits;
    /// Bodies already reported at distance 0: no sweep hit can be nearer, and sweeping a shape
    /// that starts inside one makes Bullet solve a deep penetration for nothing.
    const std::vector<const Body*>& startInside;

    SweepHits(QueryFilter f, float length_, std::vector<QueryHit>& out, const std::vector<const Body*>& inside)
        : filter(f), length(length_), hits(out), startInside(inside) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Body* body = filter.accept(proxy);
        return body && std::find(startInside.begin(), startInside.end(), body) == startInside.end();
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const Body* body = PhysicsWorld::Impl::bodyOf(result.m_hitCollisionObject);
        if (!body) return 1.0f;
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        normal.safeNormalize();
        keepNearest(hits, QueryHit{body->id(), body->userId, toGlm(result.m_hitPointLocal), toGlm(normal),
                                   result.m_hitFraction * length});
        // m_closestHitFraction stays 1, so Bullet reports every body along the whole path.
        return 1.0f;
    }
};

/// Checks and normalises a query direction and distance; false means "no hits".
bool prepare(glm::vec3 direction, float& maxDistance, btVector3& unit, const char* what) {
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    if (!std::isfinite(length) || length < 1e-6f) {
        log::warning(std::string("PhysicsWorld.") + what + ": zero or non-finite direction; no hits");
        return false;
    }
    if (std::isnan(maxDistance) || maxDistance < 0.0f) {
        log::warning(std::string("PhysicsWorld.") + what + ": distance must be >= 0 m; no hits");
        return false;
    }
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    unit = toBt(direction) / length;
    return true;
}

bool validRadius(float radius, const char* what) {
    if (std::isfinite(radius) && radius > 0.0f) return true;
    log::warning(std::string("PhysicsWorld.") + what + ": radius must be > 0 m; no hits");
    return false;
}

bool finitePoint(glm::vec3 p, const char* what) {
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) return true;
    log::warning(std::string("PhysicsWorld.") + what + ": non-finite position; no hits");
    return false;
}

/// Sweeps `shape` from `start` along `unit` for maxDistance. Bodies the shape overlaps at the
/// start are reported at distance 0: Bullet's sweep misses bodies it begins inside.
int sweep(PhysicsWorld::Impl& w, const btConvexShape& shape, const btTransform& start, btVector3 unit,
          float maxDistance, QueryFilter filter, std::vector<QueryHit>& hits) {
    hits.clear();
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(start);
    std::vector<const Body*>& overlapping = w.scratchBodies;
    overlapping.clear();
    // Strict penetration: a sweep that starts merely touching a wall and moves away misses it.
    OverlapHits initial(filter, &probe, -1e-5f, overlapping);
    w.world->contactTest(&probe, initial);
    for (const Body* body : overlapping) {
        hits.push_back(QueryHit{body->id(), body->userId, toGlm(start.getOrigin()), toGlm(-unit), 0.0f});
    }
    if (maxDistance > 0.0f) {
        btTransform end = start;
        end.setOrigin(start.getOrigin() + unit * maxDistance);
        SweepHits along(filter, maxDistance, hits, overlapping);
        w.world->convexSweepTest(&shape, start, end, along);
    }
    sortByDistance(hits);
    return int(hits.size());
}

}  // namespace

std::optional<QueryHit> PhysicsWorld::rayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                              LayerMask mask, QueryTriggers triggers) const {
    btVector3 unit;
    if (!finitePoint(origin, "rayCast") || !prepare(direction, maxDistance, unit, "rayCast")) return std::nullopt;
    std::vector<QueryHit>& hit = impl_->scratchHits;
    hit.clear();
    const btVector3 from = toBt(origin);
    RayHits callback(QueryFilter{mask, triggers}, from, from + unit * maxDistance, maxDistance, true, hit);
    impl_->world->rayTest(callback.from, callback.to, callback);
    if (hit.empty()) return std::nullopt;
    return hit.front();
}

int PhysicsWorld::rayCastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::vector<QueryHit>& hits,
                             LayerMask mask, QueryTriggers triggers) const {
    hits.clear();
    btVector3 unit;
    if (!finitePoint(origin, "rayCastAll") || !prepare(direction, maxDistance, unit, "rayCastAll")) return 0;
    const btVector3 from = toBt(origin);
    RayHits callback(QueryFilter{mask, triggers}, from, from + unit * maxDistance, maxDistance, false, hits);
    impl_->world->rayTest(callback.from, callback.to, callback);
    sortByDistance(hits);
    return int(hits.size());
}

int PhysicsWorld::overlapSphere(glm::vec3 centre, float radius, std::vector<OverlapHit>& hits, LayerMask mask,
                                QueryTriggers triggers) const {
    hits.clear();
    if (!finitePoint(centre, "overlapSphere") || !validRadius(radius, "overlapSphere")) return 0;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    std::vector<const Body*>& bodies = impl_->scratchBodies;
    bodies.clear();
    OverlapHits callback(QueryFilter{mask, triggers}, &probe, 0.0f, bodies);
    impl_->world->contactTest(&probe, callback);
    std::sort(bodies.begin(), bodies.end(), [](const Body* x, const Body* y) { return x->index < y->index; });
    for (const Body* body : bodies) hits.push_back(OverlapHit{body->id(), body->userId});
    return int(hits.size());
}

int PhysicsWorld::sphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                std::vector<QueryHit>& hits, LayerMask mask, QueryTriggers triggers) const {
    hits.clear();
    btVector3 unit;
    if (!finitePoint(origin, "sphereCastAll") || !validRadius(radius, "sphereCastAll") ||
        !prepare(direction, maxDistance, unit, "sphereCastAll"))
        return 0;
    btSphereShape sphere(radius);
    return sweep(*impl_, sphere, btTransform(btQuaternion::getIdentity(), toBt(origin)), unit, maxDistance,
                 QueryFilter{mask, triggers}, hits);
}

int PhysicsWorld::capsuleCastAll(glm::vec3 point1, glm::vec3 point2, float radius, glm::vec3 direction,
                                 float maxDistance, std::vector<QueryHit>& hits, LayerMask mask,
                                 QueryTriggers triggers) const {
    hits.clear();
    btVector3 unit;
    if (!finitePoint(point1, "capsuleCastAll") || !finitePoint(point2, "capsuleCastAll") ||
        !validRadius(radius, "capsuleCastAll") || !prepare(direction, maxDistance, unit, "capsuleCastAll"))
        return 0;
    const btVector3 p1 = toBt(point1), p2 = toBt(point2);
    const btVector3 axis = p2 - p1;
    const float between = axis.length();
    const btVector3 centre = (p1 + p2) * 0.5f;
    const QueryFilter filter{mask, triggers};
    if (between < 1e-6f) {
        btSphereShape sphere(radius);
        return sweep(*impl_, sphere, btTransform(btQuaternion::getIdentity(), centre), unit, maxDistance, filter, hits);
    }
    // Bullet's capsule runs along local Y; turn Y onto the axis.
    btCapsuleShape capsule(radius, between);
    const btQuaternion turn = shortestArcQuat(btVector3(0, 1, 0), axis / between);
    return sweep(*impl_, capsule, btTransform(turn, centre), unit, maxDistance, filter, hits);
}

}  // namespace engine::physics
