/*
 * Two stateless lookups over fixed tables: one turns a bone into its data name, the other a limb
 * goal into the three bones of its chain.
 */
#include "engine/animation/HumanoidBone.h"

#include <array>

namespace engine::anim {

std::string_view humanoidBoneName(HumanoidBone bone) {
    // Indexed by enum value, so the order must match HumanoidBone; a missing last entry would
    // still compile and yield an empty name.
    static constexpr std::array<std::string_view, kHumanoidBoneCount> kNames{
        "Hips",          "Head",          "LeftUpperArm", "LeftLowerArm", "LeftHand",
        "RightUpperArm", "RightLowerArm", "RightHand",    "LeftUpperLeg", "LeftLowerLeg",
        "LeftFoot",      "RightUpperLeg", "RightLowerLeg", "RightFoot"};
    const int i = static_cast<int>(bone);
    // Count (14) fails the bound and gives an empty view.
    return i >= 0 && i < kHumanoidBoneCount ? kNames[static_cast<size_t>(i)] : std::string_view();
}

HumanoidChain chainOf(AvatarIKGoal goal) {
    using B = HumanoidBone;
    switch (goal) {
        case AvatarIKGoal::LeftFoot: return {B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot};
        case AvatarIKGoal::RightFoot: return {B::RightUpperLeg, B::RightLowerLeg, B::RightFoot};
        case AvatarIKGoal::LeftHand: return {B::LeftUpperArm, B::LeftLowerArm, B::LeftHand};
        case AvatarIKGoal::RightHand: return {B::RightUpperArm, B::RightLowerArm, B::RightHand};
    }
    // Reached only by a value cast from outside the enumerators, which gets the right-hand chain.
    return {B::RightUpperArm, B::RightLowerArm, B::RightHand};
}

}  // namespace engine::anim
