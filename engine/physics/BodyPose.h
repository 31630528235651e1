#pragma once
// Where a body is: position and orientation in world space.

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

namespace engine::physics {

struct BodyPose {
    glm::vec3 position{0.0f};                         // metres, world space
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};       // unit quaternion (w, x, y, z)
};

}  // namespace engine::physics
