#pragma once
// Camera math for the renderer: a pose, a perspective lens and the screen it draws to.
// Plain value type, no GL: the game's camera components fill one per frame, tests use it directly.
//
// Conventions (shared with the scene): world is Y up, a camera with identity rotation looks along
// +Z with +X to its right. Screen pixels have their origin at the BOTTOM-LEFT corner of the
// drawable, x to the right, y up, both in pixels; (0, 0) is the bottom-left corner of the
// bottom-left pixel, (w, h) the top-right corner of the top-right pixel.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::render {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  ///< unit length
    glm::vec3 pointAt(float distance) const { return origin + direction * distance; }
};

class Camera {
public:
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float verticalFovDegrees = 60.0f;  ///< full vertical angle, (0, 180)
    float nearClip = 0.3f;             ///< metres, > 0
    float farClip = 1000.0f;           ///< metres, > nearClip

    /// Drawable size in pixels. Non-positive sizes are read as 1 so the math stays finite.
    void setScreenSize(glm::ivec2 pixels) { screenSize_ = pixels; }
    glm::ivec2 screenSize() const { return glm::max(screenSize_, glm::ivec2(1)); }
    /// Width / height: above 1 for landscape, below 1 for portrait. The vertical field of view
    /// is kept, so a portrait screen sees less to the sides, never less above and below.
    float aspect() const;

    glm::vec3 forward() const { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }
    glm::vec3 right() const { return rotation * glm::vec3(1.0f, 0.0f, 0.0f); }
    glm::vec3 up() const { return rotation * glm::vec3(0.0f, 1.0f, 0.0f); }

    /// Turns the camera to look at `target` from where it stands. Does nothing when the target
    /// is the camera position; picks another up vector when looking straight along `worldUp`.
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0.0f, 1.0f, 0.0f));

    /// World to GL eye space (eye space looks along -Z, as GL clip space expects).
    glm::mat4 viewMatrix() const;
    /// GL clip space, depth in [-1, 1].
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

    /// Ray from the near plane through `pixel` (bottom-left origin); direction is unit length.
    Ray screenPointToRay(const glm::vec2& pixel) const;
    /// x, y: pixel (bottom-left origin); z: distance in metres in front of the camera along
    /// forward (negative behind it, where x and y are mirrored and should not be used).
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;

private:
    glm::ivec2 screenSize_{1, 1};
};

}  // namespace engine::render
