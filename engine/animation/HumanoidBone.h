#pragma once
// The bones of a humanoid rig that the inverse-kinematics pass works on, and the goals and
// hints it takes. An animator maps each bone to an object of its subtree by path in data
// ("humanoidBones"); a rig may leave bones out, and a goal whose chain is incomplete is skipped.

#include <cstdint>
#include <string_view>

namespace engine::anim {

enum class HumanoidBone : uint8_t {
    Hips = 0,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    Count
};
inline constexpr int kHumanoidBoneCount = static_cast<int>(HumanoidBone::Count);

/// The four limb ends a two-bone chain can pull to a position and rotation.
enum class AvatarIKGoal : uint8_t { LeftFoot = 0, RightFoot, LeftHand, RightHand };
inline constexpr int kAvatarIKGoalCount = 4;

/// The middle joints whose bend side a hint position chooses (one per goal, same order).
enum class AvatarIKHint : uint8_t { LeftKnee = 0, RightKnee, LeftElbow, RightElbow };
inline constexpr int kAvatarIKHintCount = 4;

/// The bone's name as written in data ("LeftUpperArm"); "" for Count.
std::string_view humanoidBoneName(HumanoidBone bone);

/// The upper, lower and end bone of a goal's chain.
struct HumanoidChain {
    HumanoidBone upper;
    HumanoidBone lower;
    HumanoidBone end;
};
HumanoidChain chainOf(AvatarIKGoal goal);

}  // namespace engine::anim
