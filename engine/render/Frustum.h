#pragma once
// The six planes of a camera's view volume, for culling what it cannot see. A bounding sphere
// is kept when it touches the volume; the test is conservative (a sphere near a corner outside
// the volume may be kept), never the other way round.

#include "engine/render/MeshData.h"

#include <array>

#include <glm/glm.hpp>

namespace engine::render {

class Frustum {
public:
    /// Planes of clip space -w <= x, y, z <= w, taken from a view-projection matrix.
    explicit Frustum(const glm::mat4& viewProjection);

    bool intersectsSphere(const glm::vec3& centre, float radius) const;
    /// The sphere around mesh-space `bounds` carried into the world by `model` (any scale).
    bool intersectsBounds(const Bounds& bounds, const glm::mat4& model) const;

private:
    std::array<glm::vec4, 6> planes_;  // xyz: inward normal (unit), w: offset
};

}  // namespace engine::render
