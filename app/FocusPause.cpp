#include "FocusPause.h"

#include <SDL.h>

#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/SaveManager.h"
#include "GameFramework/UI/UIManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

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

void FocusPause::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            if (event.window.windowID != windowId_) return;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                turnAway();
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_RESTORED)
                comeBack();
            return;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            turnAway();
            enterBackground();
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            leaveBackground();
            comeBack();
            return;
        default: return;
    }
}

void FocusPause::turnAway() {
    UIManager* ui = currentUi();
    if (!ui || !matchInPlay(*ui)) return;
    ui->ActivateCanvas(GameCanvas::Pause);
    GameManager::PauseGame();
    pausedByFocus_ = true;
    engine::log::info("The window lost the player's attention: the match is paused.");
}

void FocusPause::enterBackground() {
    if (inBackground_) return;  // both background events arrive; act once
    inBackground_ = true;
    if (GameFramework::SaveManager::instance()) GameFramework::SaveManager::Save();
    if (engine::World* world = engine::World::current())
        world->getOrAddSystem<engine::audio::AudioSystem>().setGroupMuted("Master", true);
    engine::log::info("The app went to the background: the save is written and the sound is off.");
}

void FocusPause::leaveBackground() {
    if (!inBackground_) return;
    inBackground_ = false;
    if (engine::World* world = engine::World::current())
        world->getOrAddSystem<engine::audio::AudioSystem>().setGroupMuted("Master", false);
}

void FocusPause::comeBack() {
    if (!pausedByFocus_) return;
    pausedByFocus_ = false;
    // The player may have resumed or left the match meanwhile (the pause screen's buttons):
    // only the pause made here is lifted.
    if (!GameManager::IsGamePaused()) return;
    if (UIManager* ui = currentUi()) ui->DeactivateCanvas(GameCanvas::Pause);
    GameManager::ResumeGame();
    engine::log::info("The player is back: the match resumes.");
}
