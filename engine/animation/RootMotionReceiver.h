#pragma once
// Takes over the root motion of an animator on the same object (a physics body moves the
// character through its own integration instead of having its transform teleported).

#include "engine/animation/AnimationClip.h"

namespace engine::anim {

class Animator;

class RootMotionReceiver {
public:
    virtual ~RootMotionReceiver() = default;

    /// Called once per animator update while the animator applies root motion, after the pose
    /// and the events of the step. `delta` is in the object's own frame at the start of the step
    /// (see RootMotionDelta); `dt` is the step's length in seconds (0 when paused).
    virtual void receiveRootMotion(Animator& animator, const RootMotionDelta& delta, float dt) = 0;
};

}  // namespace engine::anim
