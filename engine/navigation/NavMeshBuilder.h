#pragma once
// Bakes a NavMesh from world-space triangle soup. Add every walkable surface with its area,
// and every obstacle (walls, props) as non-walkable geometry: non-walkable triangles still
// fill voxels, so they carve holes in the surfaces under and around them, kept agentRadius
// clear.
//
// Winding: a triangle is a floor when its vertices run counter-clockwise seen from above
// (normal = cross(b - a, c - a) points up, the usual front face for a y-up, right-handed
// world). Back faces and surfaces steeper than agentMaxSlope never become navmesh.
//
// Caveat of voxel baking: the floor enclosed by a closed obstacle taller than agentHeight
// (a hollow pillar) stays walkable as an unreachable island.

#include "engine/navigation/NavAreas.h"
#include "engine/navigation/NavBuildSettings.h"
#include "engine/navigation/NavMesh.h"

#include <glm/fwd.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class NavMeshBuilder {
public:
    explicit NavMeshBuilder(const NavBuildSettings& settings = {});

    NavBuildSettings& settings() { return settings_; }
    const NavBuildSettings& settings() const { return settings_; }

    /// Adds a mesh: `indices` holds 3 vertex indices per triangle. `area` is an index in
    /// [0, kNavMaxAreas); `walkable` false (or area NavAreas::kNotWalkable) makes it an
    /// obstacle. Bad data (index count not a multiple of 3, index out of range, non-finite
    /// vertex, bad area) logs an error, adds nothing and returns false.
    bool addMesh(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices,
                 int area = NavAreas::kWalkable, bool walkable = true);
    /// Same as addMesh(vertices, indices, NavAreas::kNotWalkable, false).
    bool addObstacle(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices);
    /// A box: `transform` maps the unit cube [-0.5, 0.5]^3 to world space (a box collider's
    /// world matrix times its size). Only its top face can be walked on.
    bool addBox(const glm::mat4& transform, int area = NavAreas::kWalkable, bool walkable = true);

    int triangleCount() const { return static_cast<int>(areas_.size()); }
    void clear();

    /// Bakes everything added so far. On failure (nothing walkable, degenerate geometry,
    /// bad settings, a Recast step failing) logs an error that names the cause and returns
    /// an empty NavMesh.
    NavMesh build() const;

private:
    NavBuildSettings settings_;
    std::vector<float> vertices_;           // x, y, z per vertex, world metres
    std::vector<int> triangles_;            // 3 vertex indices per triangle
    std::vector<unsigned char> areas_;      // per triangle: area + 1, or 0 for an obstacle
    int walkableTriangles_ = 0;
};

}  // namespace engine
