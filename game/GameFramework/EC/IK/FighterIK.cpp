/*
 * Adjusts an already animated pose during the animator's IK pass by handing it goals and elbow or
 * knee hints. Each pass first moves the prop mount, then works out the feet from ray casts against
 * the floor, and last reads the grip positions for the hands. The root's ground height is found
 * first and each foot is measured against it, so no foot is handled when the root has no floor
 * below. Ray answers and grip lookups are kept between passes and renewed when their inputs
 * change.
 */
#include "GameFramework/EC/IK/FighterIK.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "GameFramework/EC/Props/Prop.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace GameFramework::EC {

using engine::anim::Animator;
using engine::anim::AvatarIKGoal;
using engine::anim::AvatarIKHint;
using engine::anim::HumanoidBone;

namespace {

constexpr const char* kRightGripName = "RightHandGrip";
constexpr const char* kLeftGripName = "LeftHandGrip";
constexpr float kLevel = 1e-3f;  // metres: floors closer in height than this count as one level

// The object's own name is tested first, so a sub-prop that is itself the grip is found as well as
// one with the grip nested below it.
engine::SceneObject* FindIn(engine::SceneObject& object, const char* name) {
    if (object.name() == name) return &object;
    engine::Transform* found = object.transform().findRecursive(name);
    return found ? &found->sceneObject() : nullptr;
}

}  // namespace

void FighterIK::onCreate() {
    props = sceneObject().getComponent<PropComponent>();
    floorMask = engine::layerMask({"Floor"}).bits;
}

float FighterIK::GroundBelow(engine::PhysicsSystem& physics, uint64_t floorVersion, GroundProbe& probe,
                             const glm::vec3& from, float length) const {
    const glm::vec2 moved{from.x - probe.from.x, from.z - probe.from.z};
    const float reuse = std::max(groundRayReuseDistance, 0.0f);
    // The stored start is where the ray was last really cast, not last asked for, so slow drift
    // adds up until it passes the radius. With 0.1, a shift of 0.06 in x and 0.07 in z gives
    // 0.0085 against 0.01 and reuses the answer; 0.08 and 0.07 gives 0.0113 and casts again. A
    // zero or negative distance turns reuse off.
    if (reuse > 0.0f && probe.cast && probe.floorVersion == floorVersion && probe.length == length &&
        std::abs(from.y - probe.from.y) <= kLevel && glm::dot(moved, moved) <= reuse * reuse)
        return probe.ground;
    const auto hit = physics.raycast(from, glm::vec3(0, -1, 0), length, engine::LayerMask{floorMask});
    // A miss is stored as NaN with the probe marked as cast, so "no floor here" is reused just
    // like a height. Callers must test with isnan, since NaN compares false with everything.
    probe = {from, length, hit ? hit->point.y : std::nanf(""), floorVersion, true};
    return probe.ground;
}

void FighterIK::onAnimatorIK(Animator& animator, int /*layer*/) {
    // Comes before HoldGrips, which reads world positions of the grips: grips hanging under the
    // mount would otherwise be read where the previous pass left them.
    FollowMountBone(animator);
    if (groundFeet)
        if (auto* physics = world().system<engine::PhysicsSystem>()) GroundFeet(animator, *physics);
    if (holdPropGrip) HoldGrips(animator);
}

void FighterIK::FollowMountBone(Animator& animator) {
    engine::SceneObject* mount = propMount.get();
    const engine::Transform* bone = animator.boneTransform(propMountBone);
    if (!mount || !bone) return;
    engine::Transform& t = mount->transform();
    // Under a shared parent the local pose can be copied as it is; under different parents the
    // same local numbers would mean another place, so the world pose is used.
    if (t.parent() == bone->parent()) {
        t.setLocalPosition(bone->localPosition());
        t.setLocalRotation(bone->localRotation());
    } else {
        t.setPositionAndRotation(bone->position(), bone->rotation());
    }
}

void FighterIK::GroundFeet(Animator& animator, engine::PhysicsSystem& physics) {
    const glm::vec3 root = transform().position();
    const uint64_t floorVersion = physics.geometryVersion(engine::LayerMask{floorMask});
    // With the defaults the ray starts 0.5 above the root and is 0.9 long, so it finds floor down
    // to 0.4 below the root.
    const float rootGround = GroundBelow(physics, floorVersion, rootProbe, root + glm::vec3(0, footRayHeight, 0),
                                         footRayHeight + maxStepHeight);
    if (std::isnan(rootGround)) return;  // airborne or off the arena: the clips have the feet
    GroundFoot(animator, physics, floorVersion, AvatarIKGoal::LeftFoot, AvatarIKHint::LeftKnee, rootGround);
    GroundFoot(animator, physics, floorVersion, AvatarIKGoal::RightFoot, AvatarIKHint::RightKnee, rootGround);
}

void FighterIK::GroundFoot(Animator& animator, engine::PhysicsSystem& physics, uint64_t floorVersion, AvatarIKGoal goal,
                           AvatarIKHint hint, float rootGround) {
    const HumanoidBone footBone = goal == AvatarIKGoal::LeftFoot ? HumanoidBone::LeftFoot : HumanoidBone::RightFoot;
    const HumanoidBone kneeBone = goal == AvatarIKGoal::LeftFoot ? HumanoidBone::LeftLowerLeg : HumanoidBone::RightLowerLeg;
    const engine::Transform* foot = animator.boneTransform(footBone);
    const engine::Transform* knee = animator.boneTransform(kneeBone);
    if (!foot || !knee) return;
    const glm::vec3 ankle = foot->position();
    // The ray starts as high above the root's ground as a step may be, so a foot already inside
    // a raised floor still finds its top.
    const glm::vec3 from{ankle.x, rootGround + maxStepHeight + footRayHeight, ankle.z};
    // The start height is built on the root's ground, not on the ankle, so lifting a foot in a
    // stride does not force a new cast, while a root ground that changes by more than kLevel does.
    GroundProbe& probe = footProbes[goal == AvatarIKGoal::LeftFoot ? 0 : 1];
    // With the defaults the ray starts 0.9 above the root's ground and is 1.3 long, so it ends 0.4
    // below it: the full range of steps either way. It can also hit a ledge 0.6 up, which the step
    // limit below then turns down.
    const float ground = GroundBelow(physics, floorVersion, probe, from, footRayHeight + 2.0f * maxStepHeight);
    if (std::isnan(ground)) return;
    const float step = ground - rootGround;  // metres the floor under this foot is above the root's
    // Level with the root's floor the clips already have the foot right: no goal, no solve.
    if (std::abs(step) > maxStepHeight || std::abs(step) < kLevel) return;
    // The step is added to the animated ankle instead of placing the ankle on the floor, so the
    // clip's own lift survives: an ankle 0.25 above the root's ground over a step of 0.15 goes to
    // 0.40.
    animator.setIKPosition(goal, ankle + glm::vec3(0, step, 0));
    animator.setIKPositionWeight(goal, 1.0f);
    animator.setIKHintPosition(hint, knee->position() + transform().forward() * hintDistance);
    animator.setIKHintPositionWeight(hint, 1.0f);
}

void FighterIK::HoldGrips(Animator& animator) {
    PropComponent* holder = props.get();
    const Prop* prop = holder ? holder->GetProp() : nullptr;
    // The count is compared too because sub-props can be added to or removed from a prop that
    // stays the same. With no prop both sides are null and no search is made.
    if (prop != gripOwner.get() || (prop && prop->SubPropList().size() != gripOwnerSubProps)) FindGrips(prop);
    HoldGrip(animator, rightGrip.get(), AvatarIKGoal::RightHand, AvatarIKHint::RightElbow, HumanoidBone::RightLowerArm);
    HoldGrip(animator, leftGrip.get(), AvatarIKGoal::LeftHand, AvatarIKHint::LeftElbow, HumanoidBone::LeftLowerArm);
}

void FighterIK::HoldGrip(Animator& animator, const engine::SceneObject* grip, AvatarIKGoal goal, AvatarIKHint hint,
                         HumanoidBone elbowBone) {
    // A missing or inactive grip sets no goal for that hand, and the other hand is handled on its
    // own.
    if (!grip || !grip->activeInHierarchy()) return;
    animator.setIKPosition(goal, grip->transform().position());
    animator.setIKPositionWeight(goal, 1.0f);
    // Elbows bend backwards, away from what the hands hold in front.
    if (const engine::Transform* elbow = animator.boneTransform(elbowBone)) {
        animator.setIKHintPosition(hint, elbow->position() - transform().forward() * hintDistance);
        animator.setIKHintPositionWeight(hint, 1.0f);
    }
}

void FighterIK::FindGrips(const Prop* prop) {
    // Looked up when the prop or its sub-props change, not per frame.
    gripOwner = const_cast<Prop*>(prop);
    gripOwnerSubProps = prop ? prop->SubPropList().size() : 0;
    rightGrip.reset();
    leftGrip.reset();
    if (!prop) return;
    for (const engine::Ref<engine::SceneObject>& sub : prop->SubPropList()) {
        engine::SceneObject* object = sub.get();
        if (!object) continue;
        // The first sub-prop in list order that has a grip wins. Each side is searched on its own,
        // so the two grips may sit on different sub-props.
        if (!rightGrip) rightGrip = FindIn(*object, kRightGripName);
        if (!leftGrip) leftGrip = FindIn(*object, kLeftGripName);
    }
}

}  // namespace GameFramework::EC
