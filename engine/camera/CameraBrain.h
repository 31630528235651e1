#pragma once
// Drives the rendering camera from the virtual cameras. Put it on the object with the
// CameraComponent; every frame, in its onAfterFrame (after every onFrame, frame routine and
// system frame(), before the RenderSystem draws in its afterFrame), it
//   1. picks the live camera: VirtualCameraSystem::highestPriority()
//   2. on a change, starts a blend from the previous output to the new camera
//   3. writes the pose to this object's transform and the lens to its CameraComponent.
// Targets moved by other components' onAfterFrame after the brain's are seen a frame late.
//
// Blends. On each change from one live camera to another the blend is `defaultBlend`, or what
// the blend-override provider returns when one is set: the provider is asked exactly once per
// change, with the outgoing camera (null when it has been destroyed), the incoming one and the
// default. The first camera ever seen (nothing to blend from) is cut to without asking; so is
// one that goes live after a time with no live camera. A change during a blend starts the new
// blend from the blended pose of that moment.
//
// Timing: the frame in which the change is seen shows the blend's start (weight 0; a cut shows
// the new camera at once). Each later frame adds its deltaTime (unscaled with ignoreTimeScale);
// the frame whose elapsed time reaches the duration shows the new camera and ends the blend.
// While blending, the outgoing camera keeps updating (its targets may move) as long as it exists.
//
// Data: { "type": "CameraBrain", "defaultBlend": { "style": "EaseInOut", "duration": 1.5 },
//         "ignoreTimeScale": false }

#include "engine/camera/BlendDefinition.h"
#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"

#include <functional>

namespace engine::camera {

class VirtualCamera;

class CameraBrain : public Component {
public:
    BlendDefinition defaultBlend;  ///< EaseInOut over 2 s unless data says otherwise
    bool ignoreTimeScale = false;  ///< blends run on unscaled time (they go on while paused)

    /// Returns the blend to use for a change from `from` (null: destroyed) to `to`.
    using BlendOverrideProvider =
        std::function<BlendDefinition(VirtualCamera* from, VirtualCamera* to, const BlendDefinition& defaultBlend)>;
    /// The single provider: setting one replaces any other (check hasBlendOverrideProvider()
    /// first to refuse a second); an empty function clears it.
    void setBlendOverrideProvider(BlendOverrideProvider provider) { provider_ = std::move(provider); }
    void clearBlendOverrideProvider() { provider_ = nullptr; }
    bool hasBlendOverrideProvider() const { return static_cast<bool>(provider_); }

    /// Called on every change of the live camera, after the blend is chosen: (from, to); from
    /// is null for the first camera or a destroyed one.
    Delegate<VirtualCamera*, VirtualCamera*> cameraActivated;

    void onAfterFrame() override;
    void onDisable() override;
    /// One update with `dt` seconds of blend time (onAfterFrame calls this with the frame's time).
    void update(float dt);

    /// The live virtual camera (the one blended to, while blending); null when none is enabled.
    VirtualCamera* activeVirtualCamera() const;
    bool isBlending() const { return blending_; }
    /// The blend under way (or the last one).
    const BlendDefinition& activeBlend() const { return blend_; }
    /// Elapsed time over duration, 0..1, of the blend under way; 1 when not blending.
    float blendProgress() const;
    /// The pose and lens written last update.
    const CameraState& liveState() const { return output_; }

private:
    void startChange(VirtualCamera* next);
    void write();

    BlendOverrideProvider provider_;
    Ref<VirtualCamera> active_;
    bool hasLive_ = false;          // a camera was live at the last update
    Ref<VirtualCamera> blendFrom_;  // unset: blending from the frozen fromState_
    CameraState fromState_;
    BlendDefinition blend_;
    float elapsed_ = 0.0f;  // seconds into the blend
    bool blending_ = false;
    CameraState output_;
    bool reportedNoCamera_ = false;
};

}  // namespace engine::camera
