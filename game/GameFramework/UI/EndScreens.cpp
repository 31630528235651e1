/*
 * Handles button presses on the end, pause and treasure screens by switching screens through the
 * UI manager and passing level changes to the level manager. Either manager may be absent; the
 * part that needs it is then skipped.
 */
#include "GameFramework/UI/EndScreens.h"

#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/UI/UIManager.h"
#include "engine/core/Log.h"

namespace GameFramework::UI {

namespace {
/// The level manager for a screen button; a missing one is logged (the button cannot act).
LevelManager* levelFor(const char* button) {
    LevelManager* level = GameManager::Level();
    if (!level) engine::log::error(std::string("No level manager to act on in ") + button + "!");
    return level;
}

void allOff(const engine::Ref<UIManager>& ui) {
    if (UIManager* manager = ui.get()) manager->SetAllCanvasOff();
}
}  // namespace

void LevelCompleteCanvas::OnNextLevelButtonPressed() {
    // The screens go off before the level manager is looked up, so when none exists the error is
    // logged with the screens already hidden.
    allOff(uIManager);
    LevelManager* level = levelFor("OnNextLevelButtonPressed");
    if (!level) return;
    if (overrideNextLevel)
        level->Load(nextLevel, true);
    else
        level->LoadNext();
}

void GameOverCanvas::OnRetryButtonPressed() {
    allOff(uIManager);
    if (LevelManager* level = levelFor("OnRetryButtonPressed")) level->Reload();
}

void PauseCanvas::OnRetryButtonPressed() {
    allOff(uIManager);
    if (LevelManager* level = levelFor("OnRetryButtonPressed")) level->Reload();
}

void PauseCanvas::OnUnpauseButtonPressed() {
    sceneObject().setActive(false);
    GameManager::ResumeGame();
}

void TreasureCanvas::OnTreasureSelected() {
    // With 3 keys, picks one and two leave 2 and 1, the third reaches 0 and shows the button, and
    // a fourth enters this branch.
    if (numberOfKeys <= 0) {
        if (UIManager* ui = uIManager.get()) {
            ui->DeactivateCanvas(GameCanvas::Treasure);
            ui->ActivateCanvas(GameCanvas::LevelComplete);
        }
        return;
    }
    --numberOfKeys;
    if (numberOfKeys == 0)
        if (engine::SceneObject* button = loadNextButton.get()) button->setActive(true);
}

}  // namespace GameFramework::UI
