#pragma once
// CPU-side triangle mesh, the input to Renderer::createMesh.
// Winding: seen from the side the normal points to, a triangle's corners run counter-clockwise
// in the usual right-handed sense, i.e. cross(b - a, c - a) points along the outward normal.

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine::render {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 centre() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
};

struct MeshData {
    std::vector<glm::vec3> positions;  ///< metres, mesh space
    std::vector<glm::vec3> normals;    ///< unit length, one per position
    std::vector<glm::vec4> colors;     ///< optional per-vertex colour; empty = white
    std::vector<uint32_t> indices;     ///< three per triangle

    /// Axis-aligned box around all positions; zero box when empty.
    Bounds computeBounds() const;
    /// Recomputes smooth normals from the triangles (area-weighted).
    void recalculateNormals();
    /// Empty string when the mesh is well formed, else what is wrong (for the log).
    const char* validate() const;
};

}  // namespace engine::render
