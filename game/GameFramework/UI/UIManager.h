#pragma once
// The level's standard screens: each is a scene object under the UI manager's object, registered
// under a GameCanvas key. The UI manager switches them on and off, shows the menu when the level
// starts, and shows the end screens when the game manager ends a game.
//
// Screen flow of a level: all off -> menu (+ level number) -> tap -> HUD, debug overlay, shop,
// funds as configured -> level complete (treasure first when asked) or game over; pause from the
// debug overlay in between. Retry and next-level buttons turn everything off and load a scene,
// whose own UI manager starts over.
//
// Recording footage: while `isRecordingFootage` is set only the screens marked
// `shouldUseForRecording` can be shown.
//
// Animator: the UI manager's own Animator (optional; without one the tutorial calls do nothing)
// takes the bool "Turn Off Tutorial".

#include <map>
#include <memory>
#include <vector>

#include "GameFramework/UI/GameCanvas.h"
#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"

namespace engine {
class Template;
}

namespace GameFramework::UI {

class HUDCanvas;

/// One entry of the screen registry, as the designer sets it.
struct CanvasDictionaryData {
    GameCanvas canvasName = GameCanvas::Menu;
    engine::Ref<engine::SceneObject> canvas;
    bool shouldUseForRecording = false;  ///< may be shown while footage is recorded
};

class UIManager : public engine::Component {
public:
    // ---- Designer data ---------------------------------------------------------------------
    std::vector<CanvasDictionaryData> allUICanvases;
    /// Created by Init when the world has no UI input dispatcher yet.
    std::shared_ptr<const engine::Template> eventSystemPrefab;
    bool isRecordingFootage = false;
    bool wantPointerActive = false;     ///< the debug overlay shows the hand pointer
    bool turnOffDebugging = false;      ///< no debug overlay at game start
    bool needsHUD = true;
    bool needsShop = false;
    bool needsFunds = false;
    bool needsLevelNumber = false;      ///< the level number shows with the menu
    bool pauseGameAfterUIInit = false;  ///< pause when the menu is shown
    /// After the menu has been shown (before the UI's first frame).
    engine::EventHook<> onUIStart;

    // ---- State -----------------------------------------------------------------------------
    /// Built by Init from allUICanvases (a repeated key keeps the later screen).
    std::map<GameCanvas, engine::Ref<engine::SceneObject>> allUICanvasesDictionary;
    std::vector<engine::Ref<engine::SceneObject>> videoRecordingUICanvases;
    /// While set, the next held touch turns the tutorial hint off.
    bool checkForInput = false;
    /// Show the treasure screen before the level-complete screen, once.
    bool needTreasureCanvasAtEndOfLevel = false;

    // ---- Lifecycle -------------------------------------------------------------------------
    /// Called by the level manager's Init, before the UI's first frame.
    void Init();
    /// All screens off, LevelPrestart, then onUIStart.
    void onStart() override;
    /// The tutorial's input check.
    void onFrame() override;

    // ---- Screens ---------------------------------------------------------------------------
    /// Shows the registered screen; an unregistered key is logged (the scene data lacks it).
    void ActivateCanvas(GameCanvas canvas);
    /// Shows `canvas` unless footage is recorded and it is not marked for recording.
    void ActivateCanvas(engine::SceneObject* canvas);
    void DeactivateCanvas(GameCanvas canvas);
    void DeactivateCanvas(engine::SceneObject* canvas);
    /// Hides every direct child of this object.
    void SetAllCanvasOff();
    /// Menu, the level number when asked, and the pause when asked.
    void LevelPrestart();
    /// HUD off; the treasure screen (once, when asked) or the level-complete screen.
    void LevelCompleted();
    /// Pause off, game over on.
    void LevelFailed();
    /// Treasure off, level complete on.
    void TreasureResolutionPerformed();
    /// Animator bool "Turn Off Tutorial" = true.
    void TurnOffTutorial();
    /// The HUDCanvas of the registered HUD screen, or null.
    HUDCanvas* HUD() const;
    /// The registered screen of `canvas`, or null.
    engine::SceneObject* CanvasObject(GameCanvas canvas) const;

    bool WantPointerActive() const { return wantPointerActive; }
    bool TurnOffDebugging() const { return turnOffDebugging; }
    bool NeedsHUD() const { return needsHUD; }
    bool NeedsShop() const { return needsShop; }
    bool NeedsFunds() const { return needsFunds; }
    bool NeedsLevelNumber() const { return needsLevelNumber; }
    bool PauseGameAfterUIInit() const { return pauseGameAfterUIInit; }
    void SetPauseGameAfterUIInit(bool value) { pauseGameAfterUIInit = value; }
    bool CheckForInput() const { return checkForInput; }
    void SetCheckForInput(bool value) { checkForInput = value; }
    bool NeedTreasureCanvasAtEndOfLevel() const { return needTreasureCanvasAtEndOfLevel; }
    void SetNeedTreasureCanvasAtEndOfLevel(bool value) { needTreasureCanvasAtEndOfLevel = value; }
};

}  // namespace GameFramework::UI
