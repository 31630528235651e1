// FighterIK on the shipped fighter: both hands keep hold of the hammer handle through the hat's
// swing, and its feet keep their animated height above whatever floor is under them.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <glm/geometric.hpp>

#include "tests/common/ArenaTestEnvironment.h"
#include "Arena/Hat.h"
#include "GameFramework/EC/IK/FighterIK.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "engine/animation/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;
using GameFramework::EC::FighterIK;
using GameFramework::EC::PropComponent;

constexpr float kFrame = 0.02f;  // seconds

class FighterIKTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment.emplace(HAT_CONTENT_DIR);
        world.getOrAddSystem<PhysicsSystem>();
        AddFloor("Floor", {0, -0.5f, 0}, {20, 1, 20});
    }
    void TearDown() override {
        Template::clearCache();
        environment.reset();
    }

    void AddFloor(const char* name, const glm::vec3& centre, const glm::vec3& size) {
        SceneObject& floor = world.createObject(name);
        floor.setLayer(layers::fromName("Floor"));
        floor.transform().setPosition(centre);
        floor.addComponent<BoxCollider>()->size = size;
    }
    /// The shipped fighter, held still so a step under one foot cannot lift its body.
    SceneObject* Fighter(const glm::vec3& at, bool ikPass = true) {
        auto fighterTemplate = Template::load("templates/fighter.json");
        SceneObject* fighter = fighterTemplate ? world.instantiate(*fighterTemplate, at, glm::quat(1, 0, 0, 0)) : nullptr;
        if (!fighter) return nullptr;
        fighter->getComponent<Rigidbody>()->setKinematic(true);
        fighter->getComponent<anim::Animator>()->setIKPass(ikPass);
        return fighter;
    }
    static glm::vec3 At(SceneObject& fighter, const char* path) { return fighter.transform().find(path)->position(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.tick(kFrame);
    }

    std::optional<gametest::ArenaTestEnvironment> environment;
    World world;
};

TEST_F(FighterIKTest, BothHandsHoldTheHammerHandleThroughTheSmash) {
    LogCapture log;
    SceneObject* fighter = Fighter({0, 0, 0});
    ASSERT_TRUE(fighter) << (log.lines().empty() ? "" : log.lines().front().text);
    auto hatTemplate = Template::load("templates/hats/HammerHat.json");
    ASSERT_TRUE(hatTemplate);
    Hat* hat = world.instantiate(*hatTemplate)->getComponent<Hat>();
    Frames(1);
    auto* props = fighter->getComponent<PropComponent>();
    props->EquipProp(hat, true);
    Frames(1);
    auto* ik = fighter->getComponent<FighterIK>();
    ASSERT_NE(ik->RightHandGrip(), nullptr) << "the handle's grips are found on the worn hat";
    ASSERT_NE(ik->LeftHandGrip(), nullptr);

    // The handle swings with the animated right arm (through the mount), so the grips move
    // every frame; each hand must be on its grip after every pass.
    auto* animator = fighter->getComponent<anim::Animator>();
    EXPECT_EQ(animator->controllerName(), "fighter_hammer");
    animator->setTrigger("Attack");  // the smash clip, as an accepted attack plays it
    float farthest = 0.0f;
    float handleTravel = 0.0f;
    const glm::vec3 handleAtStart = ik->LeftHandGrip()->transform().position();
    for (int i = 0; i < 50; ++i) {  // a whole smash
        world.tick(kFrame);
        for (auto [hand, grip] : {std::pair{"Body/ArmR/ForearmR/HandR", ik->RightHandGrip()},
                                  std::pair{"Body/ArmL/ForearmL/HandL", ik->LeftHandGrip()}})
            farthest = std::max(farthest, glm::distance(At(*fighter, hand), grip->transform().position()));
        handleTravel = std::max(handleTravel, glm::distance(ik->LeftHandGrip()->transform().position(), handleAtStart));
    }
    EXPECT_LT(farthest, 1e-3f);
    EXPECT_GT(handleTravel, 0.3f) << "the smash swings the hammer";
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());

    props->UnequipProp();
    Frames(1);
    EXPECT_EQ(ik->RightHandGrip(), nullptr) << "no hat, no grip";
}

TEST_F(FighterIKTest, OnFlatGroundTheFeetKeepTheirAnimatedPose) {
    SceneObject* grounded = Fighter({-2, 0, 0});
    SceneObject* plain = Fighter({2, 0, 0}, false);
    for (auto* f : {grounded, plain}) f->getComponent<anim::Animator>()->setBool("Moving", true);
    for (int i = 0; i < 30; ++i) {
        world.tick(kFrame);
        for (const char* foot : {"Body/LegL/ShinL/FootL", "Body/LegR/ShinR/FootR"})
            EXPECT_LT(glm::distance(At(*grounded, foot) - glm::vec3(-2, 0, 0), At(*plain, foot) - glm::vec3(2, 0, 0)),
                      1e-4f)
                << foot << " frame " << i;
    }
}

TEST_F(FighterIKTest, AFootOverARaisedStepIsLiftedByTheStepWithTheKneeBentForward) {
    // A twin without the pass, 4 m away on the flat floor, shows where the clips put the feet.
    SceneObject* fighter = Fighter({0, 0, 0});
    SceneObject* plain = Fighter({4, 0, 0}, false);
    const glm::vec3 apart{4, 0, 0};
    Frames(1);
    AddFloor("Step", {At(*fighter, "Body/LegL/ShinL/FootL").x, 0.05f, 0}, {0.2f, 0.1f, 0.6f});  // 0.1 m high
    Frames(2);
    const glm::vec3 lifted = At(*fighter, "Body/LegL/ShinL/FootL") - (At(*plain, "Body/LegL/ShinL/FootL") - apart);
    EXPECT_LT(glm::distance(lifted, glm::vec3(0, 0.1f, 0)), 1e-3f) << "lifted by the step's height, nothing else";
    EXPECT_GT(At(*fighter, "Body/LegL/ShinL").z, At(*fighter, "Body/LegL").z + 0.05f) << "the knee bends forward";
    EXPECT_LT(glm::distance(At(*fighter, "Body/LegR/ShinR/FootR"), At(*plain, "Body/LegR/ShinR/FootR") - apart), 1e-4f)
        << "the other foot stays on the floor";
}

TEST_F(FighterIKTest, WithNoFloorUnderTheFighterTheFeetAreLeftToTheAnimation) {
    SceneObject* falling = Fighter({40, 0, 0});
    SceneObject* plain = Fighter({44, 0, 0}, false);
    AddFloor("Ledge", {40 - 0.13f, 0.05f, 0}, {0.2f, 0.1f, 0.6f});  // a foot-sized floor, but none under the root
    Frames(3);
    EXPECT_LT(glm::distance(At(*falling, "Body/LegL/ShinL/FootL") - glm::vec3(40, 0, 0),
                            At(*plain, "Body/LegL/ShinL/FootL") - glm::vec3(44, 0, 0)),
              1e-5f);
}

}  // namespace
