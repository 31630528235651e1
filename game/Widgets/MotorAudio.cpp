/*
 * Plays a rotor clip repeatedly while the target's bobbing movement runs, with interval and pitch
 * both derived from the mode's rotation speed modifier. The mode is learned when a movement
 * starts, and onFrame does nothing until then.
 */
#include "Widgets/MotorAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "GameFramework/EC/Movement/BobbingMovementMode.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/EC/Core/ObjectText.h"
#include "GameFramework/Utility/Utils.h"

using GameFramework::EC::BobbingMovementMode;
using GameFramework::Utility::Utils::MapToRange;

void MotorAudio::onStart() {
    GameFramework::EC::MovementComponent* mover = targetMC.get();
    if (!mover) {
        engine::log::error("MotorAudio has no target MovementComponent on " +
                           GameFramework::EC::ObjectText(sceneObject()) + "!");
        return;
    }
    // The listener holds a Ref, so a call after this component is gone does nothing.
    engine::Ref<MotorAudio> self(this);
    listener = mover->onStartAnyMovement.addListener([self] {
        if (MotorAudio* m = self.get()) m->LearnMode();
    });
    listening = true;
    // A movement already under way has sent its start event before the listener existed, so the
    // mode is learned here.
    if (auto* active = mover->GetMovementMode<BobbingMovementMode>(); active && active->IsMovementInProgress())
        LearnMode();
}

void MotorAudio::onDestroy() {
    if (GameFramework::EC::MovementComponent* mover = targetMC.get(); mover && listening)
        mover->onStartAnyMovement.removeListener(listener);
    listening = false;
}

void MotorAudio::LearnMode() {
    if (GameFramework::EC::MovementComponent* mover = targetMC.get())
        targetBMM = mover->GetMovementMode<BobbingMovementMode>();
}

// The mode is handed out only while its movement component still exists.
BobbingMovementMode* MotorAudio::TargetMode() const { return targetMC ? targetBMM : nullptr; }

float MotorAudio::IntervalFor(float modifier) const {
    // The output bounds are swapped so that faster rotation shortens the interval: with modifiers
    // 1 to 3 and times 0.1 to 0.5, modifier 1 gives 0.5 s and 3 gives 0.1 s.
    return MapToRange(modifier, bobbingMMRotationModifierRange.lowerBound, bobbingMMRotationModifierRange.upperBound,
                      rotorSoundTimeRange.upperBound, rotorSoundTimeRange.lowerBound);
}

float MotorAudio::PitchFor(float modifier) const {
    return MapToRange(modifier, bobbingMMRotationModifierRange.lowerBound, bobbingMMRotationModifierRange.upperBound,
                      pitchRange.lowerBound, pitchRange.upperBound);
}

void MotorAudio::onFrame() {
    BobbingMovementMode* mode = TargetMode();
    if (!mode) return;
    engine::audio::AudioSource* source = targetAS.get();
    if (!mode->IsMovementInProgress()) {
        if (source) source->stop();
        return;
    }
    rotorSoundTimer += world().time().deltaTime;
    const float modifier = mode->RotationSpeedModifier();
    if (rotorSoundTimer < IntervalFor(modifier)) return;
    // The excess is dropped, so a 0.1 s interval at 0.04 s frames plays every 0.12 s.
    rotorSoundTimer = 0.0f;
    if (!source) return;
    source->setPitch(PitchFor(modifier));
    source->playOneShot(source->clip());
}
