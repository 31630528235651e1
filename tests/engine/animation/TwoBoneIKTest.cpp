// The analytic two-bone solve on a bare chain: a shoulder at the origin, a 0.3 m upper arm and
// a 0.3 m forearm hanging along -Y, as the fighter's arms stand at rest.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/TwoBoneIK.h"

namespace engine::anim {
namespace {

// With equal bones the hand can reach any distance from the shoulder up to 0.6 m.
constexpr float kUpper = 0.3f;  // metres
constexpr float kLower = 0.3f;
constexpr float kTolerance = 1e-4f;  // metres

TwoBonePose hangingArm() {
    TwoBonePose pose;
    pose.upperPosition = {0, 0, 0};
    pose.lowerPosition = {0, -kUpper, 0};
    pose.endPosition = {0, -kUpper - kLower, 0};
    return pose;
}

// Where the joints land when the result's rotations drive the pose's bones.
struct Joints {
    glm::vec3 lower, end;
};
// Takes each bone's offset into its joint's own frame by undoing the animated rotation, then turns
// it by the solved one. The lower rotation is applied without the upper one in front, so both are
// absolute, not relative to the parent. Using the result this way checks the rotations themselves
// and not positions the solver might report.
Joints place(const TwoBonePose& pose, const TwoBoneResult& r) {
    const glm::vec3 upperLocal = glm::inverse(pose.upperRotation) * (pose.lowerPosition - pose.upperPosition);
    const glm::vec3 lowerLocal = glm::inverse(pose.lowerRotation) * (pose.endPosition - pose.lowerPosition);
    const glm::vec3 lower = pose.upperPosition + r.upperRotation * upperLocal;
    return {lower, lower + r.lowerRotation * lowerLocal};
}

// Hint and rotation weights keep their defaults, so the goal asks for a position only.
TwoBoneGoal goalAt(const glm::vec3& position, float weight = 1.0f) {
    TwoBoneGoal g;
    g.position = position;
    g.positionWeight = weight;
    return g;
}

// The arm starts perfectly straight, so the pose offers no bend direction and the solver has to
// find one. The hand ends between 0.05 m and 0.45 m from the shoulder, always within the 0.6 m
// reach.
TEST(TwoBoneIK, AReachableTargetMovedByAKnownAmountIsReachedAndTheBonesKeepTheirLengths) {
    struct Case {
        const char* what;
        glm::vec3 move;  // from the hanging hand, metres
    };
    const Case cases[] = {
        {"raised 0.2 m", {0, 0.2f, 0}},
        {"forward and up", {0, 0.3f, 0.25f}},
        {"across the body", {-0.2f, 0.25f, 0.1f}},
        {"straight ahead at shoulder height", {0, 0.6f, 0.45f}},
        {"folded almost onto the shoulder", {0, 0.55f, 0.0f}},
    };
    for (const Case& c : cases) {
        const TwoBonePose pose = hangingArm();
        const glm::vec3 target = pose.endPosition + c.move;
        const TwoBoneResult r = solveTwoBone(pose, goalAt(target));
        const Joints j = place(pose, r);
        EXPECT_TRUE(r.reachable) << c.what;
        EXPECT_LT(glm::distance(j.end, target), kTolerance) << c.what;
        EXPECT_NEAR(glm::distance(j.lower, pose.upperPosition), kUpper, kTolerance) << c.what;
        EXPECT_NEAR(glm::distance(j.end, j.lower), kLower, kTolerance) << c.what;
    }
}

// The distances run from 0.61 m, only just beyond the 0.6 m reach, to over 5 m.
TEST(TwoBoneIK, AnOutOfReachTargetGetsTheArmFullyStretchedTowardsIt) {
    const glm::vec3 targets[] = {{0, -2, 0}, {1, 0.4f, 0.2f}, {0, 0, 0.61f}, {-3, -3, 3}};
    for (const glm::vec3& target : targets) {
        const TwoBonePose pose = hangingArm();
        const TwoBoneResult r = solveTwoBone(pose, goalAt(target));
        const Joints j = place(pose, r);
        // The shoulder is at the origin, so the target's position is also the direction to it.
        const glm::vec3 towards = glm::normalize(target);
        EXPECT_FALSE(r.reachable);
        EXPECT_LT(glm::distance(j.end, towards * (kUpper + kLower)), kTolerance) << "hand on the line, at full length";
        EXPECT_LT(glm::distance(j.lower, towards * kUpper), kTolerance) << "elbow straight";
    }
}

TEST(TwoBoneIK, WeightZeroLeavesTheAnimatedPoseExactlyAsItWas) {
    // Each joint is turned about a different axis, so a rotation that was reset or mixed up with
    // another would show. The comparisons are exact, because zero weight must return the input and
    // not a recomputed near match.
    TwoBonePose pose = hangingArm();
    pose.upperRotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
    pose.lowerRotation = glm::angleAxis(glm::radians(35.0f), glm::vec3(0, 1, 0));
    pose.endRotation = glm::angleAxis(glm::radians(-10.0f), glm::vec3(0, 0, 1));
    TwoBoneGoal goal = goalAt({0.1f, -0.2f, 0.3f}, 0.0f);
    goal.hint = {0, 0, -1};
    // A full hint weight must have no effect when the position weight is zero.
    goal.hintWeight = 1.0f;
    goal.rotation = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
    const TwoBoneResult r = solveTwoBone(pose, goal);
    EXPECT_EQ(r.upperRotation, pose.upperRotation);
    EXPECT_EQ(r.lowerRotation, pose.lowerRotation);
    EXPECT_EQ(r.endRotation, pose.endRotation);
}

TEST(TwoBoneIK, AHalfWeightLandsTheHandBetweenTheAnimatedPoseAndTheTarget) {
    const TwoBonePose pose = hangingArm();
    const glm::vec3 target{0, -0.3f, 0.3f};  // forearm bent 90 degrees forward
    const Joints full = place(pose, solveTwoBone(pose, goalAt(target, 1.0f)));
    const Joints half = place(pose, solveTwoBone(pose, goalAt(target, 0.5f)));
    EXPECT_LT(glm::distance(full.end, target), kTolerance);
    const float fromAnimated = glm::distance(half.end, pose.endPosition);
    const float fromTarget = glm::distance(half.end, target);
    // Only a margin from both ends is checked, not the midpoint: the two ends are about 0.42 m
    // apart, and blending rotations moves the hand along an arc, not a straight line.
    EXPECT_GT(fromAnimated, 0.05f);
    EXPECT_GT(fromTarget, 0.05f);
}

// Shoulder and hand end up 0.3 m apart with two 0.3 m bones, an equilateral triangle, so the elbow
// stands 0.3 * sin 60, about 0.26 m, off the line. Requiring 0.2 m along the hint's side allows it
// to be off by roughly 40 degrees at most.
TEST(TwoBoneIK, TheHintChoosesTheSideTheMiddleJointBendsTo) {
    // The hand is raised straight up by 0.3 m: the elbow must leave the line to one side.
    struct Case {
        const char* what;
        glm::vec3 hint;
    };
    const Case cases[] = {
        {"behind", {0, -0.3f, -1}}, {"in front", {0, -0.3f, 1}}, {"outwards", {1, -0.3f, 0}}, {"inwards", {-1, -0.3f, 0}}};
    for (const Case& c : cases) {
        const TwoBonePose pose = hangingArm();
        TwoBoneGoal goal = goalAt({0, -0.3f, 0});
        goal.hint = c.hint;
        goal.hintWeight = 1.0f;
        const Joints j = place(pose, solveTwoBone(pose, goal));
        // The line from shoulder to hand is vertical, so only the horizontal part of the hint can
        // choose a side.
        const glm::vec3 side = glm::normalize(glm::vec3(c.hint.x, 0, c.hint.z));
        EXPECT_GT(glm::dot(j.lower, side), 0.2f) << c.what << ": the elbow sits on the hint's side";
        EXPECT_LT(glm::distance(j.end, goal.position), kTolerance) << c.what;
    }
}

TEST(TwoBoneIK, WithoutAHintTheAnimatedBendSideIsKept) {
    TwoBonePose pose = hangingArm();
    pose.lowerPosition = {0, -0.25f, -0.166f};  // elbow bent backwards, still 0.3 m from the shoulder
    // The rounded figures above give a length slightly over 0.3; rescaling makes the bone match
    // kUpper.
    pose.lowerPosition = glm::normalize(pose.lowerPosition) * kUpper;
    pose.endPosition = pose.lowerPosition + glm::vec3(0, -kLower, 0);
    // The target lies in front while the elbow is behind, so a solver that bent towards the target
    // would fail the sign check below.
    const Joints j = place(pose, solveTwoBone(pose, goalAt({0, -0.35f, 0.1f})));
    EXPECT_LT(j.lower.z, 0.0f) << "still bent backwards";
    EXPECT_LT(glm::distance(j.end, glm::vec3(0, -0.35f, 0.1f)), kTolerance);
}

TEST(TwoBoneIK, TheRotationGoalTurnsTheEndByItsWeight) {
    const TwoBonePose pose = hangingArm();
    TwoBoneGoal goal;
    goal.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    goal.rotationWeight = 1.0f;
    const TwoBoneResult full = solveTwoBone(pose, goal);
    // Compares the components, so the same turn expressed as the negated quaternion would not
    // pass.
    EXPECT_LT(glm::length(glm::vec4(full.endRotation.x, full.endRotation.y, full.endRotation.z, full.endRotation.w) -
                          glm::vec4(goal.rotation.x, goal.rotation.y, goal.rotation.z, goal.rotation.w)),
              1e-5f);
    EXPECT_EQ(full.upperRotation, pose.upperRotation) << "a rotation goal alone moves no bone";
    goal.rotationWeight = 0.5f;
    // Half of the 90 degree turn, measured from the animated rotation.
    EXPECT_NEAR(glm::degrees(glm::angle(solveTwoBone(pose, goal).endRotation)), 45.0f, 0.01f);
}

// A bone of zero length has no direction to aim, so the solve has to return the pose's rotations.
// Exact equality also rules out NaN from a division by that length.
TEST(TwoBoneIK, ADegenerateChainKeepsItsPose) {
    TwoBonePose pose = hangingArm();
    pose.lowerPosition = pose.upperPosition;  // zero-length upper bone
    const TwoBoneResult r = solveTwoBone(pose, goalAt({0.2f, 0.1f, 0.1f}));
    EXPECT_EQ(r.upperRotation, pose.upperRotation);
    EXPECT_EQ(r.lowerRotation, pose.lowerRotation);
}

TEST(LookAtRotation, TurnsTheForwardAxisOntoTheTargetByTheWeight) {
    const glm::quat rest{1, 0, 0, 0};
    // The head at height 1 looks along +Z and the target is level with it on +X, so the full turn
    // is 90 degrees and half weight gives 45.
    const glm::quat full = lookAtRotation({0, 1, 0}, rest, {5, 1, 0}, 1.0f);
    EXPECT_LT(glm::distance(full * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)), 1e-5f);
    const glm::quat half = lookAtRotation({0, 1, 0}, rest, {5, 1, 0}, 0.5f);
    EXPECT_NEAR(glm::degrees(glm::angle(half)), 45.0f, 0.01f);
    EXPECT_EQ(lookAtRotation({0, 1, 0}, rest, {5, 1, 0}, 0.0f), rest);
    // The direction to the target has zero length here and cannot be normalised, so the rest
    // rotation comes back.
    EXPECT_EQ(lookAtRotation({0, 1, 0}, rest, {0, 1, 0}, 1.0f), rest) << "a target at the head itself";
}

}  // namespace
}  // namespace engine::anim
