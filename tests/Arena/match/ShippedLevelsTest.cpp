// Every stretch of the level tables in the shipped arenas: the game opened at a saved level
// lands in that level's arena with its opponents (or the dummy) and hat pickups, starts on a tap
// and runs a few seconds of the match without a data error.

#include <string>

#include <gtest/gtest.h>

#include "Arena/PropPickup.h"
#include "GameFramework/EC/Props/Prop.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameSession.h"
#include "MatchDriver.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

using engine::LogCapture;
using engine::LogLevel;
using GameFramework::UI::GameCanvas;

namespace {

struct LevelCase {
    int level;
    int arena;      // build index
    int opponents;  // 0: the dummy
};

class ShippedLevels : public matchtest::MatchDriver, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ShippedLevels, OpenInTheirArenaWithTheirOpponentsAndHatsAndPlayWithoutDataErrors) {
    const LevelCase c = GetParam();
    LogCapture log;
    startGame(c.level);
    EXPECT_EQ(activeScene(), c.arena);
    int opponents = 0;
    while (find(("HatEnemy " + std::to_string(opponents)).c_str())) ++opponents;
    EXPECT_EQ(opponents, c.opponents);
    engine::SceneObject* dummy = find("Dummy");
    EXPECT_EQ(dummy != nullptr && dummy->activeInHierarchy(), c.opponents == 0);

    tapOn("TapToStart");
    runFor(3.0f);
    EXPECT_TRUE(shown(GameCanvas::HUD));
    int pickups = 0;
    for (PropPickup* pickup : world().findObjectsOfType<PropPickup>()) {
        EXPECT_NE(pickup->GetProp(), nullptr) << pickup->sceneObject().name() << " holds no hat";
        ++pickups;
    }
    EXPECT_GE(pickups, 3) << "the spawner keeps three pickups lying";
    // A fighter's perception volume looks for other fighters and meets nothing else.
    const engine::PhysicsSystem& physics = world().getOrAddSystem<engine::PhysicsSystem>();
    const int perception = engine::layers::fromName("Perception");
    ASSERT_GE(perception, 0);
    const engine::Transform* volume = player() ? player()->transform().find("PerceptionVolume") : nullptr;
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->sceneObject().layer(), perception);
    EXPECT_TRUE(physics.layersCollide(perception, engine::layers::fromName("Fighter")));
    for (const char* other : {"Default", "Floor", "Projectile", "Throwable", "Perception"})
        EXPECT_FALSE(physics.layersCollide(perception, engine::layers::fromName(other))) << other;
    EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << ::testing::PrintToString(log.texts(LogLevel::Error));
    EXPECT_TRUE(log.texts(LogLevel::Warning).empty()) << ::testing::PrintToString(log.texts(LogLevel::Warning));
}

// One level from every stretch of the arena table, and the opponent counts of those levels.
INSTANTIATE_TEST_SUITE_P(EveryArenaStretch, ShippedLevels,
                         ::testing::Values(LevelCase{0, 1, 0}, LevelCase{4, 3, 3}, LevelCase{8, 3, 2},
                                           LevelCase{10, 2, 3}, LevelCase{11, 2, 0}, LevelCase{15, 4, 2},
                                           LevelCase{20, 4, 3}, LevelCase{22, 2, 2}, LevelCase{27, 2, 3}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
