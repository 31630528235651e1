// HumanoidIK and its IKTargets on a small humanoid rig: the targets object's children become
// the targets by index, follow their bones once started, and the animator's IK pass pulls the
// limbs to them.

#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "GameFramework/EC/IK/HumanoidIK.h"
#include "GameFramework/EC/IK/IKTarget.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameTypes.h"
#include "engine/animation/AnimationLoader.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/CameraComponent.h"
#include "tests/common/HumanoidRigText.h"

namespace {

using namespace engine;
using GameFramework::EC::HumanoidIK;
using GameFramework::EC::IKTarget;
using anim::AvatarIKGoal;
using anim::AvatarIKHint;

// The shipped fighter's joints, its bones mapped, with the HumanoidIK beside its animator.
std::string CharacterText() {
    // The rig pieces are spliced in as raw JSON, so the braces around them must balance across the
    // three literals. The hook names its component and method as strings, which resolve through
    // the type registry; both must match what SetUp registers.
    return std::string(R"({"name": "Hero", "components": [
        {"type": "Animator", "controller": "still", "ikPass": true, "humanoidBones": )") + rigtext::kHumanoidBones +
           R"(}, {"type": "HumanoidIK", "onStartHumanoidIK": [{"target": ".", "component": "HookCounter", "method": "Count"}]},
        {"type": "HookCounter"}], "children": )" + rigtext::kRigChildren + "}";
}

/// Counts calls of the designer hook bound to it.
class HookCounter : public Component {
public:
    // Starts at zero with each new character, so the start test can demand exactly one call.
    int count = 0;
    void Count() { ++count; }
};

// One target child: `bone` followed at 10 m/s; `mode` "none" leaves out the movement component.
std::string targetChild(const std::string& name, const char* bone, const std::string& mode = "FollowMovementMode") {
    // Stays empty for "none". Any other value begins with its own comma, so the components array
    // is valid JSON with or without the movement entry.
    std::string movement;
    if (mode != "none")
        movement = R"(, {"type": "MovementComponent", "movementModeArchetypes": [{"type": ")" + mode +
                   R"(", "movementSpeed": 10, "endMoveOnCompletion": false, "lookInMovementDirection": false}]})";
    // Replaces the text just built: the bobbing entry carries its type alone, without the speed
    // and follow settings.
    if (mode == "BobbingMovementMode")
        movement = R"(, {"type": "MovementComponent", "movementModeArchetypes": [{"type": "BobbingMovementMode"}]})";
    // "Look", "Sphere" and "Visual" are references by name to the three children declared at the
    // end. The tests also look up "/Look" and "/Visual", so a rename has to reach all of these
    // places.
    return R"({"name": ")" + name + R"(", "components": [{"type": "Entity"}, {"type": "IKTarget", "targetBoneType": ")" +
           bone + R"(", "lookAtTargetTransform": "Look", "iKTargetSphere": "Sphere", "targetVisual": "Visual"})" +
           movement + R"(], "children": [{"name": "Look"}, {"name": "Sphere"}, {"name": "Visual"}]})";
}

// Builds only the character. Each test makes its own targets object and calls SetupIK itself,
// because when setup happens, and with which children, is part of what is tested.
class HumanoidIKTest : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry& registry = TypeRegistry::instance();
        RegisterAllTypes(registry);
        // Must come before the character is instantiated, since its template names HookCounter and
        // binds to "Count".
        registry.component<HookCounter>("HookCounter").method("Count", &HookCounter::Count);
        anim::AnimationLibrary& lib = world.getOrAddSystem<anim::AnimationSystem>(anim::AnimationSystem::Content::None).library();
        // The template asks for the controller "still", so it is added first. Its single state
        // names no clip, which leaves the rig in its rest pose and makes any limb movement the
        // work of the IK pass.
        lib.addController(anim::parseAnimatorController(
            R"({"name": "still", "layers": [{"name": "Base", "defaultState": "Stand", "states": [{"name": "Stand"}]}]})",
            "still.controller.json", [](std::string_view) { return nullptr; }));
        character = instantiate(CharacterText(), "hero.json");
        ik = character->getComponent<HumanoidIK>();
        animator = character->getComponent<anim::Animator>();
    }

    SceneObject* instantiate(const std::string& text, const char* file) {
        auto tmpl = Template::fromText(text, file);
        return tmpl ? world.instantiate(*tmpl) : nullptr;
    }
    /// The targets object with the ten children in their order; `pelvis` replaces child 3.
    SceneObject* targets(const std::string& pelvis = "", const std::string& lookAtMode = "FollowMovementMode") {
        // Runs parallel to the names below, index by index. The elbow hints follow the lower arms,
        // while the knee hints follow the feet, so LeftFoot appears at both 4 and 8.
        const char* bones[] = {"Head", "LeftHand", "RightHand", "Hips", "LeftFoot",
                               "RightFoot", "LeftLowerArm", "RightLowerArm", "LeftFoot", "RightFoot"};
        const char* names[] = {"LookAt", "LeftHand", "RightHand", "Pelvis", "LeftFoot",
                               "RightFoot", "LeftElbow", "RightElbow", "LeftKnee", "RightKnee"};
        std::string text = R"({"name": "Targets", "children": [)";
        for (int i = 0; i < 10; ++i) {
            if (i) text += ", ";
            // The replacement takes the whole slot, name included, so the children after it keep
            // their indices: RightKnee is still 9.
            if (i == 3 && !pelvis.empty())
                text += pelvis;
            else
                text += targetChild(names[i], bones[i], i == 0 ? lookAtMode : "FollowMovementMode");
        }
        return instantiate(text + "]}", "targets.json");
    }
    // World position of a joint, by its path below the character's root. The path must exist, as
    // the result of the lookup is dereferenced directly.
    glm::vec3 at(const char* path) const { return character->transform().find(path)->position(); }

    // Owns the objects behind the raw pointers below, which SetUp fills again for each test.
    World world;
    SceneObject* character = nullptr;
    HumanoidIK* ik = nullptr;
    anim::Animator* animator = nullptr;
};

TEST_F(HumanoidIKTest, SetupWithoutATargetsObjectReportsItOnceAndIndexesNothing) {
    LogCapture log;
    ik->SetupIK(nullptr);
    // Comparing the whole list checks the wording and also that no per-index error follows the
    // first one.
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"IKTargetsGO is not valid in HumanoidIK in Hero!"});
    EXPECT_EQ(ik->LookAtTarget(), nullptr);
    EXPECT_EQ(ik->animator.get(), animator) << "the animator is taken all the same";
}

TEST_F(HumanoidIKTest, SetupTakesTheChildrenByIndexAndReportsAMissingPelvisByItsIndex) {
    LogCapture log;
    // Child 3 exists but has no IKTarget component, so the index is occupied and still yields no
    // target.
    SceneObject* t = targets(R"({"name": "NotATarget"})");
    ik->SetupIK(t);
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"IKTarget 3 was invalid in HumanoidIK!"});
    EXPECT_EQ(ik->PelvisTarget(), nullptr);
    // RightHand (2) lies before the gap and RightKnee (9) after it; together they show that an
    // invalid child does not shift the others.
    EXPECT_EQ(&ik->RightHandTarget()->sceneObject(), &t->transform().find("RightHand")->sceneObject());
    EXPECT_EQ(&ik->RightFootHintTarget()->sceneObject(), &t->transform().find("RightKnee")->sceneObject());
}

TEST_F(HumanoidIKTest, ATargetWithoutAFollowModeIsReportedAndFollowsNoBone) {
    struct Case {
        const char* mode;
        const char* expected;
    };
    for (const Case c : {Case{"BobbingMovementMode", "FollowMovementMode not found in IKTarget! LookAt!"},
                         Case{"none", "MovementComponent not found in IKTarget! LookAt!"}}) {
        // A fresh capture for each case, so the first case's error cannot appear in the second
        // list. Only child 0 gets the odd mode, hence one error naming LookAt.
        LogCapture log;
        ik->SetupIK(targets("", c.mode));
        EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{c.expected}) << c.mode;
    }
}

TEST_F(HumanoidIKTest, TheInactivePassLetsEveryLimbLookAtAndHintGo) {
    ik->SetupIK(targets());
    // Every weight is raised to 1 first, so the zeros checked below must have been written by the
    // pass. SetupIK alone leaves IK inactive.
    for (int i = 0; i < anim::kAvatarIKGoalCount; ++i) {
        animator->setIKPositionWeight(static_cast<AvatarIKGoal>(i), 1.0f);
        animator->setIKRotationWeight(static_cast<AvatarIKGoal>(i), 1.0f);
    }
    for (int i = 0; i < anim::kAvatarIKHintCount; ++i) animator->setIKHintPositionWeight(static_cast<AvatarIKHint>(i), 1.0f);
    animator->setLookAtWeight(1.0f);

    // Called directly instead of through a world tick, so the weights are read just as this one
    // call left them.
    ik->onAnimatorIK(*animator, 0);
    for (int i = 0; i < anim::kAvatarIKGoalCount; ++i) {
        EXPECT_EQ(animator->getIKPositionWeight(static_cast<AvatarIKGoal>(i)), 0.0f) << "goal " << i;
        EXPECT_EQ(animator->getIKRotationWeight(static_cast<AvatarIKGoal>(i)), 0.0f) << "goal " << i;
    }
    for (int i = 0; i < anim::kAvatarIKHintCount; ++i)
        EXPECT_EQ(animator->getIKHintPositionWeight(static_cast<AvatarIKHint>(i)), 0.0f) << "hint " << i;
    EXPECT_EQ(animator->lookAtWeight(), 0.0f);
}

TEST_F(HumanoidIKTest, BeforeStartTheHandsStayWhereTheAnimationPutsThem) {
    SceneObject* t = targets();
    ik->SetupIK(t);
    const glm::vec3 hand = at("Body/ArmR/ForearmR/HandR");
    // About 0.36 m away from the hand, so even a partly weighted pass would visibly move it. The
    // exact comparison below works because nothing else animates the arm.
    t->transform().find("RightHand")->setPosition(hand + glm::vec3(0, 0.3f, 0.2f));
    world.tick(0.02f);
    EXPECT_EQ(at("Body/ArmR/ForearmR/HandR"), hand);
}

TEST_F(HumanoidIKTest, StartingMakesTheTargetsFollowTheirBonesAndTheHandsReachMovedTargets) {
    SceneObject* t = targets();
    world.tick(0.02f);  // the targets' movement components initialise before their first frame
    ik->SetupIK(t);
    // Guards the later check: without a real gap at the start, ending within 0.02 m would prove
    // nothing about following.
    ASSERT_GT(glm::distance(t->transform().find("RightHand")->position(), at("Body/ArmR/ForearmR/HandR")), 0.5f)
        << "the targets start at the origin, far from the bones";
    ik->StartHumanoidIK();
    EXPECT_TRUE(ik->IsIKActive());
    EXPECT_EQ(character->getComponent<HookCounter>()->count, 1);
    // 0.8 s at 10 m/s allows up to 8 m of travel, ample for a rig of this size.
    for (int i = 0; i < 40; ++i) world.tick(0.02f);
    EXPECT_LT(glm::distance(t->transform().find("RightHand")->position(), at("Body/ArmR/ForearmR/HandR")), 0.02f)
        << "the target walked onto its bone";

    // Stop the target's own walk, then move it by a known amount: the hand follows.
    ik->RightHandTarget()->Mc()->EndMove(false);
    // Measured from the shoulder to stay within the arm's reach: the offset is about 0.40 m long.
    // A goal beyond reach would leave the hand short of it.
    const glm::vec3 goal = at("Body/ArmR") + glm::vec3(0.1f, -0.25f, 0.3f);
    t->transform().find("RightHand")->setPosition(goal);
    world.tick(0.02f);
    EXPECT_LT(glm::distance(at("Body/ArmR/ForearmR/HandR"), goal), 1e-3f);
}

TEST_F(HumanoidIKTest, SuppressionCountsOnlyWithOverrideIKEffects) {
    struct Case {
        bool overrideEffects;
        bool suppress;
        float expectedWeight;
    };
    // Suppression alone changes nothing; both flags together release the hand. The last case
    // reuses the same component, so it also shows that clearing the flag brings the hand back.
    const Case cases[] = {{false, true, 1.0f}, {true, true, 0.0f}, {true, false, 1.0f}};
    ik->SetupIK(targets());
    // Switches the pass on without StartHumanoidIK, so no walk to the bones is needed before the
    // weights can be checked.
    ik->SetIsIKActive(true);
    for (const Case& c : cases) {
        ik->overrideIKEffects = c.overrideEffects;
        ik->supressLeftHandIK = c.suppress;
        // Cleared before each pass, so a weight of 1 in the first and third cases must come from
        // that pass and not from an earlier one.
        animator->setIKPositionWeight(AvatarIKGoal::LeftHand, 0.0f);
        animator->setIKRotationWeight(AvatarIKGoal::LeftHand, 0.0f);
        ik->onAnimatorIK(*animator, 0);
        EXPECT_EQ(animator->getIKPositionWeight(AvatarIKGoal::LeftHand), c.expectedWeight);
        EXPECT_EQ(animator->getIKRotationWeight(AvatarIKGoal::LeftHand), c.expectedWeight);
        EXPECT_EQ(animator->getIKPositionWeight(AvatarIKGoal::RightHand), 1.0f) << "the other hand is untouched";
    }
}

TEST_F(HumanoidIKTest, HintsTakeTheirConfiguredWeightsAndPositions) {
    SceneObject* t = targets();
    ik->SetupIK(t);
    ik->SetIsIKActive(true);
    // Different values on different limbs would expose a mix-up between hints. Both are exact in
    // binary, so plain equality is enough.
    ik->rightElbowHintWeight = 0.75f;
    ik->leftKneeHintWeight = 0.25f;
    t->transform().find("RightElbow")->setPosition({1, 2, 3});
    ik->onAnimatorIK(*animator, 0);
    EXPECT_EQ(animator->getIKHintPositionWeight(AvatarIKHint::RightElbow), 0.75f);
    EXPECT_EQ(animator->getIKHintPosition(AvatarIKHint::RightElbow), glm::vec3(1, 2, 3));
    EXPECT_EQ(animator->getIKHintPositionWeight(AvatarIKHint::LeftKnee), 0.25f);
}

TEST_F(HumanoidIKTest, TargetVisualsChangeOnlyWhenTheyDiffer) {
    SceneObject* t = targets();
    ik->SetupIK(t);
    ik->SetTargetVisualVisibility(false);
    // Children 0, 3 and 9: the first, one in the middle and the last of the ten.
    for (const char* name : {"LookAt", "Pelvis", "RightKnee"})
        EXPECT_FALSE(t->transform().find(std::string(name) + "/Visual")->sceneObject().activeSelf()) << name;
    ik->SetTargetVisualVisibility(true);
    EXPECT_TRUE(t->transform().find("LeftElbow/Visual")->sceneObject().activeSelf());
}

TEST_F(HumanoidIKTest, EachTargetsLookAtTransformRidesOnTheMainCamera) {
    SceneObject* t = targets();
    ik->SetupIK(t);
    // Created after SetupIK, so the camera has to be picked up during the tick. IK is never
    // activated here, so the ride does not depend on it.
    SceneObject& camera = world.createObject("Main Camera");
    camera.addComponent<render::CameraComponent>();
    camera.transform().setPosition({3, 4, -5});
    world.tick(0.02f);
    // World positions are compared, so the match holds wherever the parent target stands.
    for (const char* name : {"LookAt", "RightHand", "RightKnee"})
        EXPECT_EQ(t->transform().find(std::string(name) + "/Look")->position(), glm::vec3(3, 4, -5)) << name;
}

}  // namespace
