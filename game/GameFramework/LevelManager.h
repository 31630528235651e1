#pragma once
// The loaded level: its managers found by tag, the level counter that drives the game's
// progression, and scene loading by build index.
//
// The game manager creates a fresh level manager (from its template) for every loaded scene, as
// a child of the persistent game manager object; Load destroys it when it starts loading the next
// scene. The class-wide counters (the world's, GameContext.h) survive all of this; references
// are found anew in each scene.
//
// Save entries: with `serializeLevelsPlayed`, "levelsPlayed" (Int32, default 0) is the counter;
// with `serializeLevelbuildIndex`, "buildIdx" (Int32, default 1) is the last scene loaded by
// index. Load of a real build index writes the file; a reload and a counted level only store in
// memory (and are lost at the next scene initialisation unless something saves first).

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace GameFramework {

class CameraManager;
class ILevelPlanner;
class PlayerController;
namespace UI {
class UIManager;
}

}  // namespace GameFramework
class MusicManager;

namespace GameFramework {

class LevelManager : public engine::Component {
public:
    // ---- Class-wide counters (the current world's; survive scene loads) -----------------------
    /// +1 for every Load call; starts at 1.
    static int32_t& sessionCount();
    /// Levels completed and advanced past; restored from the save file.
    static int32_t& levelsPlayed();

    // ---- Designer data (per template) -------------------------------------------------------
    bool hasNextLevel = true;
    bool overrideNextLevel = false;
    int32_t levelToLoadOverride = -1;  ///< build index used by LoadNext with overrideNextLevel
    /// Level counter source: `levelsPlayed` when set, else the active scene's build index.
    bool useAutoIncrementingLevelNumber = false;
    bool storeUIManagerReference = false;
    bool storePlayerControllerReference = false;
    bool storeLevelPlanningManagerReference = false;
    bool serializeLevelsPlayed = false;
    bool serializeLevelbuildIndex = false;
    /// In Init, switch to the saved scene when it is not the active one.
    bool loadSerializedBuildIdxLevelOnInit = false;
    bool debug = false;  ///< information lines

    // ---- Found references -------------------------------------------------------------------
    engine::Ref<UI::UIManager> uiManager;
    engine::Ref<MusicManager> musicManager;
    /// The PlayerController on the object tagged "Player"; a tagged object without one is no player.
    engine::Ref<PlayerController> playerController;
    /// The planner on the object tagged "LevelPlanner" (Mechanics' LevelPlanningManager).
    engine::Ref<ILevelPlanner> levelPlanningManager;
    engine::Ref<GameFramework::CameraManager> cameraManager;
    bool isLoadingAScene = false;
    bool isUnloadingAScene = false;

    // ---- Operations -------------------------------------------------------------------------
    /// Finds the managers, initialises the UI, restores the counter. False when it has started
    /// loading the saved scene instead.
    bool Init();
    /// Loads build index `newLevel` (-1: the active scene again) and destroys this level manager.
    void Load(int newLevel, bool incrementLevelsPlayed);
    /// The next build index (or the override), counting a level.
    void LoadNext();
    void Reload() { Load(-1, false); }
    /// Loads a scene by name next to the loaded ones; run it as a routine of the caller.
    engine::Routine LoadScene(std::string sceneName, std::function<void()> onComplete = {});
    engine::Routine UnloadScene(std::string sceneName);

    int GetLevelBuildIndex() const;
    /// The level counter: `levelsPlayed` or the active scene's build index.
    int SuccessfulLevelsPlayed() const;
    static int SessionCount() { return sessionCount(); }
    bool IsLoadingAScene() const { return isLoadingAScene; }
    bool IsUnloadingAScene() const { return isUnloadingAScene; }
    bool IsDoingSceneHandling() const { return isLoadingAScene || isUnloadingAScene; }

    /// The stored references; an empty one logs why first and is returned empty.
    UI::UIManager* UI() const;
    /// The scene object of the player's controller.
    engine::SceneObject* Player() const;
    /// The PlayerController on the player's object (same error as Player() when there is none).
    PlayerController* GetPlayerController() const;
    ILevelPlanner* LevelPlanner() const;
    MusicManager* Music() const;
    void SetMusic(MusicManager* music);
    bool HasUI() const;
    bool HasLevelPlanner() const;
    bool HasMusicManager() const;
    bool HasPlayerController() const { return storePlayerControllerReference; }
    /// The stored camera manager, or the one tagged "CameraManager" (installed as the blend
    /// override provider when found).
    GameFramework::CameraManager* GetCameraManager();
    void SetCameraManager(GameFramework::CameraManager* manager);
};

}  // namespace GameFramework
