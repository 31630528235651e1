/*
 * Saves the camera's priority on entry and restores it on leaving, so a restore relies on an
 * earlier entry having saved it.
 */
#include "engine/timeline/CameraClip.h"

#include "engine/camera/VirtualCamera.h"

namespace engine {

void CameraClip::OnBehaviourPlay(PlayableDirector&) {
    camera::VirtualCamera* cam = target.get();
    if (!cam) return;
    previousPriority_ = cam->priority;
    cam->setPriority(priority);
}

void CameraClip::OnBehaviourPause(PlayableDirector&) {
    if (camera::VirtualCamera* cam = target.get()) cam->setPriority(previousPriority_);
}

}  // namespace engine
