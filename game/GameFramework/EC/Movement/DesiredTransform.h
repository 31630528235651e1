#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace GameFramework::EC {

/// Where a custom movement puts the entity this tick: world position (metres) and rotation.
struct DesiredTransform {
    glm::vec3 DesiredPosition{0.0f};
    glm::quat DesiredDirection{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace GameFramework::EC
