/*
 * Describes the three IK components to the type registry, giving each a type name and pairing
 * strings with member pointers for its fields and methods. The strings are separate from the C++
 * names: renaming a member in code leaves the registered name as it was, and the compiler checks
 * only the pointer. A new member becomes reachable by name only once it is added here.
 */
#include "GameFramework/EC/IK/IKTypes.h"

#include "GameFramework/EC/IK/FighterIK.h"
#include "GameFramework/EC/IK/HumanoidIK.h"
#include "GameFramework/EC/IK/IKTarget.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "engine/animation/Animator.h"
#include "engine/core/TypeRegistry.h"

namespace GameFramework::EC {

void RegisterIKTypes(engine::TypeRegistry& r) {
    // isIkActive is a plain field, so setting it to true lets the pass pull limbs as soon as the
    // animator reference is set, but does not start the targets or fire onStartHumanoidIK; the
    // StartHumanoidIK method does all three.
    r.component<HumanoidIK>("HumanoidIK")
        .fullName("GameFramework.EC.HumanoidIK")
        .field("isIkActive", &HumanoidIK::isIkActive)
        .field("lookAtTarget", &HumanoidIK::lookAtTarget)
        .field("leftHandTarget", &HumanoidIK::leftHandTarget)
        .field("rightHandTarget", &HumanoidIK::rightHandTarget)
        .field("pelvisTarget", &HumanoidIK::pelvisTarget)
        .field("leftFootTarget", &HumanoidIK::leftFootTarget)
        .field("rightFootTarget", &HumanoidIK::rightFootTarget)
        .field("leftElbowHintWeight", &HumanoidIK::leftElbowHintWeight)
        .field("leftHandIKHintObj", &HumanoidIK::leftHandIKHintObj)
        .field("rightElbowHintWeight", &HumanoidIK::rightElbowHintWeight)
        .field("rightHandIKHintObj", &HumanoidIK::rightHandIKHintObj)
        .field("leftKneeHintWeight", &HumanoidIK::leftKneeHintWeight)
        .field("leftFootIKHintObj", &HumanoidIK::leftFootIKHintObj)
        .field("rightKneeHintWeight", &HumanoidIK::rightKneeHintWeight)
        .field("rightFootIKHintObj", &HumanoidIK::rightFootIKHintObj)
        .field("overrideIKEffects", &HumanoidIK::overrideIKEffects)
        .field("supressLookAtIK", &HumanoidIK::supressLookAtIK)
        .field("supressLeftHandIK", &HumanoidIK::supressLeftHandIK)
        .field("supressRightHandIK", &HumanoidIK::supressRightHandIK)
        .field("supressBodyIK", &HumanoidIK::supressBodyIK)
        .field("supressLeftFootIK", &HumanoidIK::supressLeftFootIK)
        .field("supressRightFootIK", &HumanoidIK::supressRightFootIK)
        .field("onStartHumanoidIK", &HumanoidIK::onStartHumanoidIK)
        .field("animator", &HumanoidIK::animator)
        .field("IKTargetsGO", &HumanoidIK::IKTargetsGO)
        .method("SetupIK", &HumanoidIK::SetupIK)
        .method("StartHumanoidIK", &HumanoidIK::StartHumanoidIK)
        .method("SetTargetVisualVisibility", &HumanoidIK::SetTargetVisualVisibility)
        .method("EvaluateReferences", &HumanoidIK::EvaluateReferences)
        .method("SetIsIKActive", &HumanoidIK::SetIsIKActive);

    // The hooks and the methods that fire them differ only in the case of their first letter:
    // onPointerDown is the event, OnPointerDown invokes it. InitIKTarget is not registered, as
    // HumanoidIK::SetupIK calls it with the animator.
    r.component<IKTarget>("IKTarget")
        .fullName("GameFramework.EC.IKTarget")
        .field("lookAtTargetTransform", &IKTarget::lookAtTargetTransform)
        .field("iKTargetSphere", &IKTarget::iKTargetSphere)
        .field("targetVisual", &IKTarget::targetVisual)
        .field("targetBoneType", &IKTarget::targetBoneType)
        .field("onPointerDown", &IKTarget::onPointerDown)
        .field("onPointerUp", &IKTarget::onPointerUp)
        .method("StartIK", &IKTarget::StartIK)
        .method("SetVisualActive", &IKTarget::SetVisualActive)
        .method("OnPointerDown", &IKTarget::OnPointerDown)
        .method("OnPointerUp", &IKTarget::OnPointerUp);

    // No methods are registered because this component needs no setup call: it finds its
    // PropComponent on creation and looks up the grips during the IK pass.
    r.component<FighterIK>("FighterIK")
        .field("groundFeet", &FighterIK::groundFeet)
        .field("holdPropGrip", &FighterIK::holdPropGrip)
        .field("footRayHeight", &FighterIK::footRayHeight)
        .field("maxStepHeight", &FighterIK::maxStepHeight)
        .field("hintDistance", &FighterIK::hintDistance)
        .field("propMount", &FighterIK::propMount)
        .field("propMountBone", &FighterIK::propMountBone);
}

}  // namespace GameFramework::EC
