#pragma once
// A baked navigation mesh and its queries. Made by NavMeshBuilder; an empty NavMesh (failed
// bake or default-constructed) answers every query with "not found".
//
// Queries reuse scratch state inside the object: one NavMesh is not safe to query from two
// threads at once. A NavCrowd shares the baked data, so the NavMesh may be destroyed or
// replaced while crowds made from it keep running.

#include "engine/navigation/NavAreas.h"

#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace engine {

struct NavBuildSettings;

struct NavHit {
    glm::vec3 position{0.0f};  ///< on the mesh surface, world metres
    float distance = 0.0f;     ///< from the query point, metres
    int area = 0;              ///< area index of the polygon hit
};

enum class NavPathStatus {
    NotFound,  ///< an end is off the mesh (within queryHalfExtents) or the mesh is empty
    Partial,   ///< the goal is unreachable; the path ends at the reachable point nearest to it
    Complete,
};

struct NavPath {
    NavPathStatus status = NavPathStatus::NotFound;
    /// Straight-path corners from the start (first) to the goal (last), on the mesh. Empty
    /// when NotFound.
    std::vector<glm::vec3> corners;

    /// Sum of the corner-to-corner segments, metres.
    float length() const;
};

enum class NavRaycastOutcome {
    NoStart,  ///< the start is not on the mesh (within queryHalfExtents) or the mesh is empty
    Clear,    ///< the mesh continues all the way to the end point
    Blocked,  ///< a mesh border (wall, obstacle, allowed-area border) stops the ray
};

struct NavRaycastHit {
    NavRaycastOutcome outcome = NavRaycastOutcome::NoStart;
    /// Where the ray stops: the wall hit, or the end point when Clear. The ray is traced in
    /// the horizontal plane; the height is interpolated between the start and end points.
    glm::vec3 position{0.0f};
    /// Horizontal normal of the wall hit, (0,0,0) unless Blocked.
    glm::vec3 normal{0.0f};
    /// Horizontal distance from the start to `position`, metres.
    float distance = 0.0f;
};

class NavMesh {
public:
    NavMesh();  ///< empty
    ~NavMesh();
    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    bool empty() const;
    int polygonCount() const;
    /// The settings of the bake (defaults when empty).
    const NavBuildSettings& settings() const;

    /// Nearest mesh point within `maxDistance` metres (> 0) of `point` on a polygon whose area
    /// is in `areaMask`; nothing if there is none.
    std::optional<NavHit> samplePosition(const glm::vec3& point, float maxDistance, NavAreaMask areaMask) const;

    /// Straight path between the mesh points nearest `from` and `to`, through allowed areas.
    NavPath findPath(const glm::vec3& from, const glm::vec3& to, NavAreaMask areaMask) const;
    /// As above, writing into `out` so a caller can reuse its corner storage.
    void findPath(const glm::vec3& from, const glm::vec3& to, NavAreaMask areaMask, NavPath& out) const;

    /// Walks from the mesh point nearest `from` towards `to` along the mesh surface and
    /// reports the first border crossed ("can an agent walk straight there?").
    NavRaycastHit raycast(const glm::vec3& from, const glm::vec3& to, NavAreaMask areaMask) const;

    /// Appends the mesh surface as a triangle list (3 vertices per triangle, world metres) and
    /// each triangle's area, for debug drawing. Not for per-frame use.
    void collectTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& areas) const;

private:
    friend class NavMeshBuilder;
    friend class NavCrowd;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
