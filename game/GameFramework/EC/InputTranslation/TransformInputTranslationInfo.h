#pragma once
// Turns input records directly into changes of one target's transform: each binding of
// inputAxisCorelation moves, turns or scales the target along one axis, by a fixed step per tap
// or swipe, by the stick direction of a drag (at most one unit per frame) or by a drag's frame
// delta (swerve). Owned by a TransformInputTranslationMode, which forwards every record.
//
// Inert until Activate() (or activateOnInit); it handles nothing while its entity's object is
// inactive. The original transform is recorded once, at Init, for ResetTargetTransform() and
// the easing back.

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "GameFramework/InputFramework/AxisInfo.h"

namespace GameFramework::EC {
class Entity;
class MovementComponent;
class DirectionalMovementMode;
}  // namespace GameFramework::EC

namespace GameFramework::InputFramework {

class InputEventData;

struct TransformInputTranslationInfo {
    // Designer fields.
    bool activateOnInit = false;
    /// A descendant of the entity's object to change instead of the object itself; empty: the
    /// entity's own object.
    std::string childTargetGameObjectName = "Default";
    std::vector<AxisCorelationDict> inputAxisCorelation;

    void Init(EC::Entity* entity);
    void Activate() { canHandleInput = true; }
    void Deactivate() { canHandleInput = false; }
    void Cleanup() {}
    /// True when activated, the entity exists and its object is itself active.
    bool ShouldHandleInput() const;
    /// Restores the recorded world position, world rotation and local scale (when handling input).
    void ResetTargetTransform();

    engine::SceneObject* Target() const { return targetGameObject.get(); }
    void SetTarget(engine::SceneObject* target) { targetGameObject = target; }
    EC::Entity* GetEntity() const;

    /// Entry points by lifecycle event; a record of another state is ignored.
    void StartEvent(InputEventData* ied);
    void UpdateEvent(InputEventData* ied);
    void EndEvent(InputEventData* ied);

    void Tap(InputEventData* ied);
    void Swipe(InputEventData* ied);
    void Drag(InputEventData* ied);
    void UpdateDrag(bool isDragging, EffectMode dragMode, Axis dragAxis, engine::SceneObject* lookAtTarget,
                    bool lookAtTargetVerticalLook, bool stopMoveWhenNoInput, const Utility::FloatRange& rangeLimit,
                    float dragValue, float magnitude, bool isEffectCameraAxisRelative);
    void UpdateSwerve(bool isSwerving, const AxisInfo& ai, InputAxis inputAxis, glm::vec2 frameDelta);
    /// Metres along the camera's or the world axis (world: only when the new coordinate stays in range).
    void Translate(Axis axis, float amount, const Utility::FloatRange& rangeLimit, bool isEffectCameraAxisRelative);
    /// Degrees about the camera's axis, or about the target's own axis when the signed angle from
    /// the world axis stays in range.
    void Rotate(Axis axis, float amount, const Utility::FloatRange& rangeLimit, bool isEffectCameraAxisRelative);
    /// Adds to one local scale component when the result stays in range.
    void Scale(Axis axis, float amount, const Utility::FloatRange& rangeLimit);

    const std::vector<AxisInfo>& HorizontalInfos() const { return inputAxisCorelationHorizontal; }
    const std::vector<AxisInfo>& VerticalInfos() const { return inputAxisCorelationVertical; }
    const std::vector<AxisInfo>& NoneInfos() const { return inputAxisCorelationNone; }
    const glm::vec3& TargetOriginalPosition() const { return targetOriginalPosition; }

    /// Signed angle from `from` to `to` about `axis`, degrees in -180..180 (0 counts as positive).
    static float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);

private:
    void ApplyEffect(const AxisInfo& ai, float amount);
    void EaseBack(EffectMode effect, float returnSpeed);
    void TurnTowardLookAt(engine::SceneObject* lookAtTarget, bool verticalLook);
    EC::MovementComponent* TargetMovement() const;

    engine::Ref<EC::Entity> entity;
    engine::Ref<engine::SceneObject> targetGameObject;
    std::vector<AxisInfo> inputAxisCorelationHorizontal;
    std::vector<AxisInfo> inputAxisCorelationVertical;
    std::vector<AxisInfo> inputAxisCorelationNone;
    glm::vec3 targetOriginalPosition{0.0f};
    glm::quat targetOriginalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 targetOriginalScale{1.0f};
    bool canHandleInput = false;
};

}  // namespace GameFramework::InputFramework
