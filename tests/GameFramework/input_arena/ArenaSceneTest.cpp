// The shipped practice yard (the arena of the first level) driven by touch, through the whole
// shell as the game reaches it from its first scene: a tap on the menu starts the match, a drag
// steers the player's fighter onto the practice hat and towards the dummy, and a tap (or the
// HIT button) uses the hat, whose blow hits only next to the dummy. A drag never uses the hat.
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
#include "Arena/Hat.h"
#include "Arena/SessionManager.h"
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
        // The game's first scene brings the persistent managers, as on a phone.
        ASSERT_TRUE(world->scenes().loadSceneNow(0));
        frames(2);
        ASSERT_TRUE(world->scenes().loadSceneNow(kArenaBuildIndex));
        frames(2);
        ASSERT_TRUE(GameManager::IsGameInitialized());
        ASSERT_EQ(world->scenes().activeSceneBuildIndex(), kArenaBuildIndex) << "level 0 plays here";

        player = world->findWithTag("Player");
        ASSERT_TRUE(player);
        dummy = world->findByName("Dummy");
        ASSERT_TRUE(dummy);
        practiceHat = world->findByName("Practice Hat");
        ASSERT_TRUE(practiceHat);
        player->getComponent<PropComponent>()->onUseProp.addListener([this](Prop*) { ++hatUses; });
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

    /// Steers the player straight towards `target` with the stick until `short_` metres before it.
    void walkTowards(glm::vec3 target, float short_) {
        const engine::Transform& camera = world->findWithTag("MainCamera")->transform();
        const glm::vec3 to = flat(target - player->transform().position());
        const glm::vec2 onScreen = glm::normalize(glm::vec2(glm::dot(to, glm::normalize(flat(camera.right()))),
                                                            glm::dot(to, glm::normalize(flat(camera.forward())))));
        const float walk = glm::length(to) - short_;
        const int steps = static_cast<int>(std::ceil(walk / (directional->MovementSpeed() * kStep)));
        // Held steps - 4 frames, the fighter walks `steps` physics steps (see the drag test).
        drag({150, 200}, glm::vec2(150, 200) + 100.0f * onScreen, steps - 4);
    }

    /// Walks onto the practice hat and stands on it until it is worn.
    Hat* pickPracticeHat() {
        walkTowards(practiceHat->transform().position(), 0.0f);
        frames(static_cast<int>(1.0f / kStep));
        return dynamic_cast<Hat*>(player->getComponent<PropComponent>()->GetProp());
    }

    static float health(const engine::Ref<SceneObject>& o) { return o->getComponent<LifeComponent>()->Health(); }

    LogCapture log;  // from before the scene loads
    fs::path dataDir;
    std::unique_ptr<engine::World> world;
    engine::Ref<SceneObject> player;
    engine::Ref<SceneObject> dummy;
    engine::Ref<SceneObject> practiceHat;
    DirectionalMovementMode* directional = nullptr;  // owned by the player's movement component
    int hatUses = 0;
};

TEST_F(ArenaScene, ThePlayerStartsBareHandedBesideThePracticeDummyAndTenSecondsRunWithoutComplaint) {
    EXPECT_EQ(player->layer(), engine::layers::fromName("Fighter"));
    EXPECT_EQ(player->getComponent<PropComponent>()->GetProp(), nullptr);
    EXPECT_TRUE(dummy->activeInHierarchy()) << "level 0 has no opponents, only the dummy";
    EXPECT_NE(player->getComponent<FactionComponent>()->Faction(), dummy->getComponent<FactionComponent>()->Faction());
    ASSERT_NE(SessionManager::Instance(), nullptr);
    EXPECT_EQ(SessionManager::Instance()->Players().size(), 2u) << "the player and the dummy";
    auto* manager = world->findWithTag("InputManager")->getComponent<GameFramework::InputFramework::InputManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->InputModes().size(), 2u) << "the stick and the taps";

    const glm::vec3 playerAt = player->transform().position();
    const glm::vec3 dummyAt = dummy->transform().position();
    startGame();
    EXPECT_EQ(hatUses, 0) << "the tap on the menu is not an attack";
    frames(static_cast<int>(10.0f / kStep));
    EXPECT_LT(glm::length(flat(player->transform().position() - playerAt)), 1e-3f) << "no input, no walk";
    EXPECT_LT(glm::length(flat(dummy->transform().position() - dummyAt)), 1e-3f) << "the dummy stands still";
    EXPECT_EQ(health(dummy), 100.0f);
    EXPECT_NE(world->findByName("Hat0"), nullptr) << "the spawner lays out hat pickups";
    EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << ::testing::PrintToString(log.texts(LogLevel::Error));
    EXPECT_TRUE(log.texts(LogLevel::Warning).empty()) << ::testing::PrintToString(log.texts(LogLevel::Warning));
}

TEST_F(ArenaScene, ADragUpAndRightWalksThePlayerThatWayOnScreenAtItsSpeedAndNeverUsesTheHat) {
    startGame();
    ASSERT_NE(pickPracticeHat(), nullptr);
    frames(static_cast<int>(2.0f / kStep));
    const int usesBefore = hatUses;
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
    EXPECT_EQ(hatUses, usesBefore) << "a drag steers and never swings";

    const glm::vec3 stopped = player->transform().position();
    frames(25);
    EXPECT_LT(glm::length(flat(player->transform().position() - stopped)), 1e-4f);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << ::testing::PrintToString(log.texts(LogLevel::Error));
    EXPECT_TRUE(log.texts(LogLevel::Warning).empty()) << ::testing::PrintToString(log.texts(LogLevel::Warning));
}

TEST_F(ArenaScene, ATapOrTheHitButtonSwingsTheHatButOnlyNextToTheDummyDoesTheBlowHit) {
    startGame();
    Hat* hat = pickPracticeHat();
    ASSERT_NE(hat, nullptr);
    auto* fighting = player->getComponent<FightingComponent1>();
    frames(static_cast<int>(fighting->attackCooldownTime / kStep));
    const float full = health(dummy);
    const int usesBefore = hatUses;

    // Out of reach: a tap swings at the air.
    script().tap({400, 300}, script().time(), 0, 0.05);
    playOut(static_cast<int>(1.0f / kStep));
    EXPECT_EQ(hatUses, usesBefore + 1);
    EXPECT_EQ(health(dummy), full);

    // Next to the dummy, after the cool-down, one tap is one blow of the hat's damage.
    walkTowards(dummy->transform().position(), 1.2f);
    frames(static_cast<int>(fighting->attackCooldownTime / kStep));
    ASSERT_TRUE(fighting->CanAttack());
    script().tap({400, 300}, script().time(), 0, 0.05);
    playOut(static_cast<int>(1.0f / kStep));  // the blow lands at the smash clip's hit moment
    EXPECT_EQ(hatUses, usesBefore + 2) << "the walk's drag did not swing";
    EXPECT_FLOAT_EQ(health(dummy), full - hat->hatDamage);

    // The on-screen HIT button swings too.
    frames(static_cast<int>(fighting->attackCooldownTime / kStep));
    SceneObject* hit = world->findByName("AttackButton");
    ASSERT_NE(hit, nullptr);
    engine::ui::UiSystem::of(*world).layout();
    script().tap(hit->getComponent<engine::ui::UiRect>()->screenRect().center(), script().time(), 0, 0.05);
    playOut(static_cast<int>(1.0f / kStep));
    EXPECT_EQ(hatUses, usesBefore + 3) << "the button's press is one use; the tap on it is not a second";
    EXPECT_FLOAT_EQ(health(dummy), full - 2 * hat->hatDamage);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << ::testing::PrintToString(log.texts(LogLevel::Error));
    EXPECT_TRUE(log.texts(LogLevel::Warning).empty()) << ::testing::PrintToString(log.texts(LogLevel::Warning));
}

}  // namespace
