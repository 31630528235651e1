/*
 * On entry fires the trigger first and then plays the state, when both are set.
 */
#include "engine/timeline/AnimatorClip.h"

#include "engine/animation/Animator.h"

namespace engine {

void AnimatorClip::OnBehaviourPlay(PlayableDirector&) {
    anim::Animator* animator = target.get();
    if (!animator) return;
    if (!trigger.empty()) animator->setTrigger(trigger);
    if (!state.empty()) animator->play(state);
}

}  // namespace engine
