#pragma once
// The game's switches (sound, vibration, pause) and its vibration calls, as the entity
// components read them. They are the current world's (GameContext.h); the game manager owns the
// switches and the application points the vibration calls at the device's haptics player, so
// components stay free of a dependency on the game shell.
//
// Defaults (every new world): sound on, haptics on, not paused, no haptics player and no default
// clip.

#include <memory>

namespace engine::platform {
class Haptics;
struct HapticClip;
}  // namespace engine::platform

namespace GameFramework::GameState {

bool SoundOn();
void SetSoundOn(bool on);
bool HapticsOn();
void SetHapticsOn(bool on);
bool IsPaused();
void SetPaused(bool paused);

/// The player that vibrations go to (not owned; it must outlive its use), or nullptr for none.
void SetHaptics(engine::platform::Haptics* haptics);
engine::platform::Haptics* GetHaptics();
/// The clip that Vibrate() plays; nullptr for none.
void SetDefaultHapticClip(std::shared_ptr<const engine::platform::HapticClip> clip);

/// Plays the default clip (nothing when none is set or haptics are off).
void Vibrate();
/// Plays `clip` from its start when haptics are on and a player is set.
void Vibrate(const engine::platform::HapticClip& clip);
/// Stops the player whatever the switch says.
void StopVibrate();

}  // namespace GameFramework::GameState
