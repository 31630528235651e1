#pragma once
// One match of the hat arena in the loaded arena scene. When created the session makes sure the
// arena is the one the level counter asks for (loading that one otherwise, without
// counting a level), registers the player and lets its spawner (on the session object's first
// child) bring in the opponents or the practice dummy. It keeps the fighters still standing
// (the player first), which is also the list that self-targeting fighters choose enemies from,
// counts the defeated ones and ends the match once.
//
// Scene data: the player and the game manager come before the session, so that both are set up
// when it is created (a session placed before the game manager sets up before its first frame).
//
// Match states: registering -> fighting (GameStart reports the level start) -> ending (1.5 s of
// scaled time after the last opponent or the player is out) -> ended: a win hides the HUD,
// stops the player's input and movement and invokes onGameEnd; a loss ends the game as failed
// and pays the player 50 funds. Either reports its result with the level to the analytics.
// A match ends once: deaths after the first qualifying one change the count but no result.
//
// The level tables live in SessionLevelTable; the session adds the random parts (arena scene
// and hat set from level 28 on) and the templates. Static operations act on Instance(): without
// a session they log an error and return a neutral value.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Arena/HatPrefab.h"
#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/MaterialInstance.h"

namespace engine::ui {
class UiText;
}
namespace GameFramework::EC {
class Entity;
}
class SessionSpawner;
struct UnlockableItemImageData;

/// How a session's match ended; Undecided until the end-of-match wait is over.
enum class MatchResult : std::uint8_t { Undecided, Won, Lost };

class SessionManager : public engine::Component {
public:
    /// Hats on offer in pickup order (a map that keeps insertion order).
    using HatSet = std::vector<std::pair<HatType, std::shared_ptr<const engine::Template>>>;
    using HatPrefabPair = std::pair<HatType, std::shared_ptr<const engine::Template>>;

    static constexpr float kEndOfMatchDelay = 1.5f;  ///< seconds of scaled time
    static constexpr int32_t kLossFunds = 50;

    SessionManager();
    ~SessionManager() override;

    // ---- designer data
    std::vector<engine::render::MaterialInstance> enemyMaterials;
    /// Opponent display names, drawn without repetition; four handles unless data replaces them.
    std::vector<std::string> enemyNames;
    engine::Ref<engine::ui::UiText> defeatedEnemyCountText;
    /// The unlock pictures, one per level below 25.
    std::vector<UnlockableItemImageData> unlockableImgeImageDataList;
    std::vector<HatPrefab> hatPrefabs;
    bool debug = false;
    /// Invoked when the player has won (leads to the unlock screens).
    engine::EventHook<> onGameEnd;

    // ---- state
    /// Fighters still standing, the player first.
    std::vector<engine::Ref<GameFramework::EC::Entity>> players;
    /// The current world's session (GameContext.h).
    static engine::Ref<SessionManager>& instance();
    engine::Ref<SessionSpawner> spawner;
    int32_t deadEnemies = 0;  ///< fighters removed so far (not the dummy)
    HatSet hatPrefabsDict;    ///< from hatPrefabs, in list order
    HatSet randomCache;       ///< the random levels' hat set, drawn once per match

    // ---- properties
    static SessionManager* Instance() { return instance().get(); }
    bool Debug() const { return debug; }
    void SetDebug(bool value) { debug = value; }
    const std::vector<engine::Ref<GameFramework::EC::Entity>>& Players() const { return players; }
    SessionSpawner* Spawner() const;
    int32_t DeadEnemies() const { return deadEnemies; }
    /// True from the first qualifying death on: the end-of-match routine has been started.
    bool IsMatchEnding() const { return matchEnding; }
    /// Won or Lost once the match has ended (after the end-of-match wait).
    MatchResult Result() const { return result; }

    // ---- operations (static ones act on Instance())
    static void AddPlayer(GameFramework::EC::Entity* e);
    static void RemovePlayer(GameFramework::EC::Entity* died, engine::SceneObject* deathCauser);
    /// Reports the level start.
    void GameStart();
    /// Ends a practice match (no opponents, the dummy's death ignored) the way a won match ends:
    /// after the same wait, the HUD and the player's input go, the end hook runs and Complete is
    /// reported. Bound in scene data to the dummy's death; once per match like every other end.
    void EndPracticeMatch();

    static int GetBuildIdxForLevel();
    static int GetEnemyCountAccLevel();
    /// The hats that can be picked up in this level; the random levels' set stays the same
    /// until the match ends.
    HatSet GetHatTypesForLevel();
    /// The template registered for `hatType`; an unregistered type logs and gives no template.
    HatPrefabPair GetHatPrefabPair(HatType hatType) const;
    std::string GetItemNameAccLevel() const;
    float GetItemSPAccLevel() const;
    float GetItemTPAccLevel() const;
    bool ShouldShowItemUnlock() const;
    bool ShouldShowLevelUnlock() const;
    /// unlockableImgeImageDataList[level]; null (logged) past its end.
    const UnlockableItemImageData* GetUnlockableItemImageData() const;
    /// A name not drawn before in this session; "Player" once the list is used up.
    static std::string GetNPCName();
    /// A material not drawn before in this session; none (logged) once the list is used up.
    static std::optional<engine::render::MaterialInstance> GetNPCMaterial();

    /// The level counter of the level manager; 0 without one.
    static int CurrentLevel();

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    /// The steps of creation: the arena check, becoming the instance, the hat dictionary, the
    /// spawner, the player's registration and the spawn.
    void SetUp();
    void BuildHatPrefabsDict();
    void Register(GameFramework::EC::Entity& e);
    void Unregister(GameFramework::EC::Entity& died);
    void ProvideRoster();
    engine::Routine EndOfMatch();
    void FinishWon(GameFramework::EC::Entity& player);
    void FinishLost();
    HatSet DrawRandomHats();

    engine::Ref<GameFramework::EC::Entity> playerEntity;  ///< the registered player, also once it is out
    bool matchEnding = false;
    MatchResult result = MatchResult::Undecided;
    bool isSetUp = false;
};
