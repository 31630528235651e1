#include "engine/camera/CameraState.h"

namespace engine::camera {

glm::quat CameraState::rotation() const {
    // A positive turn about +Z takes the camera's up towards its left (-X), so the picture turns clockwise.
    return orientation * glm::angleAxis(glm::radians(lens.dutch), glm::vec3(0.0f, 0.0f, 1.0f));
}

CameraState blendStates(const CameraState& from, const CameraState& to, float weight) {
    CameraState out;
    out.position = glm::mix(from.position, to.position, weight);
    out.orientation = glm::normalize(glm::slerp(from.orientation, to.orientation, weight));
    out.lens.fieldOfView = glm::mix(from.lens.fieldOfView, to.lens.fieldOfView, weight);
    out.lens.nearClip = glm::mix(from.lens.nearClip, to.lens.nearClip, weight);
    out.lens.farClip = glm::mix(from.lens.farClip, to.lens.farClip, weight);
    out.lens.dutch = glm::mix(from.lens.dutch, to.lens.dutch, weight);
    return out;
}

}  // namespace engine::camera
