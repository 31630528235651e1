/*
 * Carries an object from its present pose to a target pose, frame by frame. MoveToTransform stores
 * the start, the targets and the speed; onFrame advances lerpFactor and hands it to Apply, which
 * blends start and target and writes the result to the transform or the rigid body. Because Apply
 * blends from the stored start and not from the current pose, outside changes to a moving part are
 * overwritten in the next frame. isTransforming gates the work and is cleared before the final
 * Apply and the completion handlers.
 */
#include "Widgets/Transformer.h"

#include <cmath>
#include <limits>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "GameFramework/EC/Core/ObjectText.h"

void Transformer::MoveToTransform(bool position, bool rotation, bool scale, const glm::vec3& targetPos,
                                  const glm::vec3& rotationDegrees, const glm::vec3& targetScl, float totalTime,
                                  bool global, std::function<void()> onCompleteCallback, bool withBody) {
    // The callback of an interrupted move is never run: onFrame returns early until the next move
    // begins, and that move overwrites it.
    StopTransformation();
    if (!position && !rotation && !scale) return;
    transformPosition = position;
    transformRotation = rotation;
    transformScale = scale;
    globalTransformaltion = global;
    engine::Transform& t = transform();
    // Start values are read in the same space as the targets are given, since Apply blends the two
    // directly.
    initialPosition = global ? t.position() : t.localPosition();
    initialRotation = global ? t.rotation() : t.localRotation();
    initialScale = t.localScale();
    targetPosition = targetPos;
    targetRotation = glm::quat(glm::radians(rotationDegrees));
    targetScale = targetScl;
    onCompleteUA = std::move(onCompleteCallback);
    // With a totalTime of 2 the speed is 0.5, so a frame of 0.1 s adds 0.05 and the move takes
    // about 20 frames.
    lerpFactor = 0.0f;
    // A zero or negative time would divide to infinity and, times a paused frame's 0, to NaN.
    speed = totalTime > 0.0f ? 1.0f / totalTime : std::numeric_limits<float>::infinity();
    useRB = withBody;
    // Drops the body of an earlier move. If the lookup below finds none, MoveBody returns null and
    // Apply uses the transform.
    rb = nullptr;
    if (useRB) {
        rb = getComponent<engine::Rigidbody>();
        if (!rb)
            engine::log::warning("Transformer on " + GameFramework::EC::ObjectText(sceneObject()) +
                                 " was asked to move its Rigidbody but has none; moving the transform.");
    }
    isTransforming = true;
}

void Transformer::MoveToGlobalTransform(bool position, bool rotation, bool scale, const glm::vec3& targetPos,
                                        const glm::vec3& rotationDegrees, const glm::vec3& targetScl, float totalTime) {
    MoveToTransform(position, rotation, scale, targetPos, rotationDegrees, targetScl, totalTime, true, {}, false);
}

void Transformer::onFrame() {
    if (!isTransforming) return;
    // Skipping the multiplication lets a zero-time move finish even in a frame whose deltaTime is
    // 0.
    if (std::isinf(speed))
        lerpFactor = 1.0f;
    else
        lerpFactor += speed * world().time().deltaTime;
    if (lerpFactor < 1.0f) {
        Apply(lerpFactor);
        return;
    }
    // The last step usually overshoots, for example 0.98 + 0.05 = 1.03.
    lerpFactor = 1.0f;
    // Cleared before the handlers run; clearing it after them would cancel a move they had just
    // started.
    isTransforming = false;
    Apply(1.0f);
    // The callback is moved out first: a handler may start the next move, which stores its own.
    std::function<void()> callback = std::move(onCompleteUA);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    onCompleteUA = nullptr;
    if (deactivateOnCompletion) sceneObject().setActive(false);
    engine::Ref<Transformer> self(this);
    onComplete.invoke();
    // An onComplete handler may destroy this component, in which case the caller's callback is
    // dropped.
    if (self && callback) callback();
}

engine::Rigidbody* Transformer::MoveBody() { return useRB ? rb.get() : nullptr; }

void Transformer::Apply(float t) {
    engine::Transform& tr = transform();
    engine::Rigidbody* body = MoveBody();
    // Rigid-body moves are in world space; local values go through the parent first.
    const engine::Transform* parent = globalTransformaltion ? nullptr : tr.parent();
    if (transformPosition) {
        const glm::vec3 p = glm::mix(initialPosition, targetPosition, t);
        if (body)
            body->movePosition(parent ? parent->transformPoint(p) : p);
        else if (globalTransformaltion)
            tr.setPosition(p);
        else
            tr.setLocalPosition(p);
    }
    if (transformRotation) {
        // Normalised linear interpolation along the shorter arc.
        glm::quat to = targetRotation;
        // q and -q are the same rotation, so the sign flip changes the path but not the final
        // pose.
        if (glm::dot(initialRotation, to) < 0.0f) to = -to;
        const glm::quat q = glm::normalize(glm::quat(initialRotation.w + (to.w - initialRotation.w) * t,
                                                     initialRotation.x + (to.x - initialRotation.x) * t,
                                                     initialRotation.y + (to.y - initialRotation.y) * t,
                                                     initialRotation.z + (to.z - initialRotation.z) * t));
        if (body)
            body->moveRotation(parent ? parent->rotation() * q : q);
        else if (globalTransformaltion)
            tr.setRotation(q);
        else
            tr.setLocalRotation(q);
    }
    // Scale goes to the transform even when a rigid body carries the position and rotation.
    if (transformScale) tr.setLocalScale(glm::mix(initialScale, targetScale, t));
}
