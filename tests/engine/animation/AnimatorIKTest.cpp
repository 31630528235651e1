// The animator's inverse-kinematics pass on a humanoid rig built from a template: a receiver
// component sets goals each update, the pass pulls the limbs after the clips have posed them.

#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "engine/animation/AnimationLoader.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/animation/IKPassReceiver.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine::anim {
namespace {

/// Pulls the right hand to `target` with `weight`, the elbow towards `hint`, every pass.
class HandPuller : public Component, public IKPassReceiver {
public:
    // Goal and hint are world positions, as the tests derive them from the shoulder's world
    // position.
    glm::vec3 target{0.0f};
    glm::vec3 hint{0.0f};
    float weight = 1.0f;
    float hintWeight = 0.0f;
    int passes = 0;
    // Starts at -1 so that "no pass has run" can't be mistaken for the expected weight of 0.
    float weightSeenAtStart = -1.0f;
    void onAnimatorIK(Animator& animator, int) override {
        ++passes;
        // Read before the setters below, as it would otherwise show this pass's own weight instead
        // of what the animator handed over.
        weightSeenAtStart = animator.getIKPositionWeight(AvatarIKGoal::RightHand);
        animator.setIKPosition(AvatarIKGoal::RightHand, target);
        animator.setIKPositionWeight(AvatarIKGoal::RightHand, weight);
        animator.setIKHintPosition(AvatarIKHint::RightElbow, hint);
        animator.setIKHintPositionWeight(AvatarIKHint::RightElbow, hintWeight);
    }
};

// Shoulder at (0.3, 1.35, 0) in the fighter's space, 0.3 m upper arm and 0.3 m forearm.
constexpr const char* kRig = R"({"name": "Rig", "components": [{"type": "Animator", "controller": "wave",
    "ikPass": %IKPASS%, "humanoidBones": [
      {"bone": "Hips", "path": "Body"},
      {"bone": "RightUpperArm", "path": "Body/ArmR"},
      {"bone": "RightLowerArm", "path": "Body/ArmR/ForearmR"},
      {"bone": "RightHand", "path": "Body/ArmR/ForearmR/HandR"}%EXTRA%]},
    {"type": "HandPuller"}],
  "children": [{"name": "Body", "position": [0, 0.9, 0], "children": [
     {"name": "ArmR", "position": [0.3, 0.45, 0], "children": [
        {"name": "ForearmR", "position": [0, -0.3, 0], "children": [
           {"name": "HandR", "position": [0, -0.3, 0]}]}]}]}]})";

// Swings the shoulder forward by 30 degrees and back, so the animated pose keeps changing.
constexpr const char* kWaveClip = R"({"name": "wave", "length": 1, "loop": true,
  "curves": [{"path": "Body/ArmR", "property": "localRotation", "keys": [{"time": 0, "value": [0, 0, 0]},
             {"time": 0.5, "value": [-30, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]}]})";

class AnimatorIK : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry& registry = TypeRegistry::instance();
        registerAnimationTypes(registry);
        registry.component<HandPuller>("HandPuller");
        // With Content::None the library holds just the clip and controller added here, so no
        // content folder is needed.
        AnimationLibrary& lib = world.getOrAddSystem<AnimationSystem>(AnimationSystem::Content::None).library();
        lib.addClip(parseAnimationClip(kWaveClip, "wave.clip.json"));
        auto clips = [&lib](std::string_view n) { return lib.clip(n); };
        lib.addController(parseAnimatorController(R"({"name": "wave", "layers": [{"name": "Base",
            "defaultState": "Only", "states": [{"name": "Only", "clip": "wave"}]}]})",
                                                  "wave.controller.json", clips));
    }

    // `extraBones` follows the last bone entry directly, so a non-empty value must begin with a
    // comma. The numbers 8 and 7 are the lengths of the two marks.
    SceneObject* spawn(bool ikPass, const std::string& extraBones = "") {
        std::string text = kRig;
        text.replace(text.find("%IKPASS%"), 8, ikPass ? "true" : "false");
        text.replace(text.find("%EXTRA%"), 7, extraBones);
        auto tmpl = Template::fromText(text, "rig.json");
        return tmpl ? world.instantiate(*tmpl) : nullptr;
    }
    static glm::vec3 hand(SceneObject& rig) { return rig.transform().find("Body/ArmR/ForearmR/HandR")->position(); }
    static glm::vec3 shoulder(SceneObject& rig) { return rig.transform().find("Body/ArmR")->position(); }

    World world;
};

TEST_F(AnimatorIK, TheHandReachesAGoalMovedByAKnownAmountAndFollowsItFrameByFrame) {
    SceneObject* rig = spawn(true);
    ASSERT_TRUE(rig);
    auto* puller = rig->getComponent<HandPuller>();
    // The hand's rest position, 0.3 m + 0.3 m straight below the shoulder. The clip turns the
    // shoulder but doesn't move it, so this point stays valid through the loop.
    const glm::vec3 start = shoulder(*rig) + glm::vec3(0, -0.6f, 0);
    // The goals lie about 0.45, 0.40 and 0.22 m from the shoulder, all within the arm's 0.6 m
    // reach, so the hand can meet each one exactly.
    for (const glm::vec3 move : {glm::vec3(0, 0.2f, 0.2f), glm::vec3(-0.1f, 0.3f, 0.25f), glm::vec3(0, 0.4f, 0.1f)}) {
        puller->target = start + move;
        world.tick(0.1f);
        EXPECT_LT(glm::distance(hand(*rig), puller->target), 1e-4f);
    }
    // One pass for each of the three ticks.
    EXPECT_EQ(puller->passes, 3);
    EXPECT_EQ(puller->weightSeenAtStart, 0.0f) << "each pass starts with the goals let go";
}

TEST_F(AnimatorIK, AnOutOfReachGoalStretchesTheArmStraightTowardsIt) {
    SceneObject* rig = spawn(true);
    auto* puller = rig->getComponent<HandPuller>();
    puller->target = shoulder(*rig) + glm::vec3(2, 0, 0);
    world.tick(0.1f);
    // The goal is 2 m away, so the hand stops at the full 0.6 m along the same direction.
    EXPECT_LT(glm::distance(hand(*rig), shoulder(*rig) + glm::vec3(0.6f, 0, 0)), 1e-4f);
}

TEST_F(AnimatorIK, LettingGoReturnsThePoseToTheClipsEvenForBonesNoClipAnimates) {
    // Two rigs in step, one without the pass: after the goal lets go their poses must agree,
    // though only the shoulder is animated and the IK bent the forearm.
    SceneObject* rig = spawn(true);
    // It gets the same ticks as the first rig, so both clips stand at the same time whenever the
    // hands are compared.
    SceneObject* plain = spawn(false);
    auto* puller = rig->getComponent<HandPuller>();
    puller->target = shoulder(*rig) + glm::vec3(0, -0.2f, 0.3f);
    world.tick(0.2f);
    // Makes sure the goal really pulled the arm away; otherwise the agreement below would prove
    // nothing.
    ASSERT_GT(glm::distance(hand(*rig), hand(*plain)), 0.1f);
    puller->weight = 0.0f;
    world.tick(0.2f);
    EXPECT_LT(glm::distance(hand(*rig), hand(*plain)), 1e-5f);
    // No curve writes the forearm, so the bend would stay for good unless the animator put the
    // bone's own rotation back before the pass.
    EXPECT_EQ(rig->transform().find("Body/ArmR/ForearmR")->localRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(plain->getComponent<HandPuller>()->passes, 0) << "no pass, no receivers";
}

TEST_F(AnimatorIK, TheElbowHintBendsTheArmToItsSide) {
    for (const float side : {-1.0f, 1.0f}) {
        SceneObject* rig = spawn(true);
        auto* puller = rig->getComponent<HandPuller>();
        // At 0.35 m the two 0.3 m bones must fold, which puts the elbow about 0.24 m off the
        // shoulder-to-hand line, well beyond the 0.1 m asked for below.
        puller->target = shoulder(*rig) + glm::vec3(0, -0.35f, 0);
        puller->hint = shoulder(*rig) + glm::vec3(0, -0.3f, side);
        puller->hintWeight = 1.0f;
        // No time passes, so the clip holds the arm straight down and the hint alone picks the
        // side.
        world.tick(0.0f);
        const glm::vec3 elbow = rig->transform().find("Body/ArmR/ForearmR")->position();
        // Multiplying by the side makes a bend towards the hint positive in both cases.
        EXPECT_GT((elbow.z - shoulder(*rig).z) * side, 0.1f) << "hint side " << side;
    }
}

TEST_F(AnimatorIK, ABonePathOutsideTheRigIsReportedAndItsChainLeftAlone) {
    // Bones are mapped while the rig is created, so capture has to begin before the spawn.
    LogCapture log;
    SceneObject* rig = spawn(true, R"(, {"bone": "LeftHand", "path": "Body/ArmL/HandL"})");
    ASSERT_TRUE(rig);
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Animator on \"/Rig\": humanoid bone LeftHand names \"Body/ArmL/HandL\", which is not "
                             "in its subtree; the bone stays unmapped"));
    Animator* animator = rig->getComponent<Animator>();
    EXPECT_EQ(animator->boneTransform(HumanoidBone::LeftHand), nullptr);
    // One bad entry leaves the other bones mapped.
    EXPECT_EQ(animator->boneTransform(HumanoidBone::RightHand), rig->transform().find("Body/ArmR/ForearmR/HandR"));
}

TEST_F(AnimatorIK, ADestroyedBoneMakesItsChainSkipTheSolve) {
    SceneObject* rig = spawn(true);
    auto* puller = rig->getComponent<HandPuller>();
    // A goal 0.36 m away, which would bend the elbow if the chain were still solved; the unbent
    // forearm at the end therefore shows that it was skipped.
    puller->target = shoulder(*rig) + glm::vec3(0, -0.2f, 0.3f);
    world.destroy(&rig->transform().find("Body/ArmR/ForearmR/HandR")->sceneObject());
    world.tick(0.1f);
    // A second tick covers a frame that begins with the hand already gone.
    world.tick(0.1f);
    EXPECT_EQ(rig->getComponent<Animator>()->boneTransform(HumanoidBone::RightHand), nullptr);
    EXPECT_EQ(rig->transform().find("Body/ArmR/ForearmR")->localRotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace engine::anim
