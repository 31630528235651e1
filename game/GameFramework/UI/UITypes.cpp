/*
 * Registers the UI enums, the screen registry record and the UI components with the type registry,
 * giving each field and method the name under which it can be reached. Enums come first, then the
 * record that uses GameCanvas, then UIManager, which holds a list of those records, and then the
 * other components. Hook calls that name a screen carry it as an int, which canvasOf turns into a
 * GameCanvas. Only what is listed here is registered, so a new designer field or hook method needs
 * its own line.
 */
#include "GameFramework/UI/UITypes.h"

#include "GameFramework/UI/DebugCanvas.h"
#include "GameFramework/UI/DebugGameKeys.h"
#include "GameFramework/UI/EndScreens.h"
#include "GameFramework/UI/HUDCanvas.h"
#include "GameFramework/UI/LevelNumberCanvas.h"
#include "GameFramework/UI/LevelProgressSlider.h"
#include "GameFramework/UI/MenuCanvas.h"
#include "GameFramework/UI/StartButton.h"
#include "GameFramework/UI/UIManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace GameFramework::UI {

namespace {
// An argument that holds no int becomes 0, which the table below names Menu. The cast does no
// range check; an unknown number finds no entry in UIManager's map and is logged there.
GameCanvas canvasOf(const engine::HookArgument& a) {
    return static_cast<GameCanvas>(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
}
}  // namespace

void RegisterUITypes(engine::TypeRegistry& r) {
    using engine::HookArgument;
    using engine::HookArgumentKind;
    // canvasOf casts raw ints, so these numbers have to agree with the enumerators' own values: a
    // hook argument of 6 is meant to reach the screen called HUD here. Changing a number alters
    // the meaning of the ints already stored in hooks.
    r.enumeration<GameCanvas>("GameCanvas", {{"Menu", 0},
                                             {"LevelComplete", 1},
                                             {"GameOver", 2},
                                             {"Shop", 3},
                                             {"LevelNumber", 4},
                                             {"Treasure", 5},
                                             {"HUD", 6},
                                             {"Funds", 7},
                                             {"Pause", 8},
                                             {"Debug", 9},
                                             {"Background", 10}});
    r.enumeration<TrackableValues>("TrackableValues", {{"XPosition", 0}, {"YPosition", 1}, {"ZPosition", 2}});
    // The element type of UIManager::allUICanvases. An entry that leaves out its key keeps the
    // default, Menu, and could so replace the real menu entry in the map.
    r.record<CanvasDictionaryData>("CanvasDictionaryData")
        .field("canvasName", &CanvasDictionaryData::canvasName)
        .field("canvas", &CanvasDictionaryData::canvas)
        .field("shouldUseForRecording", &CanvasDictionaryData::shouldUseForRecording);

    // The fields are the designer data only. The map, the recording list, checkForInput and
    // needTreasureCanvasAtEndOfLevel are run-time state and stay out. ActivateCanvas and
    // DeactivateCanvas are overloaded, so lambdas select the key versions and convert the
    // argument; the methods without parameters are passed directly. Init is not listed, so hooks
    // cannot run it by name.
    r.component<UIManager>("UIManager")
        .fullName("GameFramework.UI.UIManager")
        .field("allUICanvases", &UIManager::allUICanvases)
        .field("eventSystemPrefab", &UIManager::eventSystemPrefab)
        .field("isRecordingFootage", &UIManager::isRecordingFootage)
        .field("wantPointerActive", &UIManager::wantPointerActive)
        .field("turnOffDebugging", &UIManager::turnOffDebugging)
        .field("needsHUD", &UIManager::needsHUD)
        .field("needsShop", &UIManager::needsShop)
        .field("needsFunds", &UIManager::needsFunds)
        .field("needsLevelNumber", &UIManager::needsLevelNumber)
        .field("pauseGameAfterUIInit", &UIManager::pauseGameAfterUIInit)
        .field("onUIStart", &UIManager::onUIStart)
        .methodFn("ActivateCanvas", HookArgumentKind::Int,
                  [](UIManager& m, const HookArgument& a) { m.ActivateCanvas(canvasOf(a)); })
        .methodFn("DeactivateCanvas", HookArgumentKind::Int,
                  [](UIManager& m, const HookArgument& a) { m.DeactivateCanvas(canvasOf(a)); })
        .method("SetAllCanvasOff", &UIManager::SetAllCanvasOff)
        .method("LevelPrestart", &UIManager::LevelPrestart)
        .method("LevelCompleted", &UIManager::LevelCompleted)
        .method("LevelFailed", &UIManager::LevelFailed)
        .method("TreasureResolutionPerformed", &UIManager::TreasureResolutionPerformed)
        .method("TurnOffTutorial", &UIManager::TurnOffTutorial);

    // OnTapToStartPressed is reached in two ways: by name from a hook, and directly from
    // StartButton::Press. A change to its signature affects both.
    r.component<MenuCanvas>("MenuCanvas")
        .fullName("GameFramework.UI.MenuCanvas")
        .field("uIManager", &MenuCanvas::uIManager)
        .field("hapticsOnIcon", &MenuCanvas::hapticsOnIcon)
        .field("hapticsOffIcon", &MenuCanvas::hapticsOffIcon)
        .field("soundOnIcon", &MenuCanvas::soundOnIcon)
        .field("soundOffIcon", &MenuCanvas::soundOffIcon)
        .field("startTutorialAtStart", &MenuCanvas::startTutorialAtStart)
        .field("tutorialTrigger", &MenuCanvas::tutorialTrigger)
        .method("OnTapToStartPressed", &MenuCanvas::OnTapToStartPressed)
        .method("OnSettingsButtonPressed", &MenuCanvas::OnSettingsButtonPressed)
        .method("OnHapticsButtonPressed", &MenuCanvas::OnHapticsButtonPressed)
        .method("OnSoundButtonPressed", &MenuCanvas::OnSoundButtonPressed)
        .method("CheckForInput", &MenuCanvas::CheckForInput)
        .method("TurnOffTutorial", &MenuCanvas::TurnOffTutorial);

    // Only Press is registered. onPointerDown arrives through the PointerHandler interface and
    // needs no name here, while Press lets a hook start the game without a pointer event.
    r.component<StartButton>("StartButton").fullName("GameFramework.UI.StartButton").method("Press", &StartButton::Press);

    // The field simulationProgressSlider and the method SimulationProgressSlider differ only in
    // the case of their first letter, so data has to spell them exactly. UIManager::HUD looks for
    // this component directly on the object registered under the HUD key, not on its children.
    r.component<HUDCanvas>("HUDCanvas")
        .fullName("GameFramework.UI.HUDCanvas")
        .field("uIManager", &HUDCanvas::uIManager)
        .field("onSimulationProgressFull", &HUDCanvas::onSimulationProgressFull)
        .field("optionsPanel", &HUDCanvas::optionsPanel)
        .field("simulationProgressSlider", &HUDCanvas::simulationProgressSlider)
        .field("unitValueChange", &HUDCanvas::unitValueChange)
        .method("SimulationProgressSlider", &HUDCanvas::SimulationProgressSlider)
        .method("IncreaseSimulationProgress", &HUDCanvas::IncreaseSimulationProgress);

    // UIManager treats the end and pause screens purely as objects under their keys and does not
    // look for these component types, so the data decides which object carries which component.
    r.component<LevelCompleteCanvas>("LevelCompleteCanvas")
        .fullName("GameFramework.UI.LevelCompleteCanvas")
        .field("uIManager", &LevelCompleteCanvas::uIManager)
        .field("overrideNextLevel", &LevelCompleteCanvas::overrideNextLevel)
        .field("nextLevel", &LevelCompleteCanvas::nextLevel)
        .method("OnNextLevelButtonPressed", &LevelCompleteCanvas::OnNextLevelButtonPressed);

    r.component<GameOverCanvas>("GameOverCanvas")
        .fullName("GameFramework.UI.GameOverCanvas")
        .field("uIManager", &GameOverCanvas::uIManager)
        .method("OnRetryButtonPressed", &GameOverCanvas::OnRetryButtonPressed)
        .method("OnReviveWithAddButtonPressed", &GameOverCanvas::OnReviveWithAddButtonPressed);

    // OnRetryButtonPressed is registered for GameOverCanvas as well. Each name belongs to its own
    // component entry and is bound to that class's method, so changing one leaves the other as it
    // was.
    r.component<PauseCanvas>("PauseCanvas")
        .fullName("GameFramework.UI.PauseCanvas")
        .field("uIManager", &PauseCanvas::uIManager)
        .method("OnRetryButtonPressed", &PauseCanvas::OnRetryButtonPressed)
        .method("OnUnpauseButtonPressed", &PauseCanvas::OnUnpauseButtonPressed);

    // UIManager leaves the treasure screen through TreasureResolutionPerformed, which is
    // registered above, so a hook can trigger that step too.
    r.component<TreasureCanvas>("TreasureCanvas")
        .fullName("GameFramework.UI.TreasureCanvas")
        .field("uIManager", &TreasureCanvas::uIManager)
        .field("loadNextButton", &TreasureCanvas::loadNextButton)
        .field("numberOfKeys", &TreasureCanvas::numberOfKeys)
        .method("OnTreasureSelected", &TreasureCanvas::OnTreasureSelected);

    // Has fields but no methods, so hooks have nothing to call on it by name. UIManager shows the
    // LevelNumber screen with the menu when needsLevelNumber is set.
    r.component<LevelNumberCanvas>("LevelNumberCanvas")
        .fullName("GameFramework.UI.LevelNumberCanvas")
        .field("uIManager", &LevelNumberCanvas::uIManager)
        .field("levelNumberText", &LevelNumberCanvas::levelNumberText);

    // The three hand pointer fields have the same names as those of HandPointer in
    // RegisterShellWidgetTypes, but the entries are separate: renaming a field in one does not
    // change the other.
    r.component<DebugCanvas>("DebugCanvas")
        .fullName("GameFramework.UI.DebugCanvas")
        .field("uIManager", &DebugCanvas::uIManager)
        .field("handPointer", &DebugCanvas::handPointer)
        .field("handPointerNormal", &DebugCanvas::handPointerNormal)
        .field("handPointerPressed", &DebugCanvas::handPointerPressed)
        .method("OnPauseButtonPressed", &DebugCanvas::OnPauseButtonPressed);

    // Registered by name alone: data can add the component but has no fields to set and no methods
    // to call.
    r.component<DebugGameKeys>("DebugGameKeys").fullName("GameFramework.UI.DebugGameKeys");

    // Unlike the canvas components above, it registers no uIManager field; these four fields are
    // all it takes from data.
    r.component<LevelProgressSlider>("LevelProgressSlider")
        .fullName("GameFramework.UI.LevelProgressSlider")
        .field("targetObject", &LevelProgressSlider::targetObject)
        .field("valueToProgress", &LevelProgressSlider::valueToProgress)
        .field("startTrackedValue", &LevelProgressSlider::startTrackedValue)
        .field("endTrackedValue", &LevelProgressSlider::endTrackedValue)
        .method("CheckForLevelComplete", &LevelProgressSlider::CheckForLevelComplete);
}

}  // namespace GameFramework::UI
