#include "GameFramework/Core/GameState.h"

#include "engine/platform/HapticClip.h"
#include "engine/platform/Haptics.h"

namespace GameFramework::GameState {
namespace {
struct State {
    bool soundOn = true;
    bool hapticsOn = true;
    bool paused = false;
    engine::platform::Haptics* haptics = nullptr;
    std::shared_ptr<const engine::platform::HapticClip> defaultClip;
};
State& state() {
    static State s;
    return s;
}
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
    state().defaultClip = std::move(clip);
}

void Vibrate() {
    // Hold the clip: a listener of the player could replace the default while it plays.
    const std::shared_ptr<const engine::platform::HapticClip> clip = state().defaultClip;
    if (clip) Vibrate(*clip);
}

void Vibrate(const engine::platform::HapticClip& clip) {
    State& s = state();
    if (!s.hapticsOn || !s.haptics) return;
    s.haptics->play(clip);
}

void StopVibrate() {
    if (state().haptics) state().haptics->stop();
}

void Reset() { state() = State{}; }

}  // namespace GameFramework::GameState
