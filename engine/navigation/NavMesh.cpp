/*
 * Answers nearest-point, path and ray queries on baked Detour data and exports its surface as
 * triangles. The point, path and ray queries start in nearest(), which snaps a point to the mesh
 * and also loads the area mask into the shared filter. The searches that follow read that filter,
 * so nearest() must run first with the same mask. Polygon and corner results pass through fixed
 * buffers in Impl that the next query overwrites. A mesh without a working query object counts as
 * empty.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/NavBuildSettings.h"
#include "engine/navigation/detail/NavMeshImpl.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <cfloat>
#include <cmath>

namespace engine {

namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Built on first use and kept until exit, so settings() can hand out a reference even when there
// is no bake behind it.
const NavBuildSettings& defaultSettings() {
    static const NavBuildSettings settings;
    return settings;
}

}  // namespace

// Zero or one corner gives 0. Corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7.
float NavPath::length() const {
    float sum = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) sum += glm::distance(corners[i - 1], corners[i]);
    return sum;
}

// The checks read `data`, because `baked` has been moved from and is null by then. The query keeps
// a raw pointer to the mesh, and holding `data` is what keeps that mesh alive.
NavMesh::Impl::Impl(std::shared_ptr<const detail::NavMeshData> baked) : data(std::move(baked)) {
    if (!data || !data->mesh) return;
    query = dtAllocNavMeshQuery();
    // A query that fails to initialise is freed and nulled, so the mesh reads as empty instead of
    // searching with a half-built object. Freeing null is harmless.
    if (!query || dtStatusFailed(query->init(data->mesh, kMaxSearchNodes))) {
        dtFreeNavMeshQuery(query);
        query = nullptr;
    }
}

// The body runs before the members are released, so the query goes while the mesh it points to
// still exists.
NavMesh::Impl::~Impl() { dtFreeNavMeshQuery(query); }

bool NavMesh::Impl::nearest(const glm::vec3& point, const glm::vec3& halfExtents, NavAreaMask mask,
                            dtPolyRef& ref, glm::vec3& onMesh) {
    ref = 0;
    if (!query || !finite(point)) return false;
    filter.setIncludeFlags(detail::polyFlagsOf(mask));
    filter.setExcludeFlags(0);
    float nearestPoint[3];
    // Detour reports success with a zero ref when no allowed polygon lies in the box, so both
    // results are tested. `onMesh` is left untouched on failure.
    if (dtStatusFailed(query->findNearestPoly(detail::ptr(point), detail::ptr(halfExtents), &filter, &ref,
                                              nearestPoint)) ||
        ref == 0) {
        return false;
    }
    onMesh = detail::vec(nearestPoint);
    return true;
}

// Edits the corridor in `polys` in place and sets `reached` to the point of its last polygon
// closest to `goal`. Needs at least one polygon and a filter already set by nearest(). The climb
// is greedy: it stops where no direct neighbour is closer, even if a longer detour would get
// nearer.
bool NavMesh::Impl::walkTowards(const glm::vec3& goal, int& polyCount, glm::vec3& reached) {
    // Detour ends a partial path in the polygon whose entry point came nearest the goal, which
    // need not hold the nearest reachable point. Hill-climb across neighbours to fix that.
    auto closestOn = [&](dtPolyRef ref, glm::vec3& point) {
        float closest[3];
        if (dtStatusFailed(query->closestPointOnPoly(ref, detail::ptr(goal), closest, nullptr))) return false;
        point = detail::vec(closest);
        return true;
    };
    if (!closestOn(polys[polyCount - 1], reached)) return false;
    float best = glm::distance(reached, goal);
    for (int step = 0; step < kMaxPathPolys; ++step) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(data->mesh->getTileAndPolyByRef(polys[polyCount - 1], &tile, &poly))) break;
        dtPolyRef bestRef = 0;
        glm::vec3 bestPoint = reached;
        // A polygon's links form a list inside its tile. A neighbour may sit in another tile,
        // hence the lookup by ref.
        for (unsigned int link = poly->firstLink; link != DT_NULL_LINK; link = tile->links[link].next) {
            const dtPolyRef next = tile->links[link].ref;
            const dtMeshTile* nextTile = nullptr;
            const dtPoly* nextPoly = nullptr;
            if (!next || dtStatusFailed(data->mesh->getTileAndPolyByRef(next, &nextTile, &nextPoly))) continue;
            // dtQueryFilter::passFilter is not exported by the library; this is its rule.
            if (!(nextPoly->flags & filter.getIncludeFlags()) || (nextPoly->flags & filter.getExcludeFlags())) continue;
            glm::vec3 point;
            if (!closestOn(next, point)) continue;
            const float d = glm::distance(point, goal);
            // Neighbours sharing an edge often have the same closest point, so a gain must exceed
            // 0.1 mm or rounding could send the walk back and forth. With best at 2.0, a neighbour
            // at 1.99995 is refused and one at 1.9 is taken.
            if (d < best - 1e-4f) {
                best = d;
                bestRef = next;
                bestPoint = point;
            }
        }
        if (!bestRef) break;
        // For a corridor A, B, C where B is better than C, dropping C leaves A, B. Appending would
        // give A, B, C, B, a pointless trip into C and back.
        if (polyCount >= 2 && polys[polyCount - 2] == bestRef) {
            --polyCount;  // stepping back where the corridor came from
        } else if (polyCount < kMaxPathPolys) {
            polys[polyCount++] = bestRef;
        } else {
            break;
        }
        // Set only once the corridor has changed, so the point always belongs to the last polygon,
        // also when a full buffer ends the walk.
        reached = bestPoint;
    }
    return true;
}

NavMesh::NavMesh() : impl_(std::make_unique<Impl>(nullptr)) {}
// Defined here because unique_ptr can only delete Impl where its full type is known.
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

// A moved-from NavMesh has no impl_; it behaves as empty.
bool NavMesh::empty() const { return !impl_ || !impl_->query; }

int NavMesh::polygonCount() const { return empty() ? 0 : impl_->data->polygonCount; }

const NavBuildSettings& NavMesh::settings() const {
    // Needs only the baked data, so a mesh whose query failed to start still reports the settings
    // of its bake.
    return (impl_ && impl_->data) ? impl_->data->settings : defaultSettings();
}

std::optional<NavHit> NavMesh::samplePosition(const glm::vec3& point, float maxDistance,
                                              NavAreaMask areaMask) const {
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // distances.
    if (empty() || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return std::nullopt;
    dtPolyRef ref = 0;
    glm::vec3 onMesh;
    if (!impl_->nearest(point, glm::vec3(maxDistance), areaMask, ref, onMesh)) return std::nullopt;
    // The search box reaches further than maxDistance in its corners.
    const float distance = glm::distance(point, onMesh);
    // With maxDistance 1, a point 0.8 away in both x and z is inside the box but 1.13 away, so it
    // is refused.
    if (distance > maxDistance) return std::nullopt;
    unsigned char area = 0;
    impl_->data->mesh->getPolyArea(ref, &area);
    return NavHit{onMesh, distance, static_cast<int>(area)};
}

NavPath NavMesh::findPath(const glm::vec3& from, const glm::vec3& to, NavAreaMask areaMask) const {
    NavPath path;
    findPath(from, to, areaMask, path);
    return path;
}

void NavMesh::findPath(const glm::vec3& from, const glm::vec3& to, NavAreaMask areaMask, NavPath& out) const {
    // Reset before any early return, so a reused `out` never shows the previous path. clear()
    // keeps the storage.
    out.status = NavPathStatus::NotFound;
    out.corners.clear();
    if (empty()) return;
    Impl& impl = *impl_;
    const glm::vec3& extents = impl.data->settings.queryHalfExtents;
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    glm::vec3 start;
    glm::vec3 end;
    if (!impl.nearest(from, extents, areaMask, startRef, start)) return;
    if (!impl.nearest(to, extents, areaMask, endRef, end)) return;

    int polyCount = 0;
    const dtStatus status = impl.query->findPath(startRef, endRef, detail::ptr(start), detail::ptr(end), &impl.filter,
                                                 impl.polys, &polyCount, Impl::kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return;
    // Detour also succeeds when the goal is out of reach, so the last polygon tells whether the
    // corridor got there.
    const bool partial = impl.polys[polyCount - 1] != endRef;
    if (partial) {
        // Aim at the reachable point nearest the goal, not at the goal across a border.
        const glm::vec3 goal = end;
        // `goal` is a copy because walkTowards takes it by reference while writing its result to
        // `end`.
        if (!impl.walkTowards(goal, polyCount, end)) return;
    }
    int cornerCount = 0;
    if (dtStatusFailed(impl.query->findStraightPath(detail::ptr(start), detail::ptr(end), impl.polys, polyCount,
                                                    impl.corners, nullptr, nullptr, &cornerCount,
                                                    Impl::kMaxCorners)) ||
        cornerCount == 0) {
        return;
    }
    out.corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) out.corners.push_back(detail::vec(&impl.corners[3 * i]));
    // A corridor longer than kMaxPathPolys is cut short by Detour: report it as partial.
    out.status = (partial || dtStatusDetail(status, DT_PARTIAL_RESULT) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL))
                     ? NavPathStatus::Partial
                     : NavPathStatus::Complete;
}

NavRaycastHit NavMesh::raycast(const glm::vec3& from, const glm::vec3& to, NavAreaMask areaMask) const {
    NavRaycastHit hit;
    // nearest() checks only `from`, so `to` is checked here.
    if (empty() || !finite(to)) return hit;
    Impl& impl = *impl_;
    dtPolyRef startRef = 0;
    glm::vec3 start;
    if (!impl.nearest(from, impl.data->settings.queryHalfExtents, areaMask, startRef, start)) return hit;
    float t = 0.0f;
    float normal[3] = {0.0f, 0.0f, 0.0f};
    int visited = 0;
    if (dtStatusFailed(impl.query->raycast(startRef, detail::ptr(start), detail::ptr(to), &impl.filter, &t, normal,
                                           impl.polys, &visited, Impl::kMaxPathPolys))) {
        return hit;
    }
    const glm::vec2 flat(to.x - start.x, to.z - start.z);
    // Detour leaves t at FLT_MAX when nothing stops the ray; otherwise t is the fraction
    // travelled. From (0,0,0) to (10,2,0) with t = 0.4, the hit is at (4,0.8,0) and the distance
    // is 4, since height is not counted.
    if (t == FLT_MAX) {
        hit.outcome = NavRaycastOutcome::Clear;
        hit.position = to;
        hit.distance = glm::length(flat);
        return hit;
    }
    hit.outcome = NavRaycastOutcome::Blocked;
    hit.position = start + (to - start) * t;
    hit.normal = detail::vec(normal);
    hit.distance = glm::length(flat) * t;
    return hit;
}

void NavMesh::collectTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& areas) const {
    if (empty()) return;
    const dtNavMesh& mesh = *impl_->data->mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        // getMaxTiles() counts slots, and an unused slot has no header.
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh connections are stored as polygons too but have no surface to draw.
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            const dtPolyDetail& detailPoly = tile->detailMeshes[p];
            for (int k = 0; k < detailPoly.triCount; ++k) {
                const unsigned char* tri = &tile->detailTris[(detailPoly.triBase + k) * 4];
                for (int c = 0; c < 3; ++c) {
                    // Indices below vertCount name the polygon's own corners; the rest name extra
                    // detail vertices. With vertCount 5 and vertBase 20, index 7 is detail vertex
                    // 20 + 7 - 5 = 22.
                    const float* v = tri[c] < poly.vertCount
                                         ? &tile->verts[poly.verts[tri[c]] * 3]
                                         : &tile->detailVerts[(detailPoly.vertBase + tri[c] - poly.vertCount) * 3];
                    vertices.push_back(detail::vec(v));
                }
                areas.push_back(poly.getArea());
            }
        }
    }
}

}  // namespace engine
