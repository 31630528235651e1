#pragma once
#include <glm/vec3.hpp>

namespace GameFramework::EC {

/// Where a prop (or sub-prop) sits at its attachment point.
struct BasePropData {
    glm::vec3 equipLocationOffset{0.0f};  ///< local position at the attachment point, metres
    glm::vec3 equipRotationOffset{0.0f};  ///< local rotation, Euler degrees about x, y and z
};

}  // namespace GameFramework::EC
