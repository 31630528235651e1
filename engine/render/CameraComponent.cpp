/*
 * Turns a scene object's transform and lens fields into the plain Camera value used for drawing
 * and screen queries, and looks up a world's main camera. Enabling registers the component with
 * the world's RenderSystem, which main() later asks for its choice. A fresh Camera is built on
 * each call, so changes to the fields or transform show at once.
 */
#include "engine/render/CameraComponent.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <string>

namespace engine::render {

namespace {
constexpr glm::ivec2 kSizeWithoutRenderer{1280, 720};
constexpr float kMinFov = 1e-3f, kMaxFov = 179.0f;  // degrees
constexpr float kMinNear = 1e-4f;                   // metres
}  // namespace

CameraComponent* CameraComponent::main() {
    World* world = World::current();
    return world ? main(*world) : nullptr;
}

CameraComponent* CameraComponent::main(World& world) {
    RenderSystem* system = world.system<RenderSystem>();
    return system ? system->mainCamera() : nullptr;
}

void CameraComponent::onEnable() { world().getOrAddSystem<RenderSystem>().add(*this); }

void CameraComponent::onDisable() {
    // A plain lookup, since getOrAddSystem would create a system just to leave it.
    if (RenderSystem* system = world().system<RenderSystem>()) system->remove(*this);
}

glm::ivec2 CameraComponent::screenSize() const {
    // Both sides must be positive: an override of 800 x 0 counts as unset.
    if (screenSizeOverride_.x > 0 && screenSizeOverride_.y > 0) return screenSizeOverride_;
    if (const RenderSystem* system = world().system<RenderSystem>()) return system->renderer().screenSize();
    return kSizeWithoutRenderer;
}

float CameraComponent::aspect() const { return renderCamera().aspect(); }

Camera CameraComponent::renderCamera() const {
    Camera camera;
    camera.position = transform().position();
    camera.rotation = transform().rotation();
    camera.verticalFovDegrees = std::clamp(fieldOfView, kMinFov, kMaxFov);
    camera.nearClip = std::max(nearClip, kMinNear);
    // Measured from the clamped near plane, so nearClip 0.3 with farClip 0.1 gives a far plane of
    // 0.3003.
    camera.farClip = std::max(farClip, camera.nearClip * 1.001f);
    camera.setScreenSize(screenSize());
    const bool clamped = camera.verticalFovDegrees != fieldOfView || camera.nearClip != nearClip || camera.farClip != farClip;
    // The flag is never reset here, so a second, different bad value is clamped silently.
    if (clamped && !reportedBadLens_) {
        reportedBadLens_ = true;
        log::warning("CameraComponent on " + sceneObject().path() + ": lens out of range (fieldOfView " +
                     std::to_string(fieldOfView) + ", nearClip " + std::to_string(nearClip) + ", farClip " +
                     std::to_string(farClip) + "); using fieldOfView in (0, 179], nearClip > 0, farClip > nearClip");
    }
    return camera;
}

}  // namespace engine::render
