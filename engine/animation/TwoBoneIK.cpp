#include "engine/animation/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine::anim {

namespace {

constexpr float kEpsilon = 1e-6f;  // metres: below this a length counts as zero

// The part of `v` at right angles to the unit vector `axis`, normalised; false when `v` lies
// along the axis.
bool perpendicularTo(const glm::vec3& axis, const glm::vec3& v, glm::vec3& out) {
    const glm::vec3 p = v - glm::dot(v, axis) * axis;
    const float length = glm::length(p);
    if (length < kEpsilon) return false;
    out = p / length;
    return true;
}

// Rotation taking direction `from` onto direction `to` (neither needs to be unit length).
glm::quat fromTo(const glm::vec3& from, const glm::vec3& to) {
    return glm::rotation(glm::normalize(from), glm::normalize(to));
}

// The side the middle joint bends to: the animated side, turned towards the hint by its weight.
// A straight animated chain without a hint bends towards the upper bone's own +Z (any side is
// as good, but it must not flip from frame to frame).
glm::vec3 bendDirection(const TwoBonePose& pose, const TwoBoneGoal& goal, const glm::vec3& towardsGoal) {
    glm::vec3 animated(0.0f);
    const bool hasAnimated = perpendicularTo(towardsGoal, pose.lowerPosition - pose.upperPosition, animated);
    glm::vec3 hinted(0.0f);
    const float hintWeight = std::clamp(goal.hintWeight, 0.0f, 1.0f);
    const bool hasHint = hintWeight > 0.0f && perpendicularTo(towardsGoal, goal.hint - pose.upperPosition, hinted);
    if (hasHint) {
        if (!hasAnimated || hintWeight >= 1.0f) return hinted;
        glm::vec3 blended(0.0f);
        if (perpendicularTo(towardsGoal, animated * (1.0f - hintWeight) + hinted * hintWeight, blended)) return blended;
        return hinted;
    }
    if (hasAnimated) return animated;
    glm::vec3 fallback(0.0f);
    if (perpendicularTo(towardsGoal, pose.upperRotation * glm::vec3(0, 0, 1), fallback)) return fallback;
    if (perpendicularTo(towardsGoal, pose.upperRotation * glm::vec3(1, 0, 0), fallback)) return fallback;
    return glm::vec3(0, 0, 1);
}

}  // namespace

TwoBoneResult solveTwoBone(const TwoBonePose& pose, const TwoBoneGoal& goal) {
    TwoBoneResult result{pose.upperRotation, pose.lowerRotation, pose.endRotation, true};
    const float positionWeight = std::clamp(goal.positionWeight, 0.0f, 1.0f);
    const float rotationWeight = std::clamp(goal.rotationWeight, 0.0f, 1.0f);

    const float upperLength = glm::length(pose.lowerPosition - pose.upperPosition);
    const float lowerLength = glm::length(pose.endPosition - pose.lowerPosition);
    const glm::vec3 toGoal = goal.position - pose.upperPosition;
    const float goalDistance = glm::length(toGoal);
    if (positionWeight > 0.0f && upperLength > kEpsilon && lowerLength > kEpsilon && goalDistance > kEpsilon) {
        const glm::vec3 towardsGoal = toGoal / goalDistance;
        const float longest = upperLength + lowerLength;
        const float shortest = std::abs(upperLength - lowerLength);
        result.reachable = goalDistance <= longest && goalDistance >= shortest;
        const float reach = std::clamp(goalDistance, shortest, longest);

        // Law of cosines: the angle at the upper joint between the goal line and the upper bone.
        const float cosUpper = std::clamp(
            (upperLength * upperLength + reach * reach - lowerLength * lowerLength) / (2.0f * upperLength * reach),
            -1.0f, 1.0f);
        const float sinUpper = std::sqrt(std::max(0.0f, 1.0f - cosUpper * cosUpper));
        const glm::vec3 bend = bendDirection(pose, goal, towardsGoal);
        const glm::vec3 lower = pose.upperPosition + upperLength * (cosUpper * towardsGoal + sinUpper * bend);
        const glm::vec3 end = pose.upperPosition + reach * towardsGoal;

        const glm::quat turnUpper = fromTo(pose.lowerPosition - pose.upperPosition, lower - pose.upperPosition);
        const glm::vec3 carriedEnd = lower + turnUpper * (pose.endPosition - pose.lowerPosition);
        const glm::quat turnLower = fromTo(carriedEnd - lower, end - lower);

        const glm::quat upperSolved = glm::normalize(turnUpper * pose.upperRotation);
        const glm::quat lowerSolved = glm::normalize(turnLower * turnUpper * pose.lowerRotation);
        // Full weight (the common case) needs no slerp, whose trigonometry costs more than the solve.
        const bool full = positionWeight >= 1.0f;
        result.upperRotation = full ? upperSolved : glm::normalize(glm::slerp(pose.upperRotation, upperSolved, positionWeight));
        result.lowerRotation = full ? lowerSolved : glm::normalize(glm::slerp(pose.lowerRotation, lowerSolved, positionWeight));
        // The end rides on the lower bone with its animated local rotation.
        result.endRotation =
            glm::normalize(result.lowerRotation * glm::inverse(pose.lowerRotation) * pose.endRotation);
    }
    if (rotationWeight >= 1.0f)
        result.endRotation = glm::normalize(goal.rotation);
    else if (rotationWeight > 0.0f)
        result.endRotation = glm::normalize(glm::slerp(result.endRotation, goal.rotation, rotationWeight));
    return result;
}

glm::quat lookAtRotation(const glm::vec3& bonePosition, const glm::quat& boneRotation, const glm::vec3& target,
                         float weight) {
    const float w = std::clamp(weight, 0.0f, 1.0f);
    const glm::vec3 toTarget = target - bonePosition;
    if (w <= 0.0f || glm::length(toTarget) < kEpsilon) return boneRotation;
    const glm::quat turn = fromTo(boneRotation * glm::vec3(0, 0, 1), toTarget);
    return glm::normalize(glm::slerp(boneRotation, turn * boneRotation, w));
}

}  // namespace engine::anim
