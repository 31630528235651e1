#pragma once
// A camera's pose and lens at one moment: what a virtual camera asks for and what the brain
// writes to the rendering camera.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::camera {

struct Lens {
    float fieldOfView = 60.0f;  ///< full vertical angle, degrees, (0, 180)
    float nearClip = 0.3f;      ///< metres, > 0
    float farClip = 1000.0f;    ///< metres, > nearClip
    float dutch = 0.0f;         ///< roll about the view axis, degrees (positive turns the picture clockwise)
};

struct CameraState {
    glm::vec3 position{0.0f};                   ///< world, metres
    glm::quat orientation{1.0f, 0.0f, 0.0f, 0.0f};  ///< world, before the lens's dutch roll
    Lens lens;

    /// The world rotation with the dutch roll applied (+Z forward, +X right).
    glm::quat rotation() const;
};

/// `weight` 0 is `from`, 1 is `to`; positions and lens values blend linearly, orientations
/// along the shorter arc. Weights outside 0..1 (custom curves) extrapolate.
CameraState blendStates(const CameraState& from, const CameraState& to, float weight);

}  // namespace engine::camera
