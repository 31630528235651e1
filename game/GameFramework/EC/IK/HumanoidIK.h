#pragma once
// Drives a humanoid character's hands, feet, hips and gaze from target objects in the scene.
// The targets are the IKTarget children of one object (SetupIK): 0 look-at, 1 left hand,
// 2 right hand, 3 pelvis, 4 left foot, 5 right foot, 6 left elbow hint, 7 right elbow hint,
// 8 left knee hint, 9 right knee hint. Until StartHumanoidIK the animator's IK pass lets every
// limb go; afterwards each set, unsuppressed target pulls its limb fully. Sits on the object
// of the character's animator, whose IK pass calls onAnimatorIK.

#include <vector>

#include "engine/animation/IKPassReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
namespace anim {
class Animator;
}
}  // namespace engine

namespace GameFramework::EC {

class IKTarget;

class HumanoidIK : public engine::Component, public engine::anim::IKPassReceiver {
public:
    /// Children of the targets object, by index.
    static constexpr int kTargetCount = 10;
    static constexpr int kMainTargetCount = 6;

    // Designer fields.
    bool isIkActive = false;
    engine::Ref<IKTarget> lookAtTarget, leftHandTarget, rightHandTarget, pelvisTarget, leftFootTarget, rightFootTarget;
    float leftElbowHintWeight = 0.0f;  ///< 0..1
    engine::Ref<IKTarget> leftHandIKHintObj;
    float rightElbowHintWeight = 0.0f;
    engine::Ref<IKTarget> rightHandIKHintObj;
    float leftKneeHintWeight = 0.0f;
    engine::Ref<IKTarget> leftFootIKHintObj;
    float rightKneeHintWeight = 0.0f;
    engine::Ref<IKTarget> rightFootIKHintObj;
    /// Enables the suppression flags below.
    bool overrideIKEffects = false;
    bool supressLookAtIK = false, supressLeftHandIK = false, supressRightHandIK = false, supressBodyIK = false,
         supressLeftFootIK = false, supressRightFootIK = false;
    engine::EventHook<> onStartHumanoidIK;
    engine::Ref<engine::anim::Animator> animator;
    engine::Ref<engine::SceneObject> IKTargetsGO;

    bool IsIKActive() const { return isIkActive; }
    void SetIsIKActive(bool active) { isIkActive = active; }
    IKTarget* LookAtTarget() const { return lookAtTarget.get(); }
    IKTarget* LeftHandTarget() const { return leftHandTarget.get(); }
    IKTarget* RightHandTarget() const { return rightHandTarget.get(); }
    IKTarget* PelvisTarget() const { return pelvisTarget.get(); }
    IKTarget* LeftFootTarget() const { return leftFootTarget.get(); }
    IKTarget* RightFootTarget() const { return rightFootTarget.get(); }
    IKTarget* LeftHandHintTarget() const { return leftHandIKHintObj.get(); }
    IKTarget* RightHandHintTarget() const { return rightHandIKHintObj.get(); }
    IKTarget* LeftFootHintTarget() const { return leftFootIKHintObj.get(); }
    IKTarget* RightFootHintTarget() const { return rightFootIKHintObj.get(); }
    // Each flag counts only while overrideIKEffects is set.
    bool SupressLookAtIK() const { return overrideIKEffects && supressLookAtIK; }
    bool SupressLeftHandIK() const { return overrideIKEffects && supressLeftHandIK; }
    bool SupressRightHandIK() const { return overrideIKEffects && supressRightHandIK; }
    bool SupressBodyIK() const { return overrideIKEffects && supressBodyIK; }
    bool SupressLeftFootIK() const { return overrideIKEffects && supressLeftFootIK; }
    bool SupressRightFootIK() const { return overrideIKEffects && supressRightFootIK; }

    /// Takes the animator on this object and the targets from the children of `iKTargetsGO`,
    /// reports the missing main ones and initialises each main target with the animator.
    void SetupIK(engine::SceneObject* iKTargetsGO);
    /// Every main target starts following its bone; then onStartHumanoidIK, then the pass applies.
    void StartHumanoidIK();
    /// Shows or hides the visuals of all ten targets.
    void SetTargetVisualVisibility(bool visible);
    /// Reports each missing main target, in the order look-at, hands, pelvis, feet.
    void EvaluateReferences();
    void EvaluateTargetReferences(const std::vector<IKTarget*>& targets);

    void onAnimatorIK(engine::anim::Animator& pass, int layer) override;

private:
    void ApplyInactive(engine::anim::Animator& pass);
    void ApplyActive(engine::anim::Animator& pass);
    std::vector<IKTarget*> MainTargets() const;
};

}  // namespace GameFramework::EC
