#pragma once
// Internal to engine/navigation: NavMesh's private state, seen by NavMeshBuilder and NavCrowd.

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/detail/NavMeshData.h"

#include <glm/vec3.hpp>

#include <memory>

namespace engine {

struct NavMesh::Impl {
    static constexpr int kMaxSearchNodes = 2048;
    static constexpr int kMaxPathPolys = 256;
    static constexpr int kMaxCorners = 256;

    explicit Impl(std::shared_ptr<const detail::NavMeshData> baked);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    /// Nearest polygon of an allowed area within the box; false if none.
    bool nearest(const glm::vec3& point, const glm::vec3& halfExtents, NavAreaMask mask, dtPolyRef& ref,
                 glm::vec3& onMesh);

    /// Extends the corridor polys[0, polyCount) towards the polygon nearest `goal`; `reached`
    /// is the nearest point on its last polygon. False if Detour refuses the query.
    bool walkTowards(const glm::vec3& goal, int& polyCount, glm::vec3& reached);

    std::shared_ptr<const detail::NavMeshData> data;  // null when empty
    dtNavMeshQuery* query = nullptr;                  // null when empty
    // Scratch reused by every query; a NavMesh is queried from one thread.
    dtQueryFilter filter;
    dtPolyRef polys[kMaxPathPolys];
    float corners[kMaxCorners * 3];
};

}  // namespace engine
