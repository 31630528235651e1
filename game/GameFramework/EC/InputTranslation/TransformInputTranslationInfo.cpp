/*
 * Turns input records into movement, rotation or scaling of a target object, following the
 * designer's axis bindings. Init picks the target, remembers its pose and sorts the bindings by
 * input axis, so it has to run before the event entry points can have an effect. StartEvent,
 * UpdateEvent and EndEvent check the record's kind and pass it to Tap, Swipe or Drag, which work
 * out a signed amount for each binding. Translate, Rotate and Scale then apply that amount, and
 * EaseBack leads the target back to the remembered pose when input stops.
 */
#include "GameFramework/EC/InputTranslation/TransformInputTranslationInfo.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "GameFramework/EC/Movement/DirectionalMovementMode.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/InputFramework/InputCamera.h"
#include "GameFramework/InputFramework/InputEventData.h"
#include "GameFramework/Utility/GameObjectExtensions.h"

namespace GameFramework::InputFramework {

namespace {

// These serve twice: as the fallback when there is no camera, and as the zero directions from
// which Rotate measures the target's current angle.
constexpr glm::vec3 kWorldRight{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};

// The unit axis, in the target's own frame, that Rotate turns about. A value outside the
// enumeration gives a zero vector.
glm::vec3 localAxis(Axis axis) {
    switch (axis) {
    case Axis::X: return kWorldRight;
    case Axis::Y: return kWorldUp;
    case Axis::Z: return kWorldForward;
    }
    return glm::vec3(0.0f);
}

/// The camera's right, up or forward; the world's when there is no camera.
glm::vec3 cameraAxis(Axis axis) {
    // Looked up on every call, so a camera-relative effect follows whichever camera is current and
    // how it is turned at that moment.
    engine::Transform* camera = InputCameraTransform(engine::World::current());
    switch (axis) {
    case Axis::X: return camera ? camera->right() : kWorldRight;
    case Axis::Y: return camera ? camera->up() : kWorldUp;
    case Axis::Z: return camera ? camera->forward() : kWorldForward;
    }
    return glm::vec3(0.0f);
}

// Without a world the time is zero, which makes EaseBack's step zero and leaves the target where
// it is.
float frameTime() {
    engine::World* world = engine::World::current();
    return world ? world->time().deltaTime : 0.0f;
}

}  // namespace

EC::Entity* TransformInputTranslationInfo::GetEntity() const { return entity.get(); }

// Null when the target is gone or has no movement component, so callers must check. The lookup is
// repeated on each call and nothing is cached.
EC::MovementComponent* TransformInputTranslationInfo::TargetMovement() const {
    engine::SceneObject* target = targetGameObject.get();
    return target ? target->getComponent<EC::MovementComponent>() : nullptr;
}

// A null entity is logged and leaves all state as it was. Calling it again is allowed: the pose at
// that moment becomes the new original and the binding lists are rebuilt.
void TransformInputTranslationInfo::Init(EC::Entity* e) {
    if (!e) {
        engine::log::error("Input Info initialized with null Entity! Aborting.");
        return;
    }
    entity = e;
    engine::SceneObject* target = &e->sceneObject();
    if (!childTargetGameObjectName.empty()) {
        if (engine::SceneObject* child =
                Utility::GameObjectExtensions::FindFirstChildWithName(target, childTargetGameObjectName, true)) {
            target = child;
        } else {
            engine::log::warning("Could not find child transform " + childTargetGameObjectName + " in " +
                                 e->sceneObject().name() + ". Using entity itself as target.");
        }
    }
    targetGameObject = target;

    // These checks only log, and setup carries on. Without a movement component drags do nothing,
    // because UpdateDrag and UpdateSwerve both look for one, while taps and swipes still change
    // the transform directly.
    if (auto* movement = target->getComponent<EC::MovementComponent>(); !movement) {
        engine::log::error(target->name() +
                           " does not contain Movement Component which is required for TransformInputTranslationMode!");
    } else if (!movement->GetMovementMode<EC::DirectionalMovementMode>(true)) {
        engine::log::error(target->name() +
                           " doesn't have a Directional Movement Mode as an active movement mode, which is required "
                           "for TransformInputTranslationMode!");
    }

    // The pose that EaseBack and ResetTargetTransform return to. The scale is the local one,
    // matching the setLocalScale calls that restore it.
    targetOriginalPosition = target->transform().position();
    targetOriginalRotation = target->transform().rotation();
    targetOriginalScale = target->transform().localScale();

    // Emptied first, so that a second Init does not enter each binding twice and double its
    // effect.
    inputAxisCorelationHorizontal.clear();
    inputAxisCorelationVertical.clear();
    inputAxisCorelationNone.clear();
    for (const AxisCorelationDict& binding : inputAxisCorelation) {
        switch (binding.inputAxis) {
        case InputAxis::Horizontal: inputAxisCorelationHorizontal.push_back(binding.axisInfo); break;
        case InputAxis::Vertical: inputAxisCorelationVertical.push_back(binding.axisInfo); break;
        case InputAxis::None: inputAxisCorelationNone.push_back(binding.axisInfo); break;
        }
    }
    // This only ever switches handling on. With activateOnInit false, canHandleInput keeps
    // whatever value it had.
    if (activateOnInit) canHandleInput = true;
}

// The gate for all handlers. It looks at the active flag of the entity's object, which is not the
// target's when a child was chosen in Init.
bool TransformInputTranslationInfo::ShouldHandleInput() const {
    EC::Entity* e = entity.get();
    return canHandleInput && e && e->sceneObject().activeSelf();
}

void TransformInputTranslationInfo::ResetTargetTransform() {
    engine::SceneObject* target = targetGameObject.get();
    // A reset is subject to the same gate as input, so it does nothing while handling is off or
    // the entity is inactive.
    if (!ShouldHandleInput() || !target) return;
    target->transform().setPositionAndRotation(targetOriginalPosition, targetOriginalRotation);
    target->transform().setLocalScale(targetOriginalScale);
}

// ---- Entry points -------------------------------------------------------------------------------

void TransformInputTranslationInfo::StartEvent(InputEventData* ied) {
    // Starts of all kinds go to Tap, which runs only the bindings to None; horizontal and vertical
    // bindings wait for updates.
    if (ied && ied->Is<InputStartData>()) Tap(ied);
}

void TransformInputTranslationInfo::UpdateEvent(InputEventData* ied) {
    if (!ied || !ied->Is<InputUpdateData>()) return;
    switch (ied->ModeType()) {
    case InputModeType::Tapping: Tap(ied); break;
    case InputModeType::Swiping: Swipe(ied); break;
    case InputModeType::Dragging: Drag(ied); break;
    case InputModeType::Other: break;
    }
}

// A finished swipe has a direction and goes to Swipe. The end of a drag is treated like the end of
// a tap and so reaches only the bindings to None.
void TransformInputTranslationInfo::EndEvent(InputEventData* ied) {
    if (!ied || !ied->Is<InputEndData>()) return;
    switch (ied->ModeType()) {
    case InputModeType::Swiping: Swipe(ied); break;
    case InputModeType::Tapping:
    case InputModeType::Dragging: Tap(ied); break;
    case InputModeType::Other: break;
    }
}

// ---- Handlers -----------------------------------------------------------------------------------

void TransformInputTranslationInfo::ApplyEffect(const AxisInfo& ai, float amount) {
    // Scale takes no camera flag because it changes the target's local scale, which has no
    // camera-relative form here.
    switch (ai.effect) {
    case EffectMode::Translation: Translate(ai.effectAxis, amount, ai.rangeLimit, ai.isEffectCameraAxisRelative); break;
    case EffectMode::Rotation: Rotate(ai.effectAxis, amount, ai.rangeLimit, ai.isEffectCameraAxisRelative); break;
    case EffectMode::Scale: Scale(ai.effectAxis, amount, ai.rangeLimit); break;
    }
}

// Covers a fraction of the remaining way on each call, so the motion slows as it nears the
// original pose. With returnSpeed 5 and a frame of 0.02 s the fraction is 0.1, and a target 10
// units away moves 1. The clamp prevents overshooting: a 0.5 s frame would give 2.5, which becomes
// 1 and lands exactly on the original.
void TransformInputTranslationInfo::EaseBack(EffectMode effect, float returnSpeed) {
    engine::SceneObject* target = targetGameObject.get();
    if (!target) return;
    engine::Transform& t = target->transform();
    // All three ease with the frame time: the records that drive the easing arrive once per
    // frame, so a physics-step factor would make the return speed depend on the frame rate.
    const float f = std::clamp(returnSpeed * frameTime(), 0.0f, 1.0f);
    switch (effect) {
    case EffectMode::Translation: t.setPosition(t.position() + (targetOriginalPosition - t.position()) * f); break;
    case EffectMode::Scale: t.setLocalScale(t.localScale() + (targetOriginalScale - t.localScale()) * f); break;
    case EffectMode::Rotation: {
        glm::quat to = targetOriginalRotation;
        const glm::quat from = t.rotation();
        if (glm::dot(from, to) < 0.0f) to = -to;  // the short way round
        // A weighted sum of two unit quaternions is generally shorter than 1, so it is normalized
        // to remain a rotation.
        t.setRotation(glm::normalize(from * (1.0f - f) + to * f));
        break;
    }
    }
}

void TransformInputTranslationInfo::TurnTowardLookAt(engine::SceneObject* lookAt, bool verticalLook) {
    if (!lookAt) return;
    if (EC::MovementComponent* movement = TargetMovement()) movement->TurnTowards(&lookAt->transform(), verticalLook, false);
}

void TransformInputTranslationInfo::Tap(InputEventData* ied) {
    if (!ied || !ShouldHandleInput()) return;
    // Swipe updates, swipe ends and drag updates are left out, since Swipe and Drag deal with
    // those.
    const bool handled = ied->Is<SwipingStartData>() || ied->Is<DraggingStartData>() || ied->Is<TappingStartData>() ||
                         ied->Is<TappingUpdateData>() || ied->Is<TappingEndData>() || ied->Is<DraggingEndData>();
    if (!handled) return;
    for (const AxisInfo& ai : inputAxisCorelationNone) {
        // With input, the full effectValue is applied once per record, without frame time. Without
        // input, each record makes one easing step, so the return progresses only while such
        // records keep arriving.
        if (ied->IsInputTakingPlace())
            ApplyEffect(ai, ai.effectValue);
        else if (!ai.stopMoveWhenNoInput && ai.returnToOriginalValue)
            EaseBack(ai.effect, ai.returnSpeed);
    }
}

void TransformInputTranslationInfo::Swipe(InputEventData* ied) {
    if (!ied) return;
    SwipeDirection d;
    // A running stroke is judged by the direction it seems to be taking, a finished one by its
    // final direction. Any other record is ignored.
    if (const auto* update = ied->As<SwipingUpdateData>())
        d = update->PotentialSwipeDirection();
    else if (const auto* end = ied->As<SwipingEndData>())
        d = end->GetSwipeDirection();
    else
        return;
    if (!ShouldHandleInput()) return;
    for (const AxisInfo& ai : inputAxisCorelationHorizontal)
        ApplyEffect(ai, d == SwipeDirection::Left ? -ai.effectValue : ai.effectValue);
    for (const AxisInfo& ai : inputAxisCorelationVertical)
        ApplyEffect(ai, d == SwipeDirection::Down ? -ai.effectValue : ai.effectValue);
}

void TransformInputTranslationInfo::Drag(InputEventData* ied) {
    const auto* drag = ied ? ied->As<DraggingUpdateData>() : nullptr;
    if (!drag || !ShouldHandleInput() || !targetGameObject) return;
    const bool input = drag->IsInputTakingPlace();
    // Shared by both lists below. With useDelta the effect follows the motion of this frame;
    // otherwise it follows the direction of the whole drag, for as long as the drag is held.
    auto handle = [&](const AxisInfo& ai, InputAxis axis) {
        if (ai.useDelta) {
            UpdateSwerve(input, ai, axis, drag->FrameDelta());
            return;
        }
        float value = axis == InputAxis::Horizontal ? drag->Direction().x : drag->Direction().y;
        if (ai.invertAxis) value = -value;
        // Without useMagnitude only the direction counts. For a direction of 0.6, inverted, and a
        // magnitude of 5, UpdateDrag gets -0.6 and 5 and applies -3; without the magnitude it
        // applies -0.6.
        const float strength = ai.useMagnitude ? drag->Magnitude() : 1.0f;
        UpdateDrag(input, ai.effect, ai.effectAxis, ai.lookAtTarget.get(), ai.lookAtTargetVerticalLook,
                   ai.stopMoveWhenNoInput, ai.rangeLimit, value, strength, ai.isEffectCameraAxisRelative);
    };
    for (const AxisInfo& ai : inputAxisCorelationHorizontal) handle(ai, InputAxis::Horizontal);
    for (const AxisInfo& ai : inputAxisCorelationVertical) handle(ai, InputAxis::Vertical);
}

void TransformInputTranslationInfo::UpdateDrag(bool isDragging, EffectMode dragMode, Axis dragAxis,
                                               engine::SceneObject* lookAtTarget, bool lookAtTargetVerticalLook,
                                               bool stopMoveWhenNoInput, const Utility::FloatRange& rangeLimit,
                                               float dragValue, float magnitude, bool isEffectCameraAxisRelative) {
    EC::MovementComponent* movement = TargetMovement();
    EC::DirectionalMovementMode* directional =
        movement ? movement->GetMovementMode<EC::DirectionalMovementMode>(false) : nullptr;
    // A directional mode is required even though the change is made on the transform, because its
    // can-move switch is set below.
    if (!directional) return;
    if (isDragging) {
        // Undoes the false that an earlier record without input may have set.
        directional->SetCanMove(true);
        const float amount = dragValue * magnitude;
        switch (dragMode) {
        case EffectMode::Scale:
            Scale(dragAxis, amount, rangeLimit);
            TurnTowardLookAt(lookAtTarget, lookAtTargetVerticalLook);
            break;
        // No look-at here, as turning toward a target would compete with the rotation just
        // applied.
        case EffectMode::Rotation: Rotate(dragAxis, amount, rangeLimit, isEffectCameraAxisRelative); break;
        case EffectMode::Translation:
            Translate(dragAxis, amount, rangeLimit, isEffectCameraAxisRelative);
            TurnTowardLookAt(lookAtTarget, lookAtTargetVerticalLook);
            break;
        }
    } else if (stopMoveWhenNoInput) {
        directional->SetCanMove(false);
    }
}

void TransformInputTranslationInfo::UpdateSwerve(bool isSwerving, const AxisInfo& ai, InputAxis inputAxis,
                                                 glm::vec2 frameDelta) {
    if (!targetGameObject || !TargetMovement() || !ShouldHandleInput()) return;
    if (isSwerving) {
        // FrameDelta points against the finger's motion, so invertAxis is what makes the target
        // follow the finger when dragModifier is positive. A delta of 8 with a modifier of 0.5
        // gives 4, or -4 when inverted.
        float amount = inputAxis == InputAxis::Horizontal ? frameDelta.x
                       : inputAxis == InputAxis::Vertical ? frameDelta.y
                                                          : 1.0f;
        amount *= ai.dragModifier;
        if (ai.invertAxis) amount = -amount;
        ApplyEffect(ai, amount);
        // Rotation bindings never turn toward the look-at target, with or without input, since
        // that would override their own turn.
        if (ai.effect == EffectMode::Rotation) return;
        if (ai.lookAtWhileInput) TurnTowardLookAt(ai.lookAtTarget.get(), ai.lookAtTargetVerticalLook);
        return;
    }
    // Reached only without input: the target first eases back and then, if asked to, faces the
    // look-at target from its new position.
    if (ai.returnToOriginalValue) EaseBack(ai.effect, ai.returnSpeed);
    if (ai.effect != EffectMode::Rotation && ai.lookAtWhileNoInput)
        TurnTowardLookAt(ai.lookAtTarget.get(), ai.lookAtTargetVerticalLook);
}

// ---- Transform changes --------------------------------------------------------------------------

void TransformInputTranslationInfo::Translate(Axis axis, float amount, const Utility::FloatRange& rangeLimit,
                                              bool isEffectCameraAxisRelative) {
    engine::SceneObject* target = targetGameObject.get();
    if (!target) return;
    engine::Transform& t = target->transform();
    const glm::vec3 position = t.position();
    glm::vec3 offset(0.0f);
    if (isEffectCameraAxisRelative) {
        // The range limits one coordinate, while a camera axis can change all three, so
        // camera-relative steps are not checked against it.
        offset = cameraAxis(axis) * amount;
    } else {
        const int i = static_cast<int>(axis);
        // The axis number doubles as the vector index, with X as 0. The range applies to the
        // resulting coordinate, not to the distance travelled, and a step that would leave it is
        // dropped whole: with a range of -3 to 3, a target at 2.8 asked to move 0.5 stays at 2.8.
        if (i >= 0 && i < 3 && rangeLimit.InRange(position[i] + amount)) offset[i] = amount;
    }
    t.setPosition(position + offset);
}

// The angle between two directions in degrees, from -180 to 180, negative when the turn runs
// against the given axis. From world forward to world right about world up the cross product
// points up, giving 90; to world left it gives -90.
float TransformInputTranslationInfo::SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    // A vector of zero length has no direction, and dividing by it would be undefined.
    if (lengths < 1e-15f) return 0.0f;
    // Rounding can push the quotient slightly past 1, where acos would return NaN.
    const float cosine = std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
    const float angle = glm::degrees(std::acos(cosine));
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

void TransformInputTranslationInfo::Rotate(Axis axis, float amount, const Utility::FloatRange& rangeLimit,
                                           bool isEffectCameraAxisRelative) {
    engine::SceneObject* target = targetGameObject.get();
    if (!target) return;
    engine::Transform& t = target->transform();
    const glm::quat rotation = t.rotation();
    if (isEffectCameraAxisRelative) {
        // A turn about a camera axis is a turn about that world direction, whatever the target's
        // own orientation, so it is applied in the world frame.
        const glm::vec3 about = cameraAxis(axis);
        // An axis of zero length cannot be normalized, so no turn is made.
        if (glm::dot(about, about) < 1e-12f) return;
        // Multiplying on the left turns about a world direction, whereas the local case at the end
        // multiplies on the right to turn about the target's own axis. This path returns before
        // the range check.
        t.setRotation(glm::angleAxis(glm::radians(amount), glm::normalize(about)) * rotation);
        return;
    }
    float current = 0.0f;
    switch (axis) {
    case Axis::X: current = SignedAngle(kWorldForward, t.forward(), kWorldRight); break;
    case Axis::Y: current = SignedAngle(kWorldForward, t.forward(), kWorldUp); break;
    case Axis::Z: current = SignedAngle(kWorldUp, t.up(), kWorldForward); break;
    }
    // The limit applies to the resulting angle in degrees: at 40 with a range of -45 to 45, a step
    // of 10 is refused and the target stays at 40. The sum is not wrapped, so 170 plus 20 is
    // tested as 190.
    if (!rangeLimit.InRange(current + amount)) return;
    t.setRotation(rotation * glm::angleAxis(glm::radians(amount), localAxis(axis)));
}

void TransformInputTranslationInfo::Scale(Axis axis, float amount, const Utility::FloatRange& rangeLimit) {
    engine::SceneObject* target = targetGameObject.get();
    if (!target) return;
    engine::Transform& t = target->transform();
    glm::vec3 scale = t.localScale();
    const int i = static_cast<int>(axis);
    // The amount is added to one component of the scale, not multiplied, so 1.5 with 0.25 becomes
    // 1.75. The range is checked against that result, and a refused step leaves the scale
    // untouched.
    if (i < 0 || i >= 3 || !rangeLimit.InRange(scale[i] + amount)) return;
    scale[i] += amount;
    t.setLocalScale(scale);
}

}  // namespace GameFramework::InputFramework
