#pragma once
// The analytic two-bone solve behind the animator's limb goals: an upper bone (shoulder, hip),
// a lower bone (elbow, knee) and an end (hand, foot). Everything is in world space; the solve
// reads an animated pose and returns new world rotations for the three bones, leaving the bone
// lengths as they are. Pure math: no scene objects, no allocation.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::anim {

/// World positions (metres) and rotations of the three joints, as animated.
struct TwoBonePose {
    glm::vec3 upperPosition{0.0f};
    glm::vec3 lowerPosition{0.0f};
    glm::vec3 endPosition{0.0f};
    glm::quat upperRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat lowerRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat endRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// Where the end should go. Weights are 0..1 (clamped): 0 keeps the animated pose, 1 the
/// solved one, values between blend the bone rotations. The hint is a world point on the side
/// the middle joint should bend towards; without weight the animated bend side is kept.
struct TwoBoneGoal {
    glm::vec3 position{0.0f};
    float positionWeight = 0.0f;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< world rotation of the end
    float rotationWeight = 0.0f;
    glm::vec3 hint{0.0f};
    float hintWeight = 0.0f;
};

struct TwoBoneResult {
    glm::quat upperRotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< world
    glm::quat lowerRotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< world
    glm::quat endRotation{1.0f, 0.0f, 0.0f, 0.0f};    ///< world
    /// False when the goal lies beyond the chain's length (or inside its shortest fold): the
    /// chain then lies straight (or folded) along the line from the upper joint to the goal.
    bool reachable = true;
};

/// Solves the chain towards the goal. A degenerate chain (a bone of zero length) keeps its
/// animated rotations, with only the end's rotation goal applied.
TwoBoneResult solveTwoBone(const TwoBonePose& pose, const TwoBoneGoal& goal);

/// The world rotation that turns a bone's forward axis (+Z) from its animated direction towards
/// `target`, blended by `weight` (0..1). A target at the bone itself leaves the rotation alone.
glm::quat lookAtRotation(const glm::vec3& bonePosition, const glm::quat& boneRotation, const glm::vec3& target,
                         float weight);

}  // namespace engine::anim
