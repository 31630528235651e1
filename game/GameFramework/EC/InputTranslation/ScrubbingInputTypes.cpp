/*
 * Registers the two modes that scrub a value by dragging, one for an animation and one for a blend
 * weight, so that designer data can create them. Both name "InputTranslationMode" as their base,
 * and RegisterInputTypes calls in here after registering that entry.
 */
#include "GameFramework/EC/InputTranslation/ScrubbingInputTypes.h"

#include "engine/animation/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "GameFramework/EC/InputTranslation/AnimationInputTranslationMode.h"
#include "GameFramework/EC/InputTranslation/BlendWeightInputTranslationMode.h"

namespace GameFramework::EC {

void RegisterScrubbingInputTypes(engine::TypeRegistry& r) {
    using M = AnimationInputTranslationMode;
    // Settings, hooks and normalizedTime are bound alike, so data can also give the scrub position
    // a starting value. Two separate switches control deactivation, one for enough scrubbing and
    // one for reaching the extremes.
    r.dataObject<M>("AnimationInputTranslationMode", "InputTranslationMode")
        .fullName("GameFramework.EC.AnimationInputTranslationMode")
        .field("anim", &M::anim)
        .field("animClipName", &M::animClipName)
        .field("targetInputAxis", &M::targetInputAxis)
        .field("invert", &M::invert)
        .field("deactivateOnEnoughScrubbing", &M::deactivateOnEnoughScrubbing)
        .field("totalScrubLength", &M::totalScrubLength)
        .field("deactivateOnReachingExtremes", &M::deactivateOnReachingExtremes)
        .field("onReachAnimationEnd", &M::onReachAnimationEnd)
        .field("onReachAnimationStart", &M::onReachAnimationStart)
        .field("onAnimationScrubUpdate", &M::onAnimationScrubUpdate)
        .field("onAnimationScrubComplete", &M::onAnimationScrubComplete)
        .field("normalizedTime", &M::normalizedTime);

    using B = BlendWeightInputTranslationMode;
    // The two hooks belong to the upper and lower bound of weightRange. As ScrubStep works, a step
    // past a bound is refused whole.
    r.dataObject<B>("BlendWeightInputTranslationMode", "InputTranslationMode")
        .fullName("GameFramework.EC.BlendWeightInputTranslationMode")
        .field("sm", &B::sm)
        .field("blendWeightIdx", &B::blendWeightIdx)
        .field("targetInputAxis", &B::targetInputAxis)
        .field("weightRange", &B::weightRange)
        .field("onReachWeightUpper", &B::onReachWeightUpper)
        .field("onReachWeightLower", &B::onReachWeightLower);
}

}  // namespace GameFramework::EC
