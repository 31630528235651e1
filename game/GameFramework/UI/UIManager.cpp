/*
 * Maps GameCanvas keys to screen objects and switches those objects on and off as a level moves
 * from the menu to its end screens. Init builds the map and the list of recordable screens, and
 * has to run before onStart, which already looks up the menu by key. The key overloads resolve a
 * key and call the pointer overloads, so the recording filter sits in one place. onFrame
 * separately waits for the touch that ends the tutorial hint.
 */
#include "GameFramework/UI/UIManager.h"

#include <string>

#include "GameFramework/GameManager.h"
#include "GameFramework/UI/HUDCanvas.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"

namespace GameFramework::UI {

const char* GameCanvasName(GameCanvas canvas) {
    switch (canvas) {
        case GameCanvas::Menu: return "Menu";
        case GameCanvas::LevelComplete: return "LevelComplete";
        case GameCanvas::GameOver: return "GameOver";
        case GameCanvas::Shop: return "Shop";
        case GameCanvas::LevelNumber: return "LevelNumber";
        case GameCanvas::Treasure: return "Treasure";
        case GameCanvas::HUD: return "HUD";
        case GameCanvas::Funds: return "Funds";
        case GameCanvas::Pause: return "Pause";
        case GameCanvas::Debug: return "Debug";
        case GameCanvas::Background: return "Background";
    }
    // Reached by values outside the enum, which the registered ActivateCanvas hook can pass on
    // from a plain int: 42 is logged as "GameCanvas(?)".
    return "GameCanvas(?)";
}

void UIManager::Init() {
    engine::World& w = world();
    // The UI input dispatcher of this engine is the world's UI system.
    if (!w.system<engine::ui::UiSystem>()) {
        engine::log::warning("EventSystem was not found in Scene. Adding it!");
        engine::ui::UiSystem::of(w);
        if (eventSystemPrefab) w.instantiate(*eventSystemPrefab);
    }
    // Both containers are emptied first, so a repeated Init rebuilds them and does not add the
    // recordable screens twice.
    allUICanvasesDictionary.clear();
    videoRecordingUICanvases.clear();
    for (const CanvasDictionaryData& entry : allUICanvases) {
        // An entry without an object is left out, so its key later counts as unregistered and is
        // logged when used.
        if (!entry.canvas) continue;
        // With two Menu entries the second one stays in the map, yet both objects enter the
        // recording list if both are marked.
        allUICanvasesDictionary[entry.canvasName] = entry.canvas;
        if (entry.shouldUseForRecording) videoRecordingUICanvases.push_back(entry.canvas);
    }
}

void UIManager::onStart() {
    // Hiding comes first, or it would also hide the menu that LevelPrestart shows. The hook runs
    // last, so its listeners find the menu handled and any requested pause already made.
    SetAllCanvasOff();
    LevelPrestart();
    onUIStart.invoke();
}

void UIManager::onFrame() {
    if (!checkForInput) return;
    const auto* input = world().system<engine::input::InputSystem>();
    if (!input) return;
    const engine::input::InputState& state = input->state();
    // This tests for a held touch or button, not a new press, so a finger already down when
    // checkForInput is set counts too.
    if (state.touchCount() > 0 || state.mouseButtonHeld()) {
        // Cleared so that each time the flag is set leads to one TurnOffTutorial call.
        checkForInput = false;
        TurnOffTutorial();
    }
}

engine::SceneObject* UIManager::CanvasObject(GameCanvas canvas) const {
    auto it = allUICanvasesDictionary.find(canvas);
    return it == allUICanvasesDictionary.end() ? nullptr : it->second.get();
}

void UIManager::ActivateCanvas(GameCanvas canvas) {
    auto it = allUICanvasesDictionary.find(canvas);
    if (it == allUICanvasesDictionary.end()) {
        engine::log::error(std::string("The canvas ") + GameCanvasName(canvas) + " is not registered in UIManager " +
                           sceneObject().name() + "!");
        return;
    }
    ActivateCanvas(it->second.get());
}

void UIManager::ActivateCanvas(engine::SceneObject* canvas) {
    if (!canvas) return;
    // Only showing is filtered; DeactivateCanvas hides unmarked screens during recording as well.
    // An unmarked screen is skipped without a log entry.
    if (isRecordingFootage) {
        bool marked = false;
        for (const auto& c : videoRecordingUICanvases) marked = marked || c.get() == canvas;
        if (!marked) return;
    }
    canvas->setActive(true);
}

void UIManager::DeactivateCanvas(GameCanvas canvas) {
    auto it = allUICanvasesDictionary.find(canvas);
    if (it == allUICanvasesDictionary.end()) {
        engine::log::error(std::string("The canvas ") + GameCanvasName(canvas) + " is not registered in UIManager " +
                           sceneObject().name() + "!");
        return;
    }
    DeactivateCanvas(it->second.get());
}

void UIManager::DeactivateCanvas(engine::SceneObject* canvas) {
    if (canvas) canvas->setActive(false);
}

// Works on the child objects, not on the map: unregistered children are hidden too, and a
// registered screen placed elsewhere in the scene is left alone.
void UIManager::SetAllCanvasOff() {
    // Index loop over a copy of the pointers: a disable hook may change the child list.
    const std::vector<engine::Transform*> children = transform().children();
    for (engine::Transform* child : children) child->sceneObject().setActive(false);
}

void UIManager::LevelPrestart() {
    ActivateCanvas(GameCanvas::Menu);
    if (needsLevelNumber) ActivateCanvas(GameCanvas::LevelNumber);
    if (pauseGameAfterUIInit) GameManager::PauseGame();
}

void UIManager::LevelCompleted() {
    DeactivateCanvas(GameCanvas::HUD);
    // With the flag set, this call shows the treasure screen and TreasureResolutionPerformed later
    // moves on to level complete. Clearing the flag makes the next LevelCompleted go straight
    // there unless it is set again.
    if (needTreasureCanvasAtEndOfLevel) {
        ActivateCanvas(GameCanvas::Treasure);
        needTreasureCanvasAtEndOfLevel = false;
    } else {
        ActivateCanvas(GameCanvas::LevelComplete);
    }
}

// Unlike LevelCompleted, this leaves the HUD as it is.
void UIManager::LevelFailed() {
    DeactivateCanvas(GameCanvas::Pause);
    ActivateCanvas(GameCanvas::GameOver);
}

void UIManager::TreasureResolutionPerformed() {
    DeactivateCanvas(GameCanvas::Treasure);
    ActivateCanvas(GameCanvas::LevelComplete);
}

void UIManager::TurnOffTutorial() {
    if (auto* animator = getComponent<engine::anim::Animator>()) animator->setBool("Turn Off Tutorial", true);
}

HUDCanvas* UIManager::HUD() const {
    // Null has two causes: no object under the HUD key, or an object that carries no HUDCanvas, so
    // callers have to test the result.
    engine::SceneObject* hud = CanvasObject(GameCanvas::HUD);
    return hud ? hud->getComponent<HUDCanvas>() : nullptr;
}

}  // namespace GameFramework::UI
