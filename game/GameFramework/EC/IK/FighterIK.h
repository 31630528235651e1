#pragma once
// Keeps a fighter's limbs on the world after its clips have posed them: the hands on the grips
// of the worn prop (objects named "RightHandGrip" and "LeftHandGrip" among the prop's
// sub-props, as the hammer's handle has), and each foot at its animated height above the ground
// under it, so a step or a slope lifts the foot instead of letting it sink. On flat ground under
// the whole fighter the feet keep their animated pose. The ground is found by ray casts on the
// "Floor" layer; a foot over no floor (a fighter falling out) is left to the animation.
//
// A prop held in the hands cannot hang on an arm bone: the solve turns that bone, which would
// carry the grips away from the hands it just placed. Such a prop hangs on `propMount`, which
// this component sets, before the solve, to the animated pose of `propMountBone` (both children
// of the same parent): the prop swings as the clips swing the arm, and the hands follow it.
// Sits on the fighter's animator object; its IK pass calls onAnimatorIK.

#include <cstddef>
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/animation/HumanoidBone.h"
#include "engine/animation/IKPassReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class PhysicsSystem;
}  // namespace engine

namespace GameFramework::EC {

class Prop;
class PropComponent;

class FighterIK : public engine::Component, public engine::anim::IKPassReceiver {
public:
    // Designer fields.
    bool groundFeet = true;
    bool holdPropGrip = true;
    float footRayHeight = 0.5f;  ///< metres above the fighter's root where the ground rays start, > 0
    float maxStepHeight = 0.4f;  ///< metres: ground higher or lower than this under a foot is not followed
    float hintDistance = 0.5f;   ///< metres from a knee (forward) or elbow (backward) to its hint
    /// Metres a ground ray's start may move sideways before the ray is cast again, while no floor
    /// has moved, appeared or gone (0: every ray every frame). The floor under a stride changes
    /// rarely; three rays per fighter per frame would cost more than the rest of its animation.
    float groundRayReuseDistance = 0.1f;
    engine::Ref<engine::SceneObject> propMount;  ///< where hand-held sub-props hang; optional
    engine::anim::HumanoidBone propMountBone = engine::anim::HumanoidBone::RightUpperArm;

    void onCreate() override;
    void onAnimatorIK(engine::anim::Animator& animator, int layer) override;

    /// The grips the hands hold this frame; null without a prop or without that grip on it.
    engine::SceneObject* RightHandGrip() const { return rightGrip.get(); }
    engine::SceneObject* LeftHandGrip() const { return leftGrip.get(); }

private:
    void GroundFeet(engine::anim::Animator& animator, engine::PhysicsSystem& physics);
    void GroundFoot(engine::anim::Animator& animator, engine::PhysicsSystem& physics, uint64_t floorVersion,
                    engine::anim::AvatarIKGoal goal, engine::anim::AvatarIKHint hint, float rootGround);
    void FollowMountBone(engine::anim::Animator& animator);
    void HoldGrips(engine::anim::Animator& animator);
    void HoldGrip(engine::anim::Animator& animator, const engine::SceneObject* grip, engine::anim::AvatarIKGoal goal,
                  engine::anim::AvatarIKHint hint, engine::anim::HumanoidBone elbow);
    void FindGrips(const Prop* prop);
    /// A ground ray's last answer and where it was cast from.
    struct GroundProbe {
        glm::vec3 from{0.0f};
        float length = 0.0f;
        float ground = 0.0f;  // NaN: no floor
        uint64_t floorVersion = 0;
        bool cast = false;
    };
    /// Height (world metres) of the floor below `from`, or NaN when none lies within `length`;
    /// `probe`'s answer when its ray would be cast from near the same spot onto the same floors
    /// (`floorVersion`, the physics layer's version of the floor layer this frame).
    float GroundBelow(engine::PhysicsSystem& physics, uint64_t floorVersion, GroundProbe& probe, const glm::vec3& from,
                      float length) const;

    engine::Ref<PropComponent> props;
    engine::Ref<Prop> gripOwner;  // the prop the grips were looked up on
    size_t gripOwnerSubProps = 0;
    engine::Ref<engine::SceneObject> rightGrip;
    engine::Ref<engine::SceneObject> leftGrip;
    uint32_t floorMask = 0;  // the "Floor" layer's bit, taken at creation
    GroundProbe rootProbe;
    GroundProbe footProbes[2];  // left, right
};

}  // namespace GameFramework::EC
