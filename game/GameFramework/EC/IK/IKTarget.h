#pragma once
// One target object of a HumanoidIK: at the start it follows a bone of the character through
// its own movement component (whose active mode must be a FollowMovementMode), so the limb
// stays where the animation puts it until the target is moved (dragged by its sphere). Its
// look-at transform rides on the main camera, so a look-at target makes the character look
// at the player.

#include "engine/animation/HumanoidBone.h"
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

class MovementComponent;

class IKTarget : public engine::Component {
public:
    // Designer fields.
    engine::Ref<engine::SceneObject> lookAtTargetTransform;  ///< moved onto the main camera every frame
    engine::Ref<engine::SceneObject> iKTargetSphere;         ///< the grabbable sphere
    engine::Ref<engine::SceneObject> targetVisual;           ///< shown or hidden by SetVisualActive
    engine::anim::HumanoidBone targetBoneType = engine::anim::HumanoidBone::Hips;  ///< the bone followed
    engine::EventHook<> onPointerDown;
    engine::EventHook<> onPointerUp;

    /// Reports missing references, then makes the follow mode of this object's movement
    /// component follow the animator's bone for targetBoneType.
    void InitIKTarget(engine::anim::Animator* animatorReference);
    /// Starts following the bone (the movement component's StartMove(false)).
    void StartIK();
    /// Changes targetVisual's activity only when it differs.
    void SetVisualActive(bool active);
    void OnPointerDown() { onPointerDown.invoke(); }
    void OnPointerUp() { onPointerUp.invoke(); }

    /// The movement component found by InitIKTarget; null before or when there is none.
    MovementComponent* Mc() const;

    void onFrame() override;

private:
    engine::Ref<MovementComponent> mc;
};

}  // namespace GameFramework::EC
