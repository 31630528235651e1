/*
 * Turns a change of focus or background state into a pause, a save and a mute, and undoes the
 * pause and the mute on return. update compares the input with the state it last saw and acts on a
 * change; pausedByFocus_ marks a pause made here, and comeBack lifts nothing without it. The
 * managers are reached through statics, so the caller makes its world current first, as
 * GameSession::frame does.
 */
#include "FocusPause.h"

#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/SaveManager.h"
#include "GameFramework/UI/UIManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"

using GameFramework::GameManager;
using GameFramework::UI::GameCanvas;
using GameFramework::UI::UIManager;

namespace {

UIManager* currentUi() {
    const GameFramework::LevelManager* level = GameManager::Level();
    return level && level->HasUI() ? level->UI() : nullptr;
}

/// The HUD shows from the tap on the menu until the match ends: that is a match in play.
bool matchInPlay(const UIManager& ui) {
    const engine::SceneObject* hud = ui.CanvasObject(GameCanvas::HUD);
    return hud && hud->activeInHierarchy() && !GameManager::gameEnded() && !GameManager::IsGamePaused();
}

}  // namespace

void FocusPause::update(const engine::input::InputState& input) {
    if (input.focused() != wasFocused_) {
        wasFocused_ = input.focused();
        if (wasFocused_)
            comeBack();
        else
            turnAway();
    }
    // Both states can change in one frame: the focus branch then pauses first, and the second
    // turnAway finds the game paused and returns, leaving pausedByFocus_ set.
    if (input.inBackground() != inBackground_) {
        if (input.inBackground()) {
            turnAway();
            enterBackground();
        } else {
            // The mute is lifted even when no pause was made, as in a menu.
            leaveBackground();
            comeBack();
        }
    }
}

void FocusPause::turnAway() {
    UIManager* ui = currentUi();
    // A game the player paused fails this check, so pausedByFocus_ stays false and coming back
    // leaves it paused.
    if (!ui || !matchInPlay(*ui)) return;
    ui->ActivateCanvas(GameCanvas::Pause);
    GameManager::PauseGame();
    pausedByFocus_ = true;
    engine::log::info("The window lost the player's attention: the match is paused.");
}

void FocusPause::enterBackground() {
    inBackground_ = true;
    if (GameFramework::SaveManager::instance()) GameFramework::SaveManager::Save();
    if (engine::World* world = engine::World::current())
        world->getOrAddSystem<engine::audio::AudioSystem>().setGroupMuted("Master", true);
    engine::log::info("The app went to the background: the save is written and the sound is off.");
}

void FocusPause::leaveBackground() {
    inBackground_ = false;
    if (engine::World* world = engine::World::current())
        world->getOrAddSystem<engine::audio::AudioSystem>().setGroupMuted("Master", false);
}

void FocusPause::comeBack() {
    if (!pausedByFocus_) return;
    // Cleared before the check below, so a pause the player already ended leaves no claim on a
    // later one.
    pausedByFocus_ = false;
    // The player may have resumed or left the match meanwhile (the pause screen's buttons):
    // only the pause made here is lifted.
    if (!GameManager::IsGamePaused()) return;
    if (UIManager* ui = currentUi()) ui->DeactivateCanvas(GameCanvas::Pause);
    GameManager::ResumeGame();
    engine::log::info("The player is back: the match resumes.");
}
