/*
 * Forwards each switch and vibration call to the current world's context, which is looked up
 * afresh every time, so the values follow whichever world is current on the calling thread.
 */
#include "GameFramework/Core/GameState.h"

#include "GameFramework/Core/GameContext.h"
#include "engine/platform/HapticClip.h"
#include "engine/platform/Haptics.h"

namespace GameFramework::GameState {
namespace {
// The reference points into the context, so use it within the call rather than keeping it across a
// change of world.
GameContext::Switches& state() { return GameContext::Current().switches; }
}  // namespace

bool SoundOn() { return state().soundOn; }
void SetSoundOn(bool on) { state().soundOn = on; }
bool HapticsOn() { return state().hapticsOn; }
void SetHapticsOn(bool on) { state().hapticsOn = on; }
bool IsPaused() { return state().paused; }
void SetPaused(bool paused) { state().paused = paused; }

void SetHaptics(engine::platform::Haptics* haptics) { state().haptics = haptics; }
engine::platform::Haptics* GetHaptics() { return state().haptics; }
void SetDefaultHapticClip(std::shared_ptr<const engine::platform::HapticClip> clip) {
    state().defaultHapticClip = std::move(clip);
}

void Vibrate() {
    // Hold the clip: a listener of the player could replace the default while it plays.
    const std::shared_ptr<const engine::platform::HapticClip> clip = state().defaultHapticClip;
    if (clip) Vibrate(*clip);
}

void Vibrate(const engine::platform::HapticClip& clip) {
    GameContext::Switches& s = state();
    // Tested only when a clip starts: turning haptics off blocks later clips but leaves a playing
    // one to StopVibrate().
    if (!s.hapticsOn || !s.haptics) return;
    s.haptics->play(clip);
}

void StopVibrate() {
    if (state().haptics) state().haptics->stop();
}

}  // namespace GameFramework::GameState
