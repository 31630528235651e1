/*
 * Collects a level's managers from tagged objects, keeps the level counters in the current game
 * context and switches scenes by build index. Init has to run before the UI, player, planner and
 * music accessors can return what it finds; the camera manager is looked up on first request
 * instead. LoadNext, Reload and the restore step of Init all go through Load, which counts, checks
 * the index, updates the save entries, starts the load and then destroys the level manager's
 * object. LoadScene and UnloadScene are routines for extra scenes and touch neither counters nor
 * save entries.
 */
#include "GameFramework/LevelManager.h"

#include <variant>

#include "GameFramework/CameraManager.h"
#include "GameFramework/Core/GameContext.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/ILevelPlanner.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/SaveManager.h"
#include "GameFramework/Core/TypeNames.h"
#include "GameFramework/UI/UIManager.h"
#include "GameFramework/UI/MusicManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace GameFramework {

// The reference points into the context that is current at the time of the call, so fetch it anew
// instead of keeping it.
int32_t& LevelManager::sessionCount() { return GameContext::Current().level.sessionCount; }
int32_t& LevelManager::levelsPlayed() { return GameContext::Current().level.levelsPlayed; }

namespace {

/// The T of the active object tagged `tag`. Only a missing tagged object is reported (when
/// `required`); an object without the component is an empty result without a message.
/// `typeName` overrides the type's full name in the message (for a base found in place of the
/// concrete class that designers know).
template <class T>
T* findByTag(engine::World& world, const char* tag, bool required, const char* typeName = nullptr) {
    engine::SceneObject* object = world.findWithTag(tag);
    if (!object) {
        if (required) engine::log::error((typeName ? std::string(typeName) : TypeFullName<T>()) + " not found in Level!");
        return nullptr;
    }
    return object->getComponent<T>();
}

/// An Int32 save entry, `def` stored first when missing. A value of another type (a foreign or
/// edited file) is reported and replaced by the default in memory.
int32_t handleIntSave(const char* key, int32_t def) {
    const SaveValue value = SaveManager::HandleSave(key, def);
    // get_if matches the held type exactly and converts nothing, so a number stored as another
    // type ends in the warning below.
    if (const int32_t* i = std::get_if<int32_t>(&value)) return *i;
    // Tested before the warning, so a missing save manager is not reported as a wrong type, and
    // nothing is stored.
    if (std::holds_alternative<std::monostate>(value)) return def;  // no save manager: logged there
    engine::log::warning(std::string("Save entry \"") + key + "\" is not a 32-bit integer; using " +
                         std::to_string(def) + ".");
    SaveManager::Set(key, def);
    return def;
}

}  // namespace

bool LevelManager::Init() {
    engine::World& w = world();
    if (storeUIManagerReference) {
        uiManager = findByTag<UI::UIManager>(w, "UIManager", true);
        // The UI is initialised before the player, music and planner references are looked up, so
        // its Init cannot rely on finding them here.
        if (UI::UIManager* ui = uiManager.get()) ui->Init();
    }
    // A level without a player is accepted silently here; the message comes from Player() or
    // GetPlayerController() when one is asked for.
    if (storePlayerControllerReference) playerController = findByTag<PlayerController>(w, "Player", false);
    musicManager = findByTag<MusicManager>(w, "MusicManager", false);
    if (storeLevelPlanningManagerReference)
        levelPlanningManager = findByTag<ILevelPlanner>(w, "LevelPlanner", true, "GameFramework.LevelPlanningManager");
    // Overwrites the counter in the context with the saved entry, which is why Load stores every
    // increment under the same flag.
    if (serializeLevelsPlayed) levelsPlayed() = handleIntSave("levelsPlayed", 0);
    if (serializeLevelbuildIndex) {
        const int32_t saved = handleIntSave("buildIdx", 1);
        // With no saved entry the default is 1: if scene 0 is active, Init loads scene 1 and
        // returns false. Once scene 1 is active the two match and Init completes.
        if (loadSerializedBuildIdxLevelOnInit && saved != GetLevelBuildIndex()) {
            // Load may destroy this level manager's object, so a caller that gets false should not
            // go on setting up this level.
            Load(saved, false);
            return false;
        }
    }
    return true;
}

void LevelManager::Load(int newLevel, bool incrementLevelsPlayed) {
    if (incrementLevelsPlayed) {
        ++levelsPlayed();
        if (serializeLevelsPlayed) SaveManager::Set("levelsPlayed", levelsPlayed());
    }
    // Both counters move before the index is checked, so a refused load has still been counted.
    ++sessionCount();
    engine::SceneManager& scenes = world().scenes();
    if (scenes.sceneCount() == 0) {
        engine::log::warning("No scenes found in build settings when Loading in LevelManager!");
        return;
    }
    int target = 0;
    if (newLevel == -1) {
        target = GetLevelBuildIndex();
        if (serializeLevelbuildIndex) SaveManager::Set("buildIdx", int32_t{target});
    } else {
        // Negative indices other than -1 are as unloadable as those past the end.
        if (newLevel >= scenes.sceneCount() || newLevel < 0) {
            engine::log::error("Couldn't load level " + std::to_string(newLevel));
            return;
        }
        // Reached after the range check, so an index that cannot be loaded does not get into the
        // save entry here. The counter was stored further up, so Save finds both entries in
        // memory.
        if (serializeLevelbuildIndex) {
            SaveManager::Set("buildIdx", int32_t{newLevel});
            SaveManager::Save();
        }
        target = newLevel;
    }
    if (target < 0) {
        // Reloading with no build scene active (a test world, an additive-only setup).
        engine::log::error("Couldn't load level " + std::to_string(target));
        return;
    }
    scenes.loadSceneAsync(target);
    // The game manager's current level may be a different object from this one, so that one is
    // destroyed, and this object is the fallback when there is none. Don't use the level manager
    // after a successful Load.
    LevelManager* current = GameManager::Level();
    world().destroy(current ? &current->sceneObject() : &sceneObject());
}

void LevelManager::LoadNext() {
    if (!hasNextLevel) {
        engine::log::warning("Requested next level, but hasNextLevel is false in LevelManager.");
        return;
    }
    // An override of -1, the field's default, makes Load run the active scene again while still
    // counting a level. Without an override, the last of three scenes (index 2) asks for index 3,
    // which Load refuses with an error.
    const int target = overrideNextLevel ? levelToLoadOverride : GetLevelBuildIndex() + 1;
    Load(target, true);
}

// The arguments are taken by value because the routine outlives the call: references could dangle
// after the first wait. It also writes members after waiting, so this level manager must stay
// alive until it finishes.
engine::Routine LevelManager::LoadScene(std::string sceneName, std::function<void()> onComplete) {
    isLoadingAScene = true;
    std::shared_ptr<engine::SceneLoadOperation> op = world().scenes().loadSceneAdditiveAsync(sceneName);
    // An empty operation skips both waits, but the flag is still cleared and onComplete still
    // runs, so nobody waiting on either is left hanging.
    if (op) {
        // Activation is held back until progress reaches 0.9, then allowed, and the second loop
        // waits for the scene to be done. The isDone test in the first loop ends it even if the
        // operation finishes early.
        op->allowSceneActivation = false;
        while (op->progress() < 0.9f && !op->isDone()) co_await engine::wait::nextFrame();
        op->allowSceneActivation = true;
        while (!op->isDone()) co_await engine::wait::nextFrame();
    }
    if (debug) engine::log::info("Loaded scene " + sceneName + ".");
    // Cleared before the callback, so a callback that checks IsLoadingAScene or starts the next
    // load does not find this one still pending.
    isLoadingAScene = false;
    if (onComplete) onComplete();
}

engine::Routine LevelManager::UnloadScene(std::string sceneName) {
    isUnloadingAScene = true;
    if (debug) engine::log::info("Unloading scene " + sceneName + ".");
    // The engine unloads at once; the frame wait keeps the routine's shape (callers may poll the
    // flag for a frame).
    world().scenes().unloadScene(sceneName);
    co_await engine::wait::nextFrame();
    if (debug) engine::log::info("Unloaded scene " + sceneName + ".");
    isUnloadingAScene = false;
}

int LevelManager::GetLevelBuildIndex() const { return world().scenes().activeSceneBuildIndex(); }

int LevelManager::SuccessfulLevelsPlayed() const {
    return useAutoIncrementingLevelNumber ? levelsPlayed() : GetLevelBuildIndex();
}

// The two messages separate a lookup that left no reference from a level that was never set up to
// store one.
UI::UIManager* LevelManager::UI() const {
    if (UI::UIManager* ui = uiManager.get()) return ui;
    if (storeUIManagerReference)
        engine::log::error("UIManager not found! (variable is set to null). In GetUIManager() of GameManager");
    else
        engine::log::error(
            "If UIManager reference is required in the LevelManager, please tick the \"storeUIManagerReference\" in "
            "the LevelManager!");
    return nullptr;
}

engine::SceneObject* LevelManager::Player() const {
    if (PlayerController* player = playerController.get()) return &player->sceneObject();
    engine::log::error("PlayerController not found! (variable is set to null). In GetPlayerController() of GameManager");
    return nullptr;
}

PlayerController* LevelManager::GetPlayerController() const {
    if (PlayerController* controller = playerController.get()) return controller;
    engine::log::error("PlayerController not found! (variable is set to null). In GetPlayerController() of GameManager");
    return nullptr;
}

ILevelPlanner* LevelManager::LevelPlanner() const {
    if (ILevelPlanner* planner = levelPlanningManager.get()) return planner;
    if (storeLevelPlanningManagerReference)
        engine::log::error(
            "LevelPlanningManager not found! (variable is set to null). In get_LevelPlanningManager of LevelManager");
    else
        engine::log::error(
            "If LevelPlanningManager reference is required in the LevelManager, please tick the "
            "\"storePlanningLevelManagerReference\" in the LevelManager!");
    return nullptr;
}

// Unlike UI() and LevelPlanner(), a missing music manager is returned as null without a log line.
MusicManager* LevelManager::Music() const { return musicManager.get(); }
void LevelManager::SetMusic(MusicManager* music) { musicManager = music; }
// Tests the reference without logging, so callers can ask this first where a missing UI is
// acceptable.
bool LevelManager::HasUI() const { return uiManager.get() != nullptr; }
bool LevelManager::HasLevelPlanner() const { return levelPlanningManager.get() != nullptr; }
bool LevelManager::HasMusicManager() const { return musicManager.get() != nullptr; }

// A stored manager is returned at once and its blend override is not set again. After a failed
// search nothing is stored, so the next call searches, and logs, once more.
GameFramework::CameraManager* LevelManager::GetCameraManager() {
    if (GameFramework::CameraManager* stored = cameraManager.get()) return stored;
    if (debug) engine::log::info("Camera manager was invalid. Finding in level..");
    cameraManager = findByTag<GameFramework::CameraManager>(world(), "CameraManager", true);
    if (GameFramework::CameraManager* found = cameraManager.get()) {
        if (debug) engine::log::info("Found CamaeraManager: " + std::to_string(found->CameraManagerIdx()));
        found->SetBlendOverride();
    } else {
        engine::log::error("Camera Manager not found in level!");
    }
    return cameraManager.get();
}

void LevelManager::SetCameraManager(GameFramework::CameraManager* manager) {
    // Passing null clears the reference, which makes the next GetCameraManager search by tag
    // again.
    cameraManager = manager;
    if (manager) manager->SetBlendOverride();
}

}  // namespace GameFramework
