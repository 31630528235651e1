#pragma once
// The routine shared by the health, size, speed, stun and colour properties: invoke the start
// hook, apply the change (at once, or as one tween per channel), and with a countdown wait for
// the change, wait the countdown and revert (at once, or tweened back to the start value).
//
// Runs on the game manager. It reaches the property only through `link` (hooks), so it is safe
// after the effector is destroyed; it ends early, without further changes, once every channel's
// object is gone.

#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"
#include "GameFramework/Effectors/EffectChannel.h"
#include "GameFramework/Effectors/EffectorLink.h"

namespace GameFramework::Effectors {

/// The timing settings of a property, copied when a use starts.
struct EffectTiming {
    bool hasEffectCountdown = false;
    float effectCountdown = 1.5f;  ///< seconds
    bool tweenWhileSetting = false;
    float durationOfSetterTween = 1.0f;  ///< seconds
    engine::Ease scalingOfSetterTween = engine::Ease::Linear;
    bool tweenWhileReverting = false;
    float durationOfReverterTween = 1.0f;  ///< seconds
    engine::Ease scalingOfReverterTween = engine::Ease::Linear;

    static EffectTiming Of(const BaseEffectorProperty& property);
};

/// Links a property to its effector for a routine.
EffectorLink LinkOf(BaseEffectorProperty& property);

engine::Routine SetAndRevert(EffectorLink link, EffectTiming timing, std::vector<std::shared_ptr<EffectChannel>> channels);

}  // namespace GameFramework::Effectors
