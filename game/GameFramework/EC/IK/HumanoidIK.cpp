/*
 * Fills ten target slots from the children of one object, then copies the targets' world poses
 * into the animator on each IK pass. SetupIK has to run before StartHumanoidIK, because it gives
 * the main targets their bones and StartHumanoidIK only sets them moving. The six main targets are
 * checked, initialised and started together, while the four hints are only read for their position
 * and shown or hidden. The pass branches on isIkActive: off clears the weights, on writes goals
 * for the targets that are present.
 */
#include "GameFramework/EC/IK/HumanoidIK.h"

#include <array>
#include <string>

#include "GameFramework/EC/IK/IKTarget.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace GameFramework::EC {

using engine::anim::Animator;
using engine::anim::AvatarIKGoal;
using engine::anim::AvatarIKHint;

namespace {

// A missing child and a child without an IKTarget both give null, which leaves that slot empty
// instead of shifting the later ones.
IKTarget* TargetAt(const engine::Transform& parent, int index) {
    engine::Transform* child = parent.child(index);
    return child ? child->sceneObject().getComponent<IKTarget>() : nullptr;
}

// A missing or suppressed target writes nothing at all; the weights are not set to zero here.
void PullLimb(Animator& pass, AvatarIKGoal goal, const IKTarget* target, bool suppressed) {
    if (!target || suppressed) return;
    const engine::Transform& t = target->transform();
    pass.setIKPositionWeight(goal, 1.0f);
    pass.setIKRotationWeight(goal, 1.0f);
    pass.setIKPosition(goal, t.position());
    pass.setIKRotation(goal, t.rotation());
}

void PlaceHint(Animator& pass, AvatarIKHint hint, const IKTarget* hintObject, float weight) {
    if (!hintObject) return;
    pass.setIKHintPositionWeight(hint, weight);
    pass.setIKHintPosition(hint, hintObject->transform().position());
}

}  // namespace

void HumanoidIK::SetupIK(engine::SceneObject* iKTargetsGO) {
    animator = sceneObject().getComponent<Animator>();
    IKTargetsGO = iKTargetsGO;
    if (!iKTargetsGO) {
        engine::log::error("IKTargetsGO is not valid in HumanoidIK in " + sceneObject().name() + "!");
        return;  // there are no children to index
    }
    const engine::Transform& parent = iKTargetsGO->transform();
    // The order of this list is the child order, so child 3 fills the pelvis slot. It must hold
    // exactly kTargetCount entries: with fewer, the rest would be null pointers that the loop
    // below dereferences.
    const std::array<engine::Ref<IKTarget>*, kTargetCount> slots{
        &lookAtTarget,      &leftHandTarget,     &rightHandTarget,   &pelvisTarget,      &leftFootTarget,
        &rightFootTarget,   &leftHandIKHintObj,  &rightHandIKHintObj, &leftFootIKHintObj, &rightFootIKHintObj};
    // Each slot is overwritten, even with null, so references set beforehand do not survive a call
    // with a valid targets object.
    for (int i = 0; i < kTargetCount; ++i) *slots[static_cast<size_t>(i)] = TargetAt(parent, i);
    // Gaps are reported before the loop below skips them, so one missing target does not stop the
    // others from being initialised.
    EvaluateReferences();
    for (IKTarget* target : MainTargets())
        if (target) target->InitIKTarget(animator.get());
}

// Same order as children 0 to 5, so the number in an error message is also the child index:
// "IKTarget 3" is the pelvis. Missing targets stay in the list as null, and callers must check.
std::vector<IKTarget*> HumanoidIK::MainTargets() const {
    return {lookAtTarget.get(),  leftHandTarget.get(), rightHandTarget.get(),
            pelvisTarget.get(), leftFootTarget.get(), rightFootTarget.get()};
}

void HumanoidIK::EvaluateReferences() { EvaluateTargetReferences(MainTargets()); }

void HumanoidIK::EvaluateTargetReferences(const std::vector<IKTarget*>& targets) {
    for (size_t i = 0; i < targets.size(); ++i)
        if (!targets[i]) engine::log::error("IKTarget " + std::to_string(i) + " was invalid in HumanoidIK!");
}

void HumanoidIK::StartHumanoidIK() {
    for (IKTarget* target : MainTargets())
        if (target) target->StartIK();
    // Listeners run after the targets have started and before the flag is set, so a listener that
    // switches the flag off is overruled by the next line.
    onStartHumanoidIK.invoke();
    isIkActive = true;
}

void HumanoidIK::SetTargetVisualVisibility(bool visible) {
    for (IKTarget* target : MainTargets())
        if (target) target->SetVisualActive(visible);
    for (IKTarget* hint : {LeftHandHintTarget(), RightHandHintTarget(), LeftFootHintTarget(), RightFootHintTarget()})
        if (hint) hint->SetVisualActive(visible);
}

void HumanoidIK::onAnimatorIK(Animator& pass, int /*layer*/) {
    // The animator reference serves only as a sign that setup has happened; the goals are written
    // to the animator passed in.
    if (!animator) return;
    if (isIkActive)
        ApplyActive(pass);
    else
        ApplyInactive(pass);
}

void HumanoidIK::ApplyInactive(Animator& pass) {
    for (AvatarIKGoal goal : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot,
                              AvatarIKGoal::LeftFoot}) {
        pass.setIKPositionWeight(goal, 0.0f);
        pass.setIKRotationWeight(goal, 0.0f);
    }
    pass.setLookAtWeight(0.0f);
    // Every hint, not only the right elbow's: a hint left at its weight would still bend a
    // limb whose goal some other pass sets.
    for (AvatarIKHint hint : {AvatarIKHint::LeftElbow, AvatarIKHint::RightElbow, AvatarIKHint::LeftKnee,
                              AvatarIKHint::RightKnee})
        pass.setIKHintPositionWeight(hint, 0.0f);
}

void HumanoidIK::ApplyActive(Animator& pass) {
    // The gaze takes a position but no rotation, and the pelvis below moves the body directly with
    // no weight, so neither goes through PullLimb.
    if (const IKTarget* look = LookAtTarget(); look && !SupressLookAtIK()) {
        pass.setLookAtWeight(1.0f);
        pass.setLookAtPosition(look->transform().position());
    }
    PullLimb(pass, AvatarIKGoal::LeftHand, LeftHandTarget(), SupressLeftHandIK());
    PullLimb(pass, AvatarIKGoal::RightHand, RightHandTarget(), SupressRightHandIK());
    if (const IKTarget* pelvis = PelvisTarget(); pelvis && !SupressBodyIK()) {
        pass.setBodyPosition(pelvis->transform().position());
        pass.setBodyRotation(pelvis->transform().rotation());
    }
    PullLimb(pass, AvatarIKGoal::LeftFoot, LeftFootTarget(), SupressLeftFootIK());
    PullLimb(pass, AvatarIKGoal::RightFoot, RightFootTarget(), SupressRightFootIK());
    // Hints come with designer weights that default to 0, so a hint object alone bends nothing.
    // The suppression flags are not consulted here: suppressing a hand leaves its elbow hint set.
    PlaceHint(pass, AvatarIKHint::LeftElbow, LeftHandHintTarget(), leftElbowHintWeight);
    PlaceHint(pass, AvatarIKHint::RightElbow, RightHandHintTarget(), rightElbowHintWeight);
    PlaceHint(pass, AvatarIKHint::LeftKnee, LeftFootHintTarget(), leftKneeHintWeight);
    PlaceHint(pass, AvatarIKHint::RightKnee, RightFootHintTarget(), rightKneeHintWeight);
}

}  // namespace GameFramework::EC
