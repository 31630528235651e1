/*
 * Starts the game from the menu and keeps the sound and vibration flags in step with the icons,
 * the game manager and the save file. On start the flags flow from the game manager, through any
 * saved entries, back to the game manager; a press sends the flipped flag the same way out and
 * then saves it. The start tap runs one routine that plays the transition, leaves timed tutorial
 * steps with the UI manager and swaps this screen for the configured ones.
 */
#include "GameFramework/UI/MenuCanvas.h"

#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/SaveManager.h"
#include "GameFramework/UI/UIManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/World.h"

namespace GameFramework::UI {

namespace {
constexpr float kStartTransitionSeconds = 0.2f;
constexpr float kInputCheckDelaySeconds = 0.5f;
constexpr float kTutorialTimeoutSeconds = 5.0f;
/// The tutorial hint shows while the level counter is at most this.
constexpr int kLastTutorialLevel = 3;

// Both parameters are taken by value so that the routine owns them across the wait; a reference to
// the caller's temporary lambda would dangle by the time it is called.
engine::Routine afterSeconds(float seconds, std::function<void()> call) {
    co_await engine::wait::seconds(seconds);
    call();
}

/// The saved switch under `key`, or `current` when the save has none (or something else there).
bool savedSwitch(const char* key, bool current) {
    // Kept in a local because get_if returns a pointer into it.
    const SaveValue value = SaveManager::Get(key);
    const bool* on = std::get_if<bool>(&value);
    return on ? *on : current;
}

void saveSwitch(const char* key, bool on) {
    // Returning here avoids the errors the static operations log when there is no save manager.
    if (!SaveManager::instance()) return;
    SaveManager::Set(key, on);
    SaveManager::Save();
}
}  // namespace

void MenuCanvas::onCreate() {
    if (engine::Transform* parent = transform().parent())
        uIAnimator = parent->sceneObject().getComponent<engine::anim::Animator>();
    // Sets `active` before the first frame, so an early tap is judged by the real loading state.
    RefreshActive();
}

void MenuCanvas::onStart() {
    // By now the scene's game manager has read the save file. The menu shows the switches as
    // they are: a menu that showed "on" while sound was off would turn it off with the press
    // meant to turn it on.
    soundOn = GameManager::GetSoundStatus();
    hapticsOn = GameManager::GetHapticsStatus();
    // Without a save manager the lookups would only log errors, so the game manager's values
    // stand.
    if (SaveManager::instance()) {
        soundOn = savedSwitch(kSoundSaveKey, soundOn);
        hapticsOn = savedSwitch(kHapticsSaveKey, hapticsOn);
    }
    ShowSwitches();
    // Handed over even when unchanged, so that a saved choice reaches the game manager before any
    // press.
    GameManager::SwitchSound(soundOn);
    GameManager::SwitchHaptics(hapticsOn);
}

void MenuCanvas::ShowSwitches() {
    if (auto* on = hapticsOnIcon.get()) on->setActive(hapticsOn);
    if (auto* off = hapticsOffIcon.get()) off->setActive(!hapticsOn);
    if (auto* on = soundOnIcon.get()) on->setActive(soundOn);
    if (auto* off = soundOffIcon.get()) off->setActive(!soundOn);
}

void MenuCanvas::onFrame() { RefreshActive(); }

void MenuCanvas::RefreshActive() {
    const LevelManager* level = GameManager::Level();
    // Without a level manager no scene handling can be in progress, so taps are accepted.
    active = !(level && level->IsDoingSceneHandling());
}

void MenuCanvas::OnTapToStartPressed() {
    if (!active || hasTappedOnce) return;
    // Set before the routine starts, so a second tap during the transition cannot start the game
    // twice. Nothing here resets it.
    hasTappedOnce = true;
    startRoutine(StartTransition());
}

engine::Routine MenuCanvas::StartTransition() {
    GameManager::StartGame();
    if (auto* animator = uIAnimator.get()) animator->setTrigger("Start Game");
    co_await engine::wait::seconds(kStartTransitionSeconds);

    // The animator is looked up again because it may have been destroyed during the wait.
    if (auto* animator = uIAnimator.get()) animator->setBool("Tutorial Section", true);
    const LevelManager* level = GameManager::Level();
    const int counter = level ? level->SuccessfulLevelsPlayed() : 0;
    // A counter of 3 still gets the hint; 4 does not.
    if (startTutorialAtStart && counter <= kLastTutorialLevel) {
        if (auto* animator = uIAnimator.get()) {
            animator->setTrigger(tutorialTrigger);
            animator->setBool("Turn Off Tutorial", false);
        }
        // On the UI manager: this object hides below, which would end its own routines.
        engine::Ref<MenuCanvas> self(this);
        // The callbacks hold a Ref rather than a bare pointer: the menu may be destroyed before
        // the 5 seconds pass, and they then do nothing.
        if (UIManager* ui = uIManager.get()) {
            ui->startRoutine(afterSeconds(kInputCheckDelaySeconds, [self] {
                if (MenuCanvas* menu = self.get()) menu->CheckForInput();
            }));
            ui->startRoutine(afterSeconds(kTutorialTimeoutSeconds, [self] {
                if (MenuCanvas* menu = self.get()) menu->TurnOffTutorial();
            }));
        }
    }

    // The rest of this routine must not wait again, since hiding the object ends its routines and
    // the screens below would never open.
    sceneObject().setActive(false);
    if (UIManager* ui = uIManager.get()) {
        if (!ui->turnOffDebugging) ui->ActivateCanvas(GameCanvas::Debug);
        if (ui->needsHUD) ui->ActivateCanvas(GameCanvas::HUD);
        if (ui->needsShop) ui->ActivateCanvas(GameCanvas::Shop);
        if (ui->needsFunds) ui->ActivateCanvas(GameCanvas::Funds);
    }
}

void MenuCanvas::OnSettingsButtonPressed() {
    if (auto* animator = uIAnimator.get()) animator->setTrigger("Settings Pressed");
}

void MenuCanvas::OnHapticsButtonPressed() {
    hapticsOn = !hapticsOn;
    ShowSwitches();
    GameManager::SwitchHaptics(hapticsOn);
    // Each press writes the whole save file, including other values set in memory but not yet
    // saved.
    saveSwitch(kHapticsSaveKey, hapticsOn);
}

void MenuCanvas::OnSoundButtonPressed() {
    soundOn = !soundOn;
    ShowSwitches();
    GameManager::SwitchSound(soundOn);
    saveSwitch(kSoundSaveKey, soundOn);
}

void MenuCanvas::CheckForInput() {
    // Also reached through the delayed callback while the menu is hidden, so it must not depend on
    // this object being active.
    if (UIManager* ui = uIManager.get()) ui->checkForInput = true;
}

void MenuCanvas::TurnOffTutorial() {
    if (auto* animator = uIAnimator.get()) animator->setBool("Turn Off Tutorial", true);
}

}  // namespace GameFramework::UI
