#pragma once
// A camera the view can be driven by: a pose built from follow and look-at targets, a lens and
// a priority. The CameraBrain on the rendering camera picks the live one: the enabled virtual
// camera on an active object with the highest priority; among equals, the one enabled or given
// its priority most recently.
//
// Pose (state()):
//   position     follow target's position + followOffset; without a follow target, this
//                object's position
//   orientation  towards the look-at target's position + trackedObjectOffset; without a
//                look-at target (or when the aim point is the camera's own position), this
//                object's rotation
//   then the lens's dutch roll about the view axis.
// Offsets are in world axes, metres. The virtual camera never moves its own transform.
//
// Data: { "type": "VirtualCamera", "priority": 10, "follow": "/Player", "lookAt": "/Player",
//         "followOffset": [0, 8, -6], "trackedObjectOffset": [0, 1, 0],
//         "lens": { "fieldOfView": 45, "nearClip": 0.3, "farClip": 300, "dutch": 0 } }

#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"

#include <cstdint>

namespace engine::camera {

class VirtualCameraSystem;

class VirtualCamera : public Component {
public:
    /// Higher wins. Prefer setPriority() at run time: it also counts as "most recently
    /// prioritised" for ties. A direct write is noticed at the next selection.
    int priority = 10;
    Ref<SceneObject> follow;
    Ref<SceneObject> lookAt;
    glm::vec3 followOffset{0.0f, 0.0f, -10.0f};  ///< metres, world axes, from the follow target
    glm::vec3 trackedObjectOffset{0.0f};         ///< metres, world axes, from the look-at target
    Lens lens;

    void onEnable() override;
    void onDisable() override;

    void setPriority(int newPriority);
    /// The pose and lens this camera asks for now.
    CameraState state() const;

    /// Increases each time the camera is enabled or prioritised (ties go to the larger).
    uint64_t activationStamp() const { return stamp_; }

private:
    friend class VirtualCameraSystem;
    uint64_t stamp_ = 0;
    int seenPriority_ = 0;  // the priority the stamp was taken for
};

}  // namespace engine::camera
