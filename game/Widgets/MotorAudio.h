#pragma once
// The rotor sound of a spinning bobbing mover (the air-push whirlwind): while the mover's
// bobbing mode moves, the source's clip is played once more, over whatever still sounds, every
// `interval` seconds; the faster the spin (the mode's RotationSpeedModifier), the shorter the
// interval and the higher the pitch:
//   interval = MapToRange(modifier, modifierRange.lower, .upper, timeRange.upper, timeRange.lower)
//   pitch    = MapToRange(modifier, modifierRange.lower, .upper, pitchRange.lower, pitchRange.upper)
// (both clamped). When the movement is not in progress the source is stopped.
//
// The mode is learnt from the mover's onStartAnyMovement (the active BobbingMovementMode), and
// also at the start when the mover is already moving, since a mover that starts on play may
// begin before this component's first frame.

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "GameFramework/Utility/Ranges.h"

namespace engine::audio {
class AudioSource;
}
namespace GameFramework::EC {
class BobbingMovementMode;
class MovementComponent;
}  // namespace GameFramework::EC

class MotorAudio : public engine::Component {
public:
    engine::Ref<GameFramework::EC::MovementComponent> targetMC;
    GameFramework::Utility::FloatRange bobbingMMRotationModifierRange{1.0f, 3.0f};
    GameFramework::Utility::FloatRange pitchRange{1.0f, 1.5f};
    engine::Ref<engine::audio::AudioSource> targetAS;
    GameFramework::Utility::FloatRange rotorSoundTimeRange{0.1f, 0.5f};  ///< seconds

    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

    /// Seconds between rotor sounds at spin factor `modifier`.
    float IntervalFor(float modifier) const;
    float PitchFor(float modifier) const;
    /// The mode whose spin drives the sound; null until the mover has started.
    GameFramework::EC::BobbingMovementMode* TargetMode() const;

private:
    void LearnMode();

    // Owned by targetMC's archetype entries; valid while targetMC lives.
    GameFramework::EC::BobbingMovementMode* targetBMM = nullptr;
    float rotorSoundTimer = 0.0f;  // seconds since the last rotor sound
    engine::SubscriptionId listener{};
    bool listening = false;
};
