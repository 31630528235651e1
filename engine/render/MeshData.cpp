/*
 * Derives bounds and normals from a mesh's raw arrays and checks that those arrays agree with each
 * other.
 */
#include "engine/render/MeshData.h"

namespace engine::render {

Bounds MeshData::computeBounds() const {
    if (positions.empty()) return {};
    // Starting from the first vertex rather than zero keeps the origin out of the box when the
    // mesh lies away from it.
    Bounds b{positions[0], positions[0]};
    for (const glm::vec3& p : positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

void MeshData::recalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The cross product is left unnormalized: its length is twice the triangle's area, so
        // larger triangles pull the shared normals harder.
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        // Vertices with no usable triangle, or whose contributions cancel, point up instead of
        // dividing by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

// Returns the first problem found. Success is an empty string, not null, so callers must test the
// contents.
const char* MeshData::validate() const {
    if (positions.empty()) return "mesh has no vertices";
    if (normals.size() != positions.size()) return "mesh normal count differs from vertex count";
    if (!colors.empty() && colors.size() != positions.size()) return "mesh colour count differs from vertex count";
    if (indices.empty() || indices.size() % 3 != 0) return "mesh index count is not a positive multiple of 3";
    for (uint32_t i : indices)
        if (i >= positions.size()) return "mesh index out of range";
    return "";
}

}  // namespace engine::render
