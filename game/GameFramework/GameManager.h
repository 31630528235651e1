#pragma once
// The game's one long-lived manager: it owns the level manager (a fresh one per loaded scene,
// created from `levelManagerPrefab` under the manager's own object) and the save manager,
// initialises both at every scene initialisation, and holds the game's state: running, paused or
// ended, the sound and vibration switches and the unique-id counter.
//
// Every scene carries a GameManager. The first one created becomes `instance` and is kept across
// scene loads; the one of each later scene destroys its own object (at the end of the frame), but
// first creates a new level manager under the survivor and runs InitGame again. That is how each
// loaded scene gets initialised.
//
// Scene data: the level manager's Init looks up the level's managers by tag while the game
// manager is being created, and a scene is placed root by root, so the game manager must be the
// last root of a scene (after the UI, camera and music objects it finds).
//
// State (class-wide: the current world's, GameContext.h; memory only, it survives scene loads
// and is not saved, so sound and vibration are on again at every application start):
//   not started -> StartGame -> running <-> paused (PauseGame / ResumeGame)
//   running -> EndGame -> ended (EndGame is ignored while ended; a checkpoint respawn stays running)
// The switches and the pause flag live in GameState (GameState.h), which components read without
// depending on the shell; the operations here are the only writers.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Template;
class TypeRegistry;
}  // namespace engine
namespace engine::platform {
struct HapticClip;
}

namespace GameFramework {

class LevelManager;
class SaveManager;

/// A vibration pattern named in data by its content path ("haptics/tap.json"); loaded once when
/// the data is read. Empty when unset.
struct HapticClipAsset {
    std::shared_ptr<const engine::platform::HapticClip> clip;
};
/// Reads a haptic clip path; an unreadable or broken clip is reported through `ctx`.
bool readField(const engine::Json& j, HapticClipAsset& value, engine::LoadContext& ctx);

class GameManager : public engine::Component {
public:
    // ---- Designer data ---------------------------------------------------------------------
    /// Template whose root holds a LevelManager; instantiated under `instance` for every scene.
    std::shared_ptr<const engine::Template> levelManagerPrefab;
    /// The current level manager (Level()).
    engine::Ref<LevelManager> levelManager;
    /// Set in data, never by code (Saver()).
    engine::Ref<SaveManager> saveManager;
    /// A lost game respawns the player at the activated checkpoint instead of ending.
    bool respawnAtCheckpointOnPlayerDeath = false;
    /// What Vibrate() without a clip plays.
    HapticClipAsset defaultHapticClip;
    /// True once InitGame has finished successfully (IsGameInitialized()).
    bool isGameInitialized = false;

    // ---- Class-wide state (the current world's) ---------------------------------------------
    /// The surviving manager; reads null before the first one is created.
    static engine::Ref<GameManager>& instance();
    /// Last identifier handed out by GetUniqueID (0 before the first).
    static int32_t& currentID();
    /// Set by EndGame, cleared by StartGame.
    static bool& gameEnded();

    // ---- Lifecycle -------------------------------------------------------------------------
    /// Becomes the instance (or schedules its own destruction), creates the level manager under
    /// the instance and runs InitGame.
    void onCreate() override;
    void onDestroy() override;

    /// Initialises the save manager (re-reads the save file) and the level manager. Logs
    /// "Initialized Game Manager." unless the level manager started loading another scene.
    void InitGame();

    // ---- Static access ---------------------------------------------------------------------
    static GameManager* Instance() { return instance().get(); }
    /// The level manager of Instance(), or null.
    static LevelManager* Level();
    static void SetLevel(LevelManager* level);
    static SaveManager* Saver();
    static void SetSaver(SaveManager* saver);
    static bool IsGameInitialized();
    static void SetIsGameInitialized(bool initialized);

    // ---- Game flow -------------------------------------------------------------------------
    /// Clears `gameEnded`, resumes, then calls the registered method "GameStart" once on every
    /// component of every active object (GameEvents last, in the order found).
    static void StartGame();
    /// Ends the game (the level-complete or level-failed screen), or after a loss with the
    /// respawn option and an activated checkpoint, respawns the player there. Ignored when the
    /// game has already ended.
    static void EndGame(bool wasLevelComplete);
    /// Time scale 0 and the pause flag.
    static void PauseGame();
    /// Time scale 1, pause flag cleared.
    static void ResumeGame();
    static bool IsGameRunning();
    static bool IsGamePaused();

    // ---- Switches and vibration ------------------------------------------------------------
    static void SwitchHaptics(bool userHapticsInput);
    static void SwitchSound(bool userSoundInput);
    static bool GetHapticsStatus();
    static bool GetSoundStatus();
    /// The default clip of Instance() (nothing without one, or with vibration off).
    static void Vibrate();
    /// Plays `hapticClip` when vibration is on; null does nothing.
    static void Vibrate(const engine::platform::HapticClip* hapticClip);
    /// Stops the vibration whatever the switch says.
    static void StopVibrate();

    // ---- Routines and ids ------------------------------------------------------------------
    /// Runs `routine` as a routine of Instance(), so it outlives the scene that started it.
    /// Without an instance: error line, the routine is dropped, a null handle is returned.
    static engine::RoutineHandle StartPersistentRoutine(engine::Routine routine);
    /// 1, 2, 3, ... over the world's whole run; never reset by scene loads.
    static int32_t GetUniqueID();
};

/// Registers every game-shell type for designer data: the game manager, game events, level
/// manager, camera manager, checkpoint, level planner, the UI manager with its screens and
/// buttons, the music manager, the fader and the hand pointer.
void RegisterShellTypes(engine::TypeRegistry& registry);

}  // namespace GameFramework
