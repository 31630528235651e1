/*
 * Drives the player's animator when a step starts, then resolves the step or leaves it open for
 * CompleteSequence. The animator is sought on creation and again at the start if the reference is
 * empty.
 */
#include "Mechanics/AnimateSequence.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Mechanics {

void AnimateSequence::onCreate() {
    BaseSequence::onCreate();
    PlayerAnimator();
}

engine::anim::Animator* AnimateSequence::PlayerAnimator() {
    if (!playerAnim)
        if (engine::SceneObject* player = world().findWithTag("Player"))
            playerAnim = player->getComponentInChildren<engine::anim::Animator>();
    return playerAnim.get();
}

void AnimateSequence::SequenceStarted() {
    if (engine::anim::Animator* animator = PlayerAnimator()) {
        if (isAnimTrigger)
            animator->setTrigger(animTrigger);
        else
            animator->setBool(animBool, animBoolCondition);
    } else {
        engine::log::warning("No animator on the object tagged \"Player\" for AnimateSequence in " + sceneObject().name() + "!");
    }
    // Reached even when no animator was found, so a step that does not wait still resolves.
    if (!waitForAnimationBeforeCompletingSequence) SequenceCompleted(preConditions.outcomeWasPositive);
}

}  // namespace Mechanics
