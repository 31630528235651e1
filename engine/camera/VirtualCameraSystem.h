#pragma once
// The world's list of enabled virtual cameras, for the brains that choose among them. It has no
// per-frame work of its own: each CameraBrain asks it in its own onAfterFrame.

#include "engine/core/EngineSystem.h"

#include <cstdint>
#include <vector>

namespace engine::camera {

class VirtualCamera;

class VirtualCameraSystem final : public EngineSystem {
public:
    /// The enabled virtual camera on an active object with the highest priority, ties going to
    /// the most recently enabled or prioritised; null when there is none. Notices priorities
    /// written directly to the field since the last call.
    VirtualCamera* highestPriority();
    const std::vector<VirtualCamera*>& cameras() const { return cameras_; }

    uint64_t nextStamp() { return ++stampCounter_; }
    /// Marks `camera` as prioritised now.
    void stamp(VirtualCamera& camera);

    // Registration, by the cameras while they are enabled on an active object.
    void add(VirtualCamera& camera);
    void remove(VirtualCamera& camera);

private:
    // Each camera is listed exactly while it is enabled on an active object: it leaves in
    // onDisable, which the world always runs before destroying it.
    std::vector<VirtualCamera*> cameras_;
    uint64_t stampCounter_ = 0;
};

}  // namespace engine::camera
