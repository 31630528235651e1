#pragma once
// The start menu: tap to start, the settings panel with the sound and vibration switches, and
// the tutorial hint of the first levels.
//
// Start transition (a routine, after the first tap while active):
//   1. GameManager::StartGame(); animator trigger "Start Game"; 0.2 s (scaled)
//   2. animator bool "Tutorial Section" = true
//   3. with startTutorialAtStart and a level counter of at most 3: trigger `tutorialTrigger`,
//      "Turn Off Tutorial" = false, the UI manager's input check after 0.5 s and the hint off
//      after 5 s (these run on the UI manager, so hiding the menu does not cancel them)
//   4. the menu hides its own object
//   5. the debug overlay (unless turnOffDebugging), HUD, shop and funds screens as configured.
// The animator is the one on the menu's parent (the UI manager's object); without one the
// animator calls do nothing.
//
// The sound and vibration switches are the player's choice and outlast the run: before its first
// frame the menu takes them from the save entries "soundOn" and "hapticsOn" (without an entry,
// the game manager's switches as they are), shows them and hands them to the game manager; a
// press inverts the menu's value, copies it to the game manager and writes it to the save file.
// In a scene without a save manager the switches live in memory only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine::anim {
class Animator;
}

namespace GameFramework::UI {

class UIManager;

class MenuCanvas : public engine::Component {
public:
    engine::Ref<UIManager> uIManager;
    engine::Ref<engine::SceneObject> hapticsOnIcon;
    engine::Ref<engine::SceneObject> hapticsOffIcon;
    engine::Ref<engine::SceneObject> soundOnIcon;
    engine::Ref<engine::SceneObject> soundOffIcon;
    bool startTutorialAtStart = false;
    std::string tutorialTrigger;  ///< animator trigger that shows the hint
    engine::Ref<engine::anim::Animator> uIAnimator;
    bool hapticsOn = true;
    bool soundOn = true;
    bool hasTappedOnce = false;
    /// False while the level manager loads or unloads a scene: taps are ignored then.
    bool active = true;

    static constexpr const char* kSoundSaveKey = "soundOn";
    static constexpr const char* kHapticsSaveKey = "hapticsOn";

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    /// The first tap while active starts the game (see the file comment).
    void OnTapToStartPressed();
    /// Animator trigger "Settings Pressed".
    void OnSettingsButtonPressed();
    void OnHapticsButtonPressed();
    void OnSoundButtonPressed();
    /// Arms the UI manager's input check.
    void CheckForInput();
    /// Animator bool "Turn Off Tutorial" = true.
    void TurnOffTutorial();

private:
    engine::Routine StartTransition();
    void RefreshActive();
    void ShowSwitches();
};

}  // namespace GameFramework::UI
