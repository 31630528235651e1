#include "GameFramework/EC/InputTranslation/AnimationInputTranslationMode.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "GameFramework/EC/InputTranslation/ScrubStep.h"

namespace GameFramework::EC {

using InputFramework::DraggingUpdateData;

void AnimationInputTranslationMode::OnInit() {
    animRange = Utility::FloatRange(0.0f, 1.0f);
    // InitMode sets isActive without an activation call: a mode active from the start begins its
    // scrub here, as if it had been activated.
    if (isActive) BeginScrub();
}

void AnimationInputTranslationMode::OnActivate(const ITMIdentificationInfo* /*info*/) { BeginScrub(); }
void AnimationInputTranslationMode::OnActivate(int /*cIdx*/) { BeginScrub(); }
void AnimationInputTranslationMode::OnActivate() { BeginScrub(); }

// A deactivated mode no longer holds the frame, so the animator must not stay frozen, whichever
// way it was switched off (SwitchToInputTranslationMode uses the info form).
void AnimationInputTranslationMode::OnDeactivate(const ITMIdentificationInfo* /*info*/) { ReleaseAnimator(); }
void AnimationInputTranslationMode::OnDeactivate(int /*cIdx*/) { ReleaseAnimator(); }
void AnimationInputTranslationMode::OnDeactivate() { ReleaseAnimator(); }

void AnimationInputTranslationMode::ReleaseAnimator() {
    if (engine::anim::Animator* animator = anim.get()) animator->setSpeed(1.0f);
}

void AnimationInputTranslationMode::OnUpdate(float /*dt*/) {
    engine::anim::Animator* animator = anim.get();
    if (!animator || animator->currentClipName(0) != animClipName) return;
    if (animator->speed() == 1.0f) animator->setSpeed(0.0f);
    animator->play(animClipName, -1, normalizedTime);
}

void AnimationInputTranslationMode::OnInputEvent(InputFramework::InputEventData* ied) {
    if (!anim) {
        engine::log::error("Invalid animator given in AnimationInputTranslationMode!");
        return;
    }
    if (animClipName.empty()) {
        engine::log::error("Invalid anim clip name given in AnimationInputTranslationMode!");
        return;
    }
    const DraggingUpdateData* update = ied ? ied->As<DraggingUpdateData>() : nullptr;
    if (!update) {
        engine::log::error("Only Dragging Update Data compatible with AnimationInputTranslationMode!");
        return;
    }
    const float v = DragAxisValue(*update, targetInputAxis);
    Step(invert ? -v : v);
}

void AnimationInputTranslationMode::Step(float x) {
    normalizedTime = ScrubStep(animRange, normalizedTime, x, {animationEndEventDoOnce, onReachAnimationEnd},
                               {animationStartEventDoOnce, onReachAnimationStart});

    currentScrubLength += std::fabs(x);
    // A length of 0 or less would make every scrub complete at once; report it as full progress
    // rather than a division by zero.
    const float progress = totalScrubLength > 0.0f ? std::clamp(currentScrubLength / totalScrubLength, 0.0f, 1.0f) : 1.0f;
    onAnimationScrubUpdate.invoke(progress);

    if (currentScrubLength >= totalScrubLength && !animationScrubCompleteEventDoOnce) {
        animationScrubCompleteEventDoOnce = true;
        onAnimationScrubComplete.invoke();
        if (deactivateOnEnoughScrubbing) DeactivateMode();
    }
}

}  // namespace GameFramework::EC
