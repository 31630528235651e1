#pragma once
// The rendering camera: its object's transform is the pose (+Z forward, +X right), the fields
// are the lens. The RenderSystem draws each frame from the main camera (main()).
//
// Data: { "type": "CameraComponent", "fieldOfView": 50, "nearClip": 0.3, "farClip": 200,
//         "clearColor": "#87BFEB" }
//
// Screen size: an explicit size (setScreenSize, for headless tools and tests) wins; otherwise
// the world's renderer's drawable size; with no RenderSystem at all, 1280 x 720.

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

#include <glm/glm.hpp>

namespace engine {
class World;
}

namespace engine::render {

class CameraComponent : public Component {
public:
    float fieldOfView = 60.0f;  ///< full vertical angle, degrees, (0, 180)
    float nearClip = 0.3f;      ///< metres, > 0
    float farClip = 1000.0f;    ///< metres, > nearClip
    glm::vec4 clearColor{0.53f, 0.75f, 0.92f, 1.0f};

    static constexpr const char* kMainCameraTag = "MainCamera";

    /// The enabled camera on an active object tagged "MainCamera", else the first enabled one,
    /// of the current world (or `world`); null when there is none.
    static CameraComponent* main();
    static CameraComponent* main(World& world);

    void onEnable() override;
    void onDisable() override;

    /// Pose, lens and screen size as the renderer uses them (lens values out of range are
    /// clamped into it, logged once per camera).
    Camera renderCamera() const;
    /// Ray from the near plane through `pixel` (bottom-left origin, pixels).
    Ray screenPointToRay(const glm::vec2& pixel) const { return renderCamera().screenPointToRay(pixel); }
    /// x, y: pixel (bottom-left origin); z: metres in front of the camera along its forward.
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const { return renderCamera().worldToScreenPoint(world); }

    glm::ivec2 screenSize() const;
    float aspect() const;
    void setScreenSize(glm::ivec2 pixels) { screenSizeOverride_ = pixels; }
    void clearScreenSize() { screenSizeOverride_ = {0, 0}; }

private:
    glm::ivec2 screenSizeOverride_{0, 0};  // non-positive: not set
    mutable bool reportedBadLens_ = false;
};

}  // namespace engine::render
