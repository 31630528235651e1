#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine::render {

float Camera::aspect() const {
    const glm::ivec2 size = screenSize();
    return static_cast<float>(size.x) / static_cast<float>(size.y);
}

void Camera::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 toTarget = target - position;
    const float length = glm::length(toTarget);
    if (length < 1e-6f) return;
    const glm::vec3 f = toTarget / length;
    glm::vec3 upHint = worldUp;
    if (std::abs(glm::dot(glm::normalize(upHint), f)) > 0.9999f) upHint = glm::vec3(0.0f, 0.0f, 1.0f);
    if (std::abs(glm::dot(upHint, f)) > 0.9999f) upHint = glm::vec3(1.0f, 0.0f, 0.0f);
    // Columns are the camera's right, up and forward axes in world space (left-handed basis).
    const glm::vec3 r = glm::normalize(glm::cross(upHint, f));
    const glm::vec3 u = glm::cross(f, r);
    rotation = glm::quat_cast(glm::mat3(r, u, f));
}

glm::mat4 Camera::viewMatrix() const {
    // Inverse of the pose, then mirror Z: our cameras look along +Z, GL eye space along -Z.
    const glm::mat3 axes = glm::mat3_cast(rotation);
    const glm::mat3 inv = glm::transpose(axes);
    glm::mat4 view(inv);
    view[3] = glm::vec4(-(inv * position), 1.0f);
    const glm::mat4 mirrorZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return mirrorZ * view;
}

glm::mat4 Camera::projectionMatrix() const {
    const float fov = glm::radians(glm::clamp(verticalFovDegrees, 0.01f, 179.0f));
    const float n = glm::max(nearClip, 1e-4f);
    const float f = glm::max(farClip, n * 1.001f);
    return glm::perspective(fov, aspect(), n, f);
}

Ray Camera::screenPointToRay(const glm::vec2& pixel) const {
    const glm::vec2 size = glm::vec2(screenSize());
    const glm::vec2 ndc = pixel / size * 2.0f - 1.0f;
    const float tanHalf = std::tan(glm::radians(glm::clamp(verticalFovDegrees, 0.01f, 179.0f)) * 0.5f);
    // Direction in camera space (+Z forward), then to world.
    const glm::vec3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f);
    Ray ray;
    ray.origin = position + rotation * (local * glm::max(nearClip, 1e-4f));
    ray.direction = glm::normalize(rotation * local);
    return ray;
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 local = glm::inverse(rotation) * (world - position);
    const float depth = local.z;
    const float tanHalf = std::tan(glm::radians(glm::clamp(verticalFovDegrees, 0.01f, 179.0f)) * 0.5f);
    // A point on the camera plane has no screen position; keep the result finite.
    const float z = std::abs(depth) < 1e-6f ? 1e-6f : depth;
    const glm::vec2 ndc(local.x / (z * tanHalf * aspect()), local.y / (z * tanHalf));
    const glm::vec2 pixel = (ndc * 0.5f + 0.5f) * glm::vec2(screenSize());
    return {pixel.x, pixel.y, depth};
}

}  // namespace engine::render
