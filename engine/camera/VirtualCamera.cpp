/*
 * Works out where a virtual camera wants the view, from its own transform or from the objects it
 * follows and looks at, and keeps it listed in the world's camera system while enabled. state()
 * computes its result afresh on each call and stores nothing.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/VirtualCameraSystem.h"
#include "engine/core/World.h"

#include <cmath>

namespace engine::camera {

namespace {
/// Rotation whose +Z points along `direction` (unit) with +Y as near `worldUp` as possible;
/// the same left-handed basis as render::Camera::lookAt.
glm::quat lookRotation(const glm::vec3& direction) {
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Within about 0.8 degrees of straight up or down the cross product below nearly vanishes and
    // could not be normalised reliably, so +Z serves as up.
    if (std::abs(glm::dot(up, direction)) > 0.9999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 right = glm::normalize(glm::cross(up, direction));
    return glm::normalize(glm::quat_cast(glm::mat3(right, glm::cross(direction, right), direction)));
}
}  // namespace

void VirtualCamera::onEnable() { world().getOrAddSystem<VirtualCameraSystem>().add(*this); }

void VirtualCamera::onDisable() {
    if (VirtualCameraSystem* system = world().system<VirtualCameraSystem>()) system->remove(*this);
}

void VirtualCamera::setPriority(int newPriority) {
    priority = newPriority;
    if (VirtualCameraSystem* system = world().system<VirtualCameraSystem>()) system->stamp(*this);
}

CameraState VirtualCamera::state() const {
    CameraState s;
    s.lens = lens;
    const SceneObject* followed = follow.get();
    s.position = followed ? followed->transform().position() + followOffset : transform().position();
    s.orientation = transform().rotation();
    if (const SceneObject* target = lookAt.get()) {
        // The aim starts from the position after following, so followOffset also affects the
        // angle.
        const glm::vec3 toAim = target->transform().position() + trackedObjectOffset - s.position;
        const float distance = glm::length(toAim);
        // A target within 0.01 mm gives no usable direction; the transform's own rotation then
        // stays.
        if (distance > 1e-5f) s.orientation = lookRotation(toAim / distance);
    }
    return s;
}

}  // namespace engine::camera
