/*
 * Ties a scene object to one humanoid bone by handing that bone to the follow mode of the object's
 * movement component. InitIKTarget must run first, since it finds the component that StartIK later
 * sets moving. Separately, each frame places the look-at object at the main camera.
 */
#include "GameFramework/EC/IK/IKTarget.h"

#include <string>

#include "GameFramework/EC/Movement/FollowMovementMode.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraComponent.h"

namespace GameFramework::EC {

void IKTarget::InitIKTarget(engine::anim::Animator* animatorReference) {
    const std::string& name = sceneObject().name();
    // These three checks only report. A missing look-at transform or sphere does not keep the
    // target from following its bone.
    if (!lookAtTargetTransform) engine::log::error("LookAtTargetTransform not set in IKTarget " + name + "!");
    if (!iKTargetSphere) engine::log::error("IKTargetSphere not set in IKTarget " + name + "!");
    if (!animatorReference) engine::log::error("AnimatorReference received is invalid in IKTarget " + name + "!");

    mc = sceneObject().getComponent<MovementComponent>();
    if (!mc) {
        engine::log::error("MovementComponent not found in IKTarget! " + name + "!");
        return;
    }
    // Only the active mode is examined, so the follow mode must already be active when this runs.
    auto* follow = dynamic_cast<FollowMovementMode*>(mc->GetActiveMovementMode());
    if (!follow) {
        engine::log::error("FollowMovementMode not found in IKTarget! " + name + "!");
        return;
    }
    // Without an animator there is no bone to follow: the mode keeps the target it has.
    if (!animatorReference) return;
    engine::Transform* bone = animatorReference->boneTransform(targetBoneType);
    if (!bone) {
        engine::log::error("IKTarget " + name + ": the animator on \"" + animatorReference->sceneObject().path() +
                           "\" maps no humanoid bone " + std::string(engine::anim::humanoidBoneName(targetBoneType)) +
                           "; the target follows nothing");
    }
    // An unmapped bone clears the mode's target, unlike a missing animator, which returned above
    // and left it alone.
    follow->SetTarget(bone ? &bone->sceneObject() : nullptr);
}

MovementComponent* IKTarget::Mc() const { return mc.get(); }

void IKTarget::StartIK() {
    // Does nothing until InitIKTarget has found a movement component.
    if (MovementComponent* m = mc.get()) m->StartMove(false);
}

void IKTarget::SetVisualActive(bool active) {
    engine::SceneObject* visual = targetVisual.get();
    if (visual && visual->activeSelf() != active) visual->setActive(active);
}

void IKTarget::onFrame() {
    engine::SceneObject* lookAt = lookAtTargetTransform.get();
    if (!lookAt) return;
    // Only the position is copied, so the object keeps its own rotation; with no main camera it
    // stays where it is.
    if (engine::render::CameraComponent* camera = engine::render::CameraComponent::main())
        lookAt->transform().setPosition(camera->transform().position());
}

}  // namespace GameFramework::EC
