#pragma once
// A headless arena built in code: a 40 m floor (top at y = 0) with physics, the shell's game and
// level managers (the level counter read from LevelManager::levelsPlayed()), a UI manager holding
// the HUD, game-over and pause screens, the player (tagged "Player", with a player controller,
// life, faction 0, a falling-out check, four input translation modes, props and an entity), and a session object whose first
// child carries the spawner and its 8 m spawn circle, with an inactive practice dummy. Opponents,
// pickups and hats come from small templates given as text; the active scene's build index is
// set from the test content's build list of five empty scenes.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Arena/HatType.h"
#include "Arena/PropPickup.h"
#include "Arena/SessionManager.h"
#include "Arena/SessionSpawner.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/platform/Analytics.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Props/Prop.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "tests/common/ArenaTestEnvironment.h"

namespace GameFramework {
class PlayerController;
namespace UI {
class UIManager;
}
}  // namespace GameFramework

namespace sessiontest {

/// A fighter built in code.
struct Fighter {
    engine::SceneObject* object = nullptr;
    GameFramework::EC::Entity* entity = nullptr;
    GameFramework::EC::LifeComponent* life = nullptr;
    GameFramework::EC::PropComponent* props = nullptr;
    engine::CapsuleCollider* collider = nullptr;
};

/// Every hat type the session's templates cover in the default arena.
inline const std::vector<HatType> kAllHats = {
    HatType::HammerHat, HatType::FireHat,   HatType::PoisonBottleHat, HatType::TelekinesisHat,
    HatType::BoomerangHat, HatType::BombsRollHat, HatType::AirPushHat, HatType::SawsHat,
    HatType::JumpSmashHat, HatType::ArrowsHat, HatType::DigHat, HatType::AxeThrowHat};

class SessionWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Sets the level counter, makes `activeScene` the active scene and builds the shell, the UI,
    /// the floor and the player in it.
    void MakeArena(int level, int activeScene);
    /// MakeArena in the scene the level's table asks for (for random levels the scene the
    /// session's first draw will name).
    void MakeArenaForLevel(int level);
    /// Creates the session (and with it the player's registration and the spawn) and runs one
    /// frame. `configure` may change the session and spawner before they are created.
    void CreateSession(const std::function<void(SessionManager&, SessionSpawner&)>& configure = {});
    void Frame(float dt = 1.0f / 60.0f);
    void RunFor(float seconds, float dt = 1.0f / 60.0f);

    /// A fighter with life, faction, props (head at 1.7 m), a capsule and an entity.
    Fighter MakeFighter(const std::string& name, int faction, const glm::vec3& position, const std::string& tag = {},
                        bool active = true);
    /// The session's opponents, in spawn order.
    std::vector<GameFramework::EC::Entity*> Opponents() const;
    /// Pickups lying in the world.
    std::vector<PropPickup*> Pickups() const;
    /// Kills a fighter (its life component's Die).
    static void Kill(GameFramework::EC::Entity& fighter);
    /// The analytics events written so far (flushed first).
    std::vector<engine::platform::AnalyticsEvent> Events() const;
    /// The hat type of the prop a pickup holds; none without a hat.
    static std::optional<HatType> HatOf(const PropPickup& pickup);

    std::optional<gametest::ArenaTestEnvironment> environment;
    std::unique_ptr<engine::World> world;
    std::filesystem::path dataDir;
    engine::LogCapture log;

    Fighter player;
    GameFramework::PlayerController* controller = nullptr;
    GameFramework::UI::UIManager* ui = nullptr;
    engine::SceneObject* hud = nullptr;
    engine::SceneObject* gameOver = nullptr;
    engine::SceneObject* sessionObject = nullptr;
    SessionManager* session = nullptr;
    SessionSpawner* spawner = nullptr;
    Fighter dummy;
    /// One template per hat type, a plain Hat of that type.
    std::vector<HatPrefab> hatPrefabs;
    std::shared_ptr<const engine::Template> enemyPrefab;
    std::shared_ptr<const engine::Template> pickupPrefab;

private:
    void MakeShell();
    void MakeUI();
};

}  // namespace sessiontest
