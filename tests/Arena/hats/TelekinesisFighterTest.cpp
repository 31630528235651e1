// The shipped telekinesis hat on the shipped fighters in an arena with throwables: an opponent
// walks to them holding the hat and fights only once it has gathered one; the player's use
// pulls in what already lies inside the pull zone.

#include <vector>

#include "Arena/TelekinesisHat.h"
#include "Arena/Throwable.h"
#include "tests/Arena/ai/OpponentWorld.h"

using namespace aitest;

namespace {
SceneObject* SpawnCrate(World& world, const glm::vec3& at) {
    static const auto crate = Template::load("templates/throwable.json");
    EXPECT_NE(crate, nullptr);
    return crate ? world.instantiate(*crate, at, glm::quat(1, 0, 0, 0)) : nullptr;
}
}  // namespace

TEST_F(OpponentWorld, ThePlayersUsePullsInAThrowableAlreadyLyingInsideThePullZone) {
    Fighter player = SpawnPlayer({0.0f, 0.0f, 0.0f});
    auto* hat = dynamic_cast<TelekinesisHat*>(SpawnHat("templates/hats/TelekinesisHat.json"));
    ASSERT_NE(hat, nullptr);
    Frames(1);
    player.props->EquipProp(hat, true);
    ASSERT_NE(SpawnCrate(world, {1.0f, 0.3f, 0.0f}), nullptr);
    Frames(150);  // it has lain inside the zone, unnoticed, long enough to fall asleep
    ASSERT_EQ(hat->ThrowableCount(), 0);
    player.props->UseProp();
    Frames(20);
    EXPECT_EQ(hat->ThrowableCount(), 1);
}

TEST_F(OpponentWorld, AnOpponentWithATelekinesisHatGathersThrowablesBeforeItFightsAndThenThrowsThem) {
    Fighter player = SpawnPlayer({0.0f, 0.0f, -5.0f});
    Fighter opponent = SpawnOpponent("Opponent", {0.0f, 0.0f, 3.0f});
    for (const glm::vec3& at : {glm::vec3(4.0f, 0.3f, 4.0f), glm::vec3(-5.0f, 0.3f, 6.0f)})
        ASSERT_NE(SpawnCrate(world, at), nullptr);
    auto* hat = dynamic_cast<TelekinesisHat*>(SpawnHat("templates/hats/TelekinesisHat.json"));
    ASSERT_NE(hat, nullptr);
    Frames(1);
    opponent.props->EquipProp(hat, true);
    Frames(150);  // the crates come to rest and fall asleep
    EXPECT_FALSE(opponent.fighting->IsFighting()) << "the brain is off";
    GameStart();
    Frames(2);
    ASSERT_NE(opponent.ai->ThrowableMoveTarget(), nullptr);
    const Throwable* first = opponent.ai->ThrowableMoveTarget();
    EXPECT_NEAR(first->transform().position().x, 4.0f, 0.01f) << "the nearest first";
    EXPECT_FALSE(opponent.ai->HatRuleAllowsFighting()) << "nothing gathered yet";

    ASSERT_TRUE(RunUntil([&] { return hat->IsBeingUsed(); }, 1.0f)) << "it holds the hat while it walks";
    ASSERT_TRUE(RunUntil([&] { return hat->ThrowableCount() > 0; }, 8.0f)) << "it reaches the crate and pulls it in";
    Frames(1);
    EXPECT_NE(opponent.ai->ThrowableMoveTarget(), first) << "the grabbed crate is no longer free";
    EXPECT_TRUE(opponent.ai->HatRuleAllowsFighting());

    ASSERT_TRUE(RunUntil([&] { return opponent.fighting->IsFighting(); }, 3.0f));
    EXPECT_EQ(opponent.fighting->CurrentMainTarget(), player.entity);
    const float before = player.life->Health();
    ASSERT_TRUE(RunUntil([&] { return player.life->Health() < before; }, 10.0f)) << "its throw hits the player";
    EXPECT_FLOAT_EQ(before - player.life->Health(), hat->hatDamage) << "one crate, one hatDamage";
}
