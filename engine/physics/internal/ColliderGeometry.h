#pragma once
// Triangle helpers shared by the collider components (not part of the public API).

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine::physics::detail {

/// Appends the 12 triangles of the box `transform` maps the unit cube [-0.5, 0.5]^3 onto,
/// each wound counter-clockwise seen from outside (whatever the transform's handedness).
void appendBoxTriangles(const glm::mat4& transform, std::vector<glm::vec3>& vertices,
                        std::vector<uint32_t>& indices);

/// A matrix mapping the unit cube onto the box [min, max].
glm::mat4 boxMatrix(const glm::vec3& min, const glm::vec3& max);

}  // namespace engine::physics::detail
