#pragma once
// A step that plays an animation on the player: at its start it fires `animTrigger`, or sets the
// bool `animBool` to `animBoolCondition`. Unless it waits for the animation (something bound in
// data then calls CompleteSequence, an animation event for instance), it resolves at once with
// the outcome its preconditions carried in.

#include <string>

#include "engine/core/Ref.h"
#include "Mechanics/BaseSequence.h"

namespace engine::anim {
class Animator;
}

namespace Mechanics {

class AnimateSequence : public BaseSequence {
public:
    bool isAnimTrigger = false;
    std::string animTrigger;
    std::string animBool;
    bool animBoolCondition = false;
    bool waitForAnimationBeforeCompletingSequence = false;
    /// The player's animator (under the object tagged "Player"), found on creation.
    engine::Ref<engine::anim::Animator> playerAnim;

    void onCreate() override;
    void SequenceStarted() override;
    /// For data bindings: resolves the step with `wasSuccessful`.
    void CompleteSequence(bool wasSuccessful) { SequenceCompleted(wasSuccessful); }

private:
    engine::anim::Animator* PlayerAnimator();
};

}  // namespace Mechanics
