// The shipped fighter animations: the controller and clips under content/animation drive a
// jointed fighter through the states the game's animation component asks for.

#include <gtest/gtest.h>

#include "RecordingTarget.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/AnimatorRuntime.h"
#include "engine/core/Log.h"

namespace engine::anim {
namespace {

using test::RecordingTarget;

// Loads the content from disk for each test and plays it on a rig that has just the joints listed
// below, so a curve for any other path shows up as an unbound channel.
class FighterAnimation : public ::testing::Test {
protected:
    FighterAnimation() {
        // Captures only while the constructor runs, so the errors are copied out for the content
        // test to print if loading fails.
        LogCapture log;
        failures = lib.loadDirectory(std::string(HAT_CONTENT_DIR) + "/animation");
        loadErrors = log.texts(LogLevel::Error);
        animator.rebind(&rig);
        animator.setController(lib.controller("fighter"));
        animator.setEventCallback([this](const FiredAnimationEvent& e) {
            events.push_back(e.event->function);
            eventStateTimes.push_back(animator.currentStateNormalizedTime());
        });
    }

    // X angle in degrees of a limb's swing (rotation about its pivot's X axis).
    float pitch(std::string_view limb) {
        // Rotates the limb's rest direction, straight down, and measures its angle in the YZ
        // plane. A turn of 35 degrees about X takes (0, -1, 0) to (0, -cos 35, -sin 35), and
        // negating both arguments of atan2 gives back +35, with 0 at rest.
        const glm::quat q = rig.value(limb, PropertyKind::LocalRotation).rotation;
        const glm::vec3 down = q * glm::vec3(0, -1, 0);
        return glm::degrees(std::atan2(-down.z, -down.y));
    }
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / 0.02f)); i < n; ++i) animator.update(0.02f);
    }
    int count(std::string_view f) const { return static_cast<int>(std::count(events.begin(), events.end(), f)); }

    AnimationLibrary lib;
    int failures = 0;
    std::vector<std::string> loadErrors;
    // Each joint is given by its full path from the root, as the target compares whole strings and
    // knows no hierarchy.
    RecordingTarget rig{{"Body", "Body/Head", "Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"}};
    AnimatorRuntime animator;
    std::vector<std::string> events;
    std::vector<float> eventStateTimes;
};

TEST_F(FighterAnimation, ContentLoadsWithoutErrorsAndEveryCurveFindsAJoint) {
    EXPECT_EQ(failures, 0) << ::testing::PrintToString(loadErrors);
    ASSERT_TRUE(animator.controller());
    EXPECT_EQ(animator.unboundChannelCount(), 0);
    for (const char* state : {"Idling", "Moving", "Sitting", "Fighting", "DoAttack", "TakeDamage", "DoVictory", "DoDefeat"}) {
        // Lookups give a negative index for an unknown name, so 0 or more means found.
        EXPECT_GE(animator.controller()->findState(0, state), 0) << state;
    }
    for (const char* p : {"Moving", "Sitting", "Fighting", "DoAttack", "TakeDamage", "DoVictory", "DoDefeat", "Attack",
                          "AttackIdx", "ContinuousAttack", "Falling"}) {
        EXPECT_GE(animator.parameterIndex(p), 0) << p;
    }
    EXPECT_EQ(animator.currentStateName(), "Idling");
}

TEST_F(FighterAnimation, RunningSwingsArmsAndLegsInOppositePhase) {
    animator.setBool("Moving", true);
    run(0.6f);
    ASSERT_EQ(animator.currentStateName(), "Moving");
    // The run above only gets the fighter through the transition. Restarting at 0 gives a known
    // phase, and the zero-length update writes that pose before the angles are read.
    animator.play("Moving", 0, 0.0f);
    animator.update(0.0f);
    EXPECT_NEAR(pitch("Body/LegL"), 35.0f, 0.5f);
    EXPECT_NEAR(pitch("Body/ArmL"), -40.0f, 0.5f);
    animator.update(0.3f);  // half a cycle later the swing has reversed
    EXPECT_NEAR(pitch("Body/LegL"), -35.0f, 0.5f);
    EXPECT_NEAR(pitch("Body/ArmL"), 40.0f, 0.5f);
    EXPECT_GE(count("PlayFootstepSound"), 2);
}

TEST_F(FighterAnimation, AttackStrikesOnceAtTheMiddleOfTheSwingThenReturnsToIdle) {
    // Set before the trigger, so the index is already in place when the update looks at the
    // transitions.
    animator.setInteger("AttackIdx", 0);
    animator.setTrigger("Attack");
    run(1.0f);
    EXPECT_EQ(count("Attack"), 1);
    ASSERT_FALSE(eventStateTimes.empty());
    // "Attack" is the last event: its state time is DoAttack's, at half the 0.6 s swing.
    EXPECT_NEAR(eventStateTimes.back(), 0.5f, 0.02f / 0.6f + 1e-4f);
    EXPECT_EQ(animator.currentStateName(), "Idling");
}

TEST_F(FighterAnimation, HitStaggersAndDefeatFallsForGood) {
    animator.setTrigger("TakeDamage");
    animator.update(0.02f);
    // After one step the hit is still the next state, so it is entered through a fade and not at
    // once.
    EXPECT_EQ(animator.nextStateName(), "TakeDamage");
    run(0.8f);
    EXPECT_EQ(animator.currentStateName(), "Idling");

    animator.setTrigger("DoDefeat");
    run(1.5f);
    EXPECT_EQ(animator.currentStateName(), "DoDefeat");
    EXPECT_NEAR(rig.value("Body", PropertyKind::LocalPosition).vector.y, 0.25f, 1e-3f);  // lying on the ground
    // Both would be reasons to leave another state; DoDefeat has to ignore them, so the state is
    // checked again after 0.5 s more.
    animator.setTrigger("TakeDamage");
    animator.setBool("Falling", true);
    run(0.5f);
    EXPECT_EQ(animator.currentStateName(), "DoDefeat") << "nothing brings a defeated fighter back";
}

TEST_F(FighterAnimation, HammerOverrideSwingsTheSmashInTheSameState) {
    const auto hammer = lib.controller("fighter_hammer");
    ASSERT_TRUE(hammer);
    animator.setInteger("AttackIdx", 2);
    animator.swapController(hammer);
    // Choosing the attack before changing weapon must work, so the index has to survive the swap.
    EXPECT_EQ(animator.getInteger("AttackIdx"), 2);
    animator.setTrigger("Attack");
    run(0.1f);
    // The state is the same as without the hammer; only the clip behind it differs.
    EXPECT_EQ(animator.currentStateName(), "DoAttack");
    EXPECT_EQ(animator.currentClipName(), "fighter_smash");
    // Lets the swing play out, to show that the replacement clip also strikes exactly once.
    run(1.0f);
    EXPECT_EQ(count("Attack"), 1);
}

}  // namespace
}  // namespace engine::anim
