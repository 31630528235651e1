/*
 * Carries the game through scene set-up, start, pause and end, and registers the shell's types for
 * designer data. The level manager, the save manager and the initialised flag are all reached
 * through the surviving manager, which is looked up in the current world's context on each call.
 * onCreate settles which manager survives, then stores a new level manager in it, then runs
 * InitGame, and each step relies on the one before. StartGame clears the ended flag that EndGame
 * sets, while the pause flag and the switches are kept in GameState.
 */
#include "GameFramework/GameManager.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>
#include <vector>

#include "GameFramework/CameraManager.h"
#include "GameFramework/Checkpoint.h"
#include "GameFramework/Core/GameContext.h"
#include "GameFramework/GameEvents.h"
#include "GameFramework/Core/GameState.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/SaveManager.h"
#include "GameFramework/UI/UIManager.h"
#include "GameFramework/UI/UITypes.h"
#include "GameFramework/UI/MusicManager.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/HapticClip.h"
#include "engine/render/CameraComponent.h"

namespace GameFramework {

// These three return references into the current world's GameContext, so writing through them, as
// in `instance() = this`, changes the shared state. With no current world they refer to a
// thread-local fallback context instead.
engine::Ref<GameManager>& GameManager::instance() { return GameContext::Current().game.instance; }
int32_t& GameManager::currentID() { return GameContext::Current().game.currentID; }
bool& GameManager::gameEnded() { return GameContext::Current().game.gameEnded; }

// Null clears the clip and counts as success. Each failure returns false before `value` is
// written, so the earlier clip stays in place.
bool readField(const engine::Json& j, HapticClipAsset& value, engine::LoadContext& ctx) {
    if (j.is_null()) {
        value.clip.reset();
        return true;
    }
    if (!j.is_string()) {
        ctx.error("expected a haptic clip path (string) or null");
        return false;
    }
    // Resolved before anything is opened, so a path that is refused here never reaches
    // loadHapticClip.
    const std::optional<std::string> path = engine::resolveContentPath(j.get<std::string>());
    if (!path) {
        ctx.error("haptic clip path outside the content folder: " + j.get<std::string>());
        return false;
    }
    std::optional<engine::platform::HapticClip> clip = engine::platform::loadHapticClip(*path);
    if (!clip) {
        ctx.error("haptic clip could not be read: " + j.get<std::string>());
        return false;
    }
    value.clip = std::make_shared<const engine::platform::HapticClip>(std::move(*clip));
    return true;
}

// Plays one of two roles. Say A survives from the first scene and B is created by the next: B
// finds the slot filled and schedules its own removal, but still instantiates its own
// levelManagerPrefab under A's transform, and SetLevel stores the result in A. Without a survivor,
// the manager takes the slot itself and is kept across loads.
void GameManager::onCreate() {
    GameManager* survivor = instance().get();
    if (survivor && survivor != this) {
        // Removed at the end of the frame; the steps below still run for the new scene.
        world().destroy(&sceneObject());
    } else {
        // Has to come before SetLevel and InitGame: both reach the manager through instance(), and
        // without it the level and the initialised flag would be dropped.
        instance() = this;
        survivor = this;
        isGameInitialized = false;
        GameState::SetDefaultHapticClip(defaultHapticClip.clip);
        world().keepAcrossLoads(sceneObject());
    }
    if (levelManagerPrefab) {
        engine::SceneObject* copy = world().instantiate(*levelManagerPrefab, &survivor->transform());
        LevelManager* level = copy ? copy->getComponent<LevelManager>() : nullptr;
        if (copy && !level)
            engine::log::error("The level manager template " + levelManagerPrefab->path() +
                               " holds no LevelManager. In GameManager " + sceneObject().name());
        // Null is stored as well, so a failed template does not leave the previous scene's level
        // manager in the survivor.
        SetLevel(level);
    } else {
        engine::log::error("No level manager template is set on GameManager " + sceneObject().name() + "!");
        SetLevel(nullptr);
    }
    InitGame();
}

void GameManager::onDestroy() {
    // A later scene's manager is destroyed while the survivor lives on, so only the manager that
    // holds the slot may empty it.
    if (instance().get() == this) instance().reset();
}

void GameManager::InitGame() {
    // Saver() reads the survivor's field, so a later scene's manager initialises the survivor's
    // save manager and not one set on itself.
    if (SaveManager* saver = Saver()) saver->Init();
    LevelManager* level = Level();
    // Having no level manager counts as initialised. When Init returns false the flag is left as
    // it was, not cleared.
    if (!level || level->Init()) {
        SetIsGameInitialized(true);
        engine::log::info("Initialized Game Manager.");
    }
}

LevelManager* GameManager::Level() {
    GameManager* gm = instance().get();
    return gm ? gm->levelManager.get() : nullptr;
}

void GameManager::SetLevel(LevelManager* level) {
    // Without an instance the value is dropped silently.
    if (GameManager* gm = instance().get()) gm->levelManager = level;
}

SaveManager* GameManager::Saver() {
    GameManager* gm = instance().get();
    return gm ? gm->saveManager.get() : nullptr;
}

void GameManager::SetSaver(SaveManager* saver) {
    if (GameManager* gm = instance().get()) gm->saveManager = saver;
}

bool GameManager::IsGameInitialized() {
    GameManager* gm = instance().get();
    return gm && gm->isGameInitialized;
}

void GameManager::SetIsGameInitialized(bool initialized) {
    if (GameManager* gm = instance().get()) gm->isGameInitialized = initialized;
}

void GameManager::StartGame() {
    // The ended and pause flags are reset before any GameStart is called, so a component that asks
    // IsGameRunning() there gets true unless an earlier GameStart has changed the state.
    gameEnded() = false;
    ResumeGame();
    engine::log::info("Starting Game.");
    engine::World* world = engine::World::current();
    // Without a world the flags have still been reset; there are just no components to notify.
    if (!world) return;

    // Gathered first, called after: a GameStart may create or destroy objects, and each
    // component present now is reached exactly once (a destroyed one is skipped).
    std::vector<engine::Ref<engine::Component>> targets;
    std::vector<engine::Ref<GameEvents>> designerHooks;
    world->forEachObject(false, [&](engine::SceneObject& o) {
        for (const auto& c : o.components()) {
            if (c->isDestroyRequested()) continue;
            // An exact type match: an object of a class derived from GameEvents would land in the
            // first list and be called through the registry, before the designer hooks.
            if (typeid(*c) == typeid(GameEvents))
                designerHooks.emplace_back(static_cast<GameEvents*>(c.get()));
            else
                targets.emplace_back(c.get());
        }
        return true;
    });
    const engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    // The call goes by registered name, so a component takes part by registering a "GameStart"
    // method, as CameraManager does below.
    for (const auto& target : targets)
        if (engine::Component* c = target.get(); c && !c->isDestroyRequested()) registry.invoke(*c, "GameStart");
    // No check for pending destruction is needed here, because GameEvents::GameStart makes it
    // itself.
    for (const auto& hook : designerHooks)
        if (GameEvents* events = hook.get()) events->GameStart();
}

// The first result stands: after EndGame(true), an EndGame(false) returns at the first check, so
// the failed screen does not follow the completed one until StartGame has cleared the flag.
void GameManager::EndGame(bool wasLevelComplete) {
    if (gameEnded()) return;
    GameManager* gm = instance().get();
    if (!wasLevelComplete && gm && gm->respawnAtCheckpointOnPlayerDeath) {
        if (Checkpoint* checkpoint = Checkpoint::ActivatedCheckpoint()) {
            LevelManager* level = Level();
            engine::SceneObject* player = level ? level->Player() : nullptr;
            if (player) checkpoint->RespawnPlayer(*player);
            // Leaves before `gameEnded` is set, so the next loss is handled again. This holds even
            // when no player was found to respawn.
            return;
        }
    }
    engine::log::info(std::string("Game Ended. Was Level Completed: ") + (wasLevelComplete ? "True" : "False"));
    // Set before a screen is opened, so an EndGame call made from the UI code below is ignored.
    gameEnded() = true;
    LevelManager* level = Level();
    UI::UIManager* ui = level ? level->UI() : nullptr;
    if (!ui) return;
    if (wasLevelComplete)
        ui->LevelCompleted();
    else
        ui->LevelFailed();
}

void GameManager::PauseGame() {
    // The time scale belongs to the world and is skipped without one; the flag is set regardless,
    // and it is the flag that IsGamePaused() reads.
    if (engine::World* world = engine::World::current()) world->time().timeScale = 0.0f;
    GameState::SetPaused(true);
}

void GameManager::ResumeGame() {
    // Sets 1 and does not restore the scale from before the pause: a game slowed to 0.5 and then
    // paused resumes at full speed.
    if (engine::World* world = engine::World::current()) world->time().timeScale = 1.0f;
    GameState::SetPaused(false);
}

// EndGame leaves the time scale and the pause flag alone, so an ended game can be unpaused and
// still not count as running.
bool GameManager::IsGameRunning() { return !gameEnded() && !GameState::IsPaused(); }
bool GameManager::IsGamePaused() { return GameState::IsPaused(); }

void GameManager::SwitchHaptics(bool userHapticsInput) { GameState::SetHapticsOn(userHapticsInput); }
void GameManager::SwitchSound(bool userSoundInput) { GameState::SetSoundOn(userSoundInput); }
bool GameManager::GetHapticsStatus() { return GameState::HapticsOn(); }
bool GameManager::GetSoundStatus() { return GameState::SoundOn(); }

void GameManager::Vibrate() {
    GameManager* gm = instance().get();
    // Without an instance this passes null, which the overload below ignores.
    Vibrate(gm ? gm->defaultHapticClip.clip.get() : nullptr);
}

void GameManager::Vibrate(const engine::platform::HapticClip* hapticClip) {
    if (!hapticClip || !GameState::HapticsOn()) return;
    GameState::Vibrate(*hapticClip);
}

void GameManager::StopVibrate() { GameState::StopVibrate(); }

engine::RoutineHandle GameManager::StartPersistentRoutine(engine::Routine routine) {
    GameManager* gm = instance().get();
    // An instance already marked for destruction is refused like a missing one, and the empty
    // handle tells the caller that nothing was started.
    if (!gm || gm->isDestroyRequested()) {
        engine::log::error("Cannot start persistent routine as the GameManager instance is invalid!");
        return {};
    }
    return gm->startRoutine(std::move(routine));
}

int32_t GameManager::GetUniqueID() { return ++currentID(); }

// ---- Designer data -------------------------------------------------------------------------

namespace {
/// The virtual camera of the object a hook argument names (data passes objects, not components).
engine::camera::VirtualCamera* virtualCameraOf(const engine::HookArgument& a) {
    // An argument of another kind gives null, as does an id that leads to no scene object or to
    // one without a virtual camera. The camera hooks below pass that null on to CameraManager.
    if (!std::holds_alternative<engine::ObjectId>(a)) return nullptr;
    auto* object = dynamic_cast<engine::SceneObject*>(engine::ObjectTable::instance().get(std::get<engine::ObjectId>(a)));
    return object ? object->getComponent<engine::camera::VirtualCamera>() : nullptr;
}
}  // namespace

void RegisterShellTypes(engine::TypeRegistry& r) {
    // `levelManager` and `isGameInitialized` are not offered to data, since onCreate and InitGame
    // set them. The flow functions are static, so small lambdas take the component the registry
    // hands over and ignore it.
    r.component<GameManager>("GameManager")
        .fullName("GameFramework.GameManager")
        .field("levelManagerPrefab", &GameManager::levelManagerPrefab)
        .field("saveManager", &GameManager::saveManager)
        .field("respawnAtCheckpointOnPlayerDeath", &GameManager::respawnAtCheckpointOnPlayerDeath)
        .field("defaultHapticClip", &GameManager::defaultHapticClip)
        .methodFn("StartGame", engine::HookArgumentKind::None, [](GameManager&, const engine::HookArgument&) { GameManager::StartGame(); })
        .methodFn("EndGame", engine::HookArgumentKind::Bool,
                  [](GameManager&, const engine::HookArgument& a) {
                      // An argument that holds no bool counts as a loss.
                      GameManager::EndGame(std::holds_alternative<bool>(a) && std::get<bool>(a));
                  })
        .methodFn("PauseGame", engine::HookArgumentKind::None, [](GameManager&, const engine::HookArgument&) { GameManager::PauseGame(); })
        .methodFn("ResumeGame", engine::HookArgumentKind::None, [](GameManager&, const engine::HookArgument&) { GameManager::ResumeGame(); })
        .methodFn("Vibrate", engine::HookArgumentKind::None, [](GameManager&, const engine::HookArgument&) { GameManager::Vibrate(); })
        .methodFn("StopVibrate", engine::HookArgumentKind::None, [](GameManager&, const engine::HookArgument&) { GameManager::StopVibrate(); });

    // StartGame does not use this registered GameStart for GameEvents; it calls the method
    // directly, so that designer hooks come last.
    r.component<GameEvents>("GameEvents")
        .fullName("GameFramework.GameEvents")
        .field("GameStartEvent", &GameEvents::GameStartEvent)
        .method("GameStart", &GameEvents::GameStart);

    r.component<LevelManager>("LevelManager")
        .fullName("GameFramework.LevelManager")
        .field("hasNextLevel", &LevelManager::hasNextLevel)
        .field("overrideNextLevel", &LevelManager::overrideNextLevel)
        .field("levelToLoadOverride", &LevelManager::levelToLoadOverride)
        .field("useAutoIncrementingLevelNumber", &LevelManager::useAutoIncrementingLevelNumber)
        .field("storeUIManagerReference", &LevelManager::storeUIManagerReference)
        .field("storePlayerControllerReference", &LevelManager::storePlayerControllerReference)
        .field("storeLevelPlanningManagerReference", &LevelManager::storeLevelPlanningManagerReference)
        .field("serializeLevelsPlayed", &LevelManager::serializeLevelsPlayed)
        .field("serializeLevelbuildIndex", &LevelManager::serializeLevelbuildIndex)
        .field("loadSerializedBuildIdxLevelOnInit", &LevelManager::loadSerializedBuildIdxLevelOnInit)
        .field("debug", &LevelManager::debug)
        .method("LoadNext", &LevelManager::LoadNext)
        .method("Reload", &LevelManager::Reload)
        .methodFn("Load", engine::HookArgumentKind::Int, [](LevelManager& m, const engine::HookArgument& a) {
            // An argument that holds no int is passed on as -1.
            m.Load(std::holds_alternative<int>(a) ? std::get<int>(a) : -1, false);
        });

    r.component<CameraManager>("CameraManager")
        .fullName("GameFramework.CameraManager")
        .field("startingPriority", &CameraManager::startingPriority)
        .field("brainInstance", &CameraManager::brainInstance)
        .field("startingCamera", &CameraManager::startingCamera)
        .field("cameraRef", &CameraManager::cameraRef)
        .methodFn("FocusOnCamera", engine::HookArgumentKind::Object,
                  [](CameraManager& m, const engine::HookArgument& a) { m.FocusOnCamera(virtualCameraOf(a)); })
        .methodFn("CutToCamera", engine::HookArgumentKind::Object,
                  [](CameraManager& m, const engine::HookArgument& a) { m.CutToCamera(virtualCameraOf(a)); })
        .method("SetBlendOverride", &CameraManager::SetBlendOverride)
        .method("GameStart", &CameraManager::GameStart);

    // The UI types and shell widgets have their own registration functions, called here so that
    // callers need only this one.
    UI::RegisterUITypes(r);
    RegisterShellWidgetTypes(r);
}

}  // namespace GameFramework
