/*
 * Moves between three conditions: no live camera, one live camera, or a blend towards it. Each
 * update picks the camera, lets startChange record where a blend begins, computes output_ and
 * writes it to the scene. output_ is kept between updates because an interrupted blend starts from
 * it.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/CameraComponent.h"

namespace engine::camera {

namespace {
// Frame times summed as floats fall a hair short of a duration they should reach exactly.
constexpr float kEndTolerance = 1e-4f;  // seconds
}  // namespace

void CameraBrain::onAfterFrame() {
    const Time& time = world().time();
    update(ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime);
}

void CameraBrain::onDisable() {
    // Re-enabled later, the brain cuts to whatever is live then.
    active_.reset();
    blendFrom_.reset();
    hasLive_ = false;
    blending_ = false;
}

VirtualCamera* CameraBrain::activeVirtualCamera() const { return active_.get(); }

float CameraBrain::blendProgress() const {
    if (!blending_) return 1.0f;
    return blend_.duration > 0.0f ? std::min(elapsed_ / blend_.duration, 1.0f) : 1.0f;
}

void CameraBrain::update(float dt) {
    VirtualCameraSystem* system = world().system<VirtualCameraSystem>();
    VirtualCamera* next = system ? system->highestPriority() : nullptr;
    if (!next) {
        // Nothing live: the rendering camera stays where it was.
        active_.reset();
        blendFrom_.reset();
        hasLive_ = false;
        blending_ = false;
        return;
    }
    const bool changed = !hasLive_ || next != active_.get();
    if (changed) {
        startChange(next);
    } else if (blending_) {
        elapsed_ += dt;
        // The tolerance lets a 0.3 s blend end at a summed 0.29995 s instead of lasting one frame
        // more.
        if (elapsed_ >= blend_.duration - kEndTolerance) blending_ = false;
    }

    const CameraState target = next->state();
    if (blending_) {
        // fromState_ is refreshed while the outgoing camera exists and keeps its last value
        // afterwards, so destroying that camera in mid-blend causes no jump.
        if (const VirtualCamera* from = blendFrom_.get()) fromState_ = from->state();
        // blending_ is set only when isCut() is false, so the duration divided by here is above
        // zero.
        output_ = blendStates(fromState_, target, blendWeight(blend_, elapsed_ / blend_.duration));
    } else {
        output_ = target;
    }
    write();
}

void CameraBrain::startChange(VirtualCamera* next) {
    VirtualCamera* from = active_.get();
    // active_ is null both before the first camera and after the live one was destroyed; hasLive_
    // tells them apart, and only the second case can blend.
    if (!hasLive_) {
        blend_ = BlendDefinition{BlendStyle::Cut, 0.0f, {}};
        blending_ = false;
    } else {
        if (blending_ || !from) {
            fromState_ = output_;  // where the view is now, frozen
            blendFrom_.reset();
        } else {
            fromState_ = from->state();
            blendFrom_ = from;
        }
        blend_ = provider_ ? provider_(from, next, defaultBlend) : defaultBlend;
        blending_ = !blend_.isCut();
        elapsed_ = 0.0f;
    }
    active_ = next;
    hasLive_ = true;
    // Listeners run after the new camera and blend are stored, so activeVirtualCamera() and
    // activeBlend() already describe the change, while liveState() still holds the previous
    // update's output.
    cameraActivated.invoke(from, next);
}

void CameraBrain::write() {
    transform().setPositionAndRotation(output_.position, output_.rotation());
    auto* camera = getComponent<render::CameraComponent>();
    if (!camera) {
        // The flag limits the warning to once per brain, as this runs every frame.
        if (!reportedNoCamera_) {
            reportedNoCamera_ = true;
            log::warning("CameraBrain on " + sceneObject().path() +
                         ": no CameraComponent on its object; only the pose is written");
        }
        return;
    }
    camera->fieldOfView = output_.lens.fieldOfView;
    camera->nearClip = output_.lens.nearClip;
    camera->farClip = output_.lens.farClip;
}

}  // namespace engine::camera
