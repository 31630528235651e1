// The shipped arena scene driven by touch, through the whole shell: the scene's game manager
// creates its level manager, a tap on the menu starts the game, a drag steers the player's
// fighter and a tap uses the hat it wears, which swings the fighter's attack.
//
// Frames here are 0.02 s, the fixed step, so every frame runs exactly one physics step and the
// fighter's movement (which runs in physics steps) can be counted in frames.

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PersistentDataDirectory.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "GameFramework/CameraManager.h"
#include "GameFramework/Checkpoint.h"
#include "GameFramework/EC/Movement/DirectionalMovementMode.h"
#include "GameFramework/EC/Core/FactionComponent.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/EC/Props/Prop.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/Core/GameState.h"
#include "GameFramework/InputFramework/InputManager.h"
#include "GameFramework/InputFramework/InputMode.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/UI/UIManager.h"
#include "GameTypes.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::SceneObject;
using namespace GameFramework::EC;
using GameFramework::GameManager;
using GameFramework::LevelManager;
using GameFramework::UI::GameCanvas;

namespace {

constexpr float kStep = 0.02f;          // seconds per frame: one physics step
constexpr int kArenaBuildIndex = 1;
constexpr glm::vec2 kScreen{540, 960};  // the portrait phone the scene is laid out for

glm::vec3 flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

class ArenaScene : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool registered = [] {
            RegisterAllTypes(engine::TypeRegistry::instance());
            return true;
        }();
        (void)registered;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = fs::temp_directory_path() / ("hat_arena_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        engine::platform::PersistentDataDirectory::setOverride(dataDir);
        engine::setContentRoot(HAT_CONTENT_DIR);
        engine::Template::clearCache();

        world = std::make_unique<engine::World>();
        engine::audio::AudioEngineConfig audio;
        audio.output = engine::audio::AudioOutput::Silent;
        world->getOrAddSystem<engine::audio::AudioSystem>(audio);
        input().state().setScreenSize(kScreen);
        engine::ui::UiSystem::of(*world);
        ASSERT_TRUE(world->scenes().loadBuildList());
        ASSERT_TRUE(world->scenes().loadSceneNow(kArenaBuildIndex));
        frames(2);
        ASSERT_TRUE(GameManager::IsGameInitialized());

        player = world->findWithTag("Player");
        ASSERT_TRUE(player);
        opponent = world->findByName("Opponent");
        ASSERT_TRUE(opponent);
        hat = player->getComponent<PropComponent>()->GetProp();
        ASSERT_TRUE(hat);
        hat->onPropUse.addListener([this] { ++hatUses; });
        hat->onPropUnuse.addListener([this] { ++hatUnuses; });
        directional = player->getComponent<MovementComponent>()->GetMovementMode<DirectionalMovementMode>(true);
        ASSERT_NE(directional, nullptr);
    }

    void TearDown() override {
        world.reset();
        engine::Template::clearCache();
        engine::setContentRoot("content");
        engine::platform::PersistentDataDirectory::clearOverride();
        fs::remove_all(dataDir);
    }

    engine::input::InputSystem& input() { return world->getOrAddSystem<engine::input::InputSystem>(); }
    engine::input::ScriptedInput& script() { return input().script(); }

    void frame() {
        input().advance(kStep);
        world->tick(kStep);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    /// Frames until the script has played out, then `settle` more.
    void playOut(int settle = 2) {
        for (int i = 0; i < 2000 && !script().finished(); ++i) frame();
        frames(settle);
    }

    bool shown(GameCanvas key) {
        LevelManager* level = GameManager::Level();
        SceneObject* c = level ? level->UI()->CanvasObject(key) : nullptr;
        return c && c->activeInHierarchy();
    }

    /// Taps the menu's full-screen start area, as a player does, and waits out the transition.
    void startGame() {
        SceneObject* start = world->findByName("TapToStart");
        ASSERT_NE(start, nullptr);
        engine::ui::UiSystem::of(*world).layout();
        script().tap(start->getComponent<engine::ui::UiRect>()->screenRect().center(), script().time(), 0, 0.05);
        playOut(25);
        ASSERT_TRUE(GameManager::IsGameRunning());
        ASSERT_FALSE(shown(GameCanvas::Menu));
    }

    /// Presses at `from`, moves to `to` in 5 frames and holds there `holdFrames` frames before
    /// lifting, starting in the next frame.
    void drag(glm::vec2 from, glm::vec2 to, int holdFrames) {
        script().drag(from, to, script().time(), 5 * kStep, 5, 0, holdFrames * kStep);
        playOut();
    }

    static float health(const engine::Ref<SceneObject>& o) { return o->getComponent<LifeComponent>()->Health(); }

    LogCapture log;  // from before the scene loads
    fs::path dataDir;
    std::unique_ptr<engine::World> world;
    engine::Ref<SceneObject> player;
    engine::Ref<SceneObject> opponent;
    engine::Ref<Prop> hat;
    DirectionalMovementMode* directional = nullptr;  // owned by the player's movement component
    int hatUses = 0;
    int hatUnuses = 0;
};

TEST_F(ArenaScene, PlayerWearsItsHatFacingAStillOpponentAndTenSecondsRunWithoutComplaint) {
    EXPECT_EQ(player->layer(), engine::layers::fromName("Fighter"));
    EXPECT_TRUE(hat->IsEquipped());
    EXPECT_EQ(hat->transform().parent(), player->transform().find("Body/Head/HatEquipLocation"));
    EXPECT_NE(player->getComponent<FactionComponent>()->Faction(), opponent->getComponent<FactionComponent>()->Faction());
    auto* manager = world->findWithTag("InputManager")->getComponent<GameFramework::InputFramework::InputManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->InputModes().size(), 2u) << "the stick and the taps";

    const glm::vec3 playerAt = player->transform().position();
    const glm::vec3 opponentAt = opponent->transform().position();
    startGame();
    EXPECT_EQ(hatUses, 0) << "the tap on the menu is not an attack";
    frames(static_cast<int>(10.0f / kStep));
    EXPECT_LT(glm::length(flat(player->transform().position() - playerAt)), 1e-3f) << "no input, no walk";
    EXPECT_LT(glm::length(flat(opponent->transform().position() - opponentAt)), 1e-3f) << "the opponent stands still";
    EXPECT_EQ(health(opponent), 100.0f);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << log.texts(LogLevel::Error).front();
    EXPECT_TRUE(log.texts(LogLevel::Warning).empty()) << log.texts(LogLevel::Warning).front();
}

TEST_F(ArenaScene, ADragUpAndRightWalksThePlayerThatWayOnScreenAtItsSpeedForTheHeldTime) {
    startGame();
    // Screen right and up as the ground directions the camera shows them.
    const engine::Transform& camera = world->findWithTag("MainCamera")->transform();
    const glm::vec3 screenRight = glm::normalize(flat(camera.right()));
    const glm::vec3 screenUp = glm::normalize(flat(camera.forward()));
    const glm::vec3 start = player->transform().position();

    // Pressed in the empty lower half, pulled 100 px right and 100 px up in 5 frames, held 30
    // frames: the stick points from frame 1, each physics step from frame 2 moves the fighter,
    // the last one in frame 35, just before the lift is read.
    drag({150, 250}, {250, 350}, 30);
    const glm::vec3 walked = flat(player->transform().position() - start);
    const float expectedDistance = directional->MovementSpeed() * 34 * kStep;
    const glm::vec3 expectedDirection = glm::normalize(screenRight + screenUp);
    EXPECT_NEAR(glm::length(walked), expectedDistance, 1e-3f);
    EXPECT_NEAR(glm::dot(walked / glm::length(walked), expectedDirection), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(glm::normalize(flat(player->transform().forward())), expectedDirection), 1.0f, 1e-4f)
        << "faces where it walked";
    EXPECT_FALSE(directional->CanMove()) << "stops when the finger lifts";

    const glm::vec3 stopped = player->transform().position();
    frames(25);
    EXPECT_LT(glm::length(flat(player->transform().position() - stopped)), 1e-4f);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
    EXPECT_TRUE(log.texts(LogLevel::Warning).empty());
}

TEST_F(ArenaScene, ATapUsesTheHatOnceAndSwingsButOnlyNextToTheOpponentDoesTheSwingHit) {
    startGame();
    auto* fighting = player->getComponent<FightingComponent1>();
    const float full = health(opponent);

    // Out of reach: a press held for 10 frames uses the hat until the lift, and the swing
    // it starts hits nobody.
    script().hold({400, 300}, script().time(), 10 * kStep);
    frames(5);
    EXPECT_TRUE(hat->IsBeingUsed());
    EXPECT_EQ(hatUses, 1);
    EXPECT_FALSE(fighting->CanAttack()) << "the use started a swing, now cooling down";
    playOut(40);
    EXPECT_FALSE(hat->IsBeingUsed());
    EXPECT_EQ(hatUses, 1);
    EXPECT_EQ(hatUnuses, 1);
    EXPECT_EQ(health(opponent), full);

    // Steer towards the opponent until 1.5 m short of it (the press swings at the air too,
    // while still far off), wait out the cool-down, and tap: one hit of the swing's damage.
    const engine::Transform& camera = world->findWithTag("MainCamera")->transform();
    const glm::vec3 toOpponent = flat(opponent->transform().position() - player->transform().position());
    const glm::vec2 onScreen = glm::normalize(glm::vec2(glm::dot(toOpponent, glm::normalize(flat(camera.right()))),
                                                        glm::dot(toOpponent, glm::normalize(flat(camera.forward())))));
    const float walk = glm::length(toOpponent) - 1.5f;
    const int steps = static_cast<int>(std::ceil(walk / (directional->MovementSpeed() * kStep)));
    // Held steps - 4 frames, the fighter walks `steps` physics steps (see the drag test).
    drag({270, 200}, glm::vec2(270, 200) + 100.0f * onScreen, steps - 4);
    ASSERT_NEAR(glm::distance(flat(player->transform().position()), flat(opponent->transform().position())), 1.5f, 0.05f);
    EXPECT_EQ(health(opponent), full);
    frames(static_cast<int>(fighting->attackCooldownTime / kStep));
    ASSERT_TRUE(fighting->CanAttack());
    script().tap({400, 300}, script().time());
    playOut(static_cast<int>(1.0f / kStep));  // the attack clip's hit moment comes 0.3 s in
    EXPECT_EQ(hatUses, 3);
    EXPECT_EQ(hatUnuses, 3);
    EXPECT_FLOAT_EQ(health(opponent), full - fighting->defaultAttackDamage);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
    EXPECT_TRUE(log.texts(LogLevel::Warning).empty());
}

}  // namespace
