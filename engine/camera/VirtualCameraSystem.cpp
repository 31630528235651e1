/*
 * Keeps the enabled cameras in one list and picks a winner by priority, then by stamp. Each stamp
 * comes from one rising counter, so the later of two equals wins.
 */
#include "engine/camera/VirtualCameraSystem.h"

#include "engine/camera/VirtualCamera.h"

#include <algorithm>

namespace engine::camera {

void VirtualCameraSystem::stamp(VirtualCamera& camera) {
    camera.stamp_ = nextStamp();
    camera.seenPriority_ = camera.priority;
}

// Adding a listed camera again keeps its single entry but still renews its stamp.
void VirtualCameraSystem::add(VirtualCamera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
    stamp(camera);
}

void VirtualCameraSystem::remove(VirtualCamera& camera) {
    auto it = std::find(cameras_.begin(), cameras_.end(), &camera);
    if (it != cameras_.end()) cameras_.erase(it);
}

VirtualCamera* VirtualCameraSystem::highestPriority() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : cameras_) {
        // Restamped before the comparison, so a changed camera competes with its fresh stamp.
        if (camera->priority != camera->seenPriority_) stamp(*camera);
        if (!best || camera->priority > best->priority ||
            (camera->priority == best->priority && camera->stamp_ > best->stamp_))
            best = camera;
    }
    return best;
}

}  // namespace engine::camera
