#pragma once
// Interpolates its object's position, rotation and scale from where they are to a target over a
// fixed time (scaled frame time), then tells designers and the caller. Hats use it to swing and
// place their parts.
//
// A move records its start when it is begun; every frame the factor grows by speed × dt
// (speed = 1 / totalTime). The frame in which it reaches 1 lands exactly on the targets; only
// then does the object deactivate (DeactivateOnCompletion) and onComplete run, followed by the
// caller's callback. So a completion handler sees the final pose and may chain a new move from
// it. Positions and rotations are world or local (globalTransformaltion); scale is always local.
// With useRB the position and rotation go through the rigid body's kinematic moves instead of
// the transform (local targets are turned into world ones through the parent first).

#include <functional>

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

class Transformer : public engine::Component {
public:
    // ---- Designer data ---------------------------------------------------------------------
    /// Fires once when a move completes (before the caller's callback).
    engine::EventHook<> onComplete;
    /// The object is deactivated when a move completes.
    bool deactivateOnCompletion = false;

    // ---- Operations ------------------------------------------------------------------------
    /// Stops any running move, then, when at least one part is chosen, starts a new one from
    /// the current pose. `rotationDegrees` are Euler angles; `totalTime` in seconds (<= 0
    /// lands on the targets in the next frame). `onCompleteCallback` runs after onComplete.
    void MoveToTransform(bool transformPosition, bool transformRotation, bool transformScale, const glm::vec3& position,
                         const glm::vec3& rotationDegrees, const glm::vec3& scale, float totalTime,
                         bool globalTransformaltion, std::function<void()> onCompleteCallback = {}, bool useRB = false);
    /// The same in world space, without callback and without the rigid body.
    void MoveToGlobalTransform(bool transformPosition, bool transformRotation, bool transformScale,
                               const glm::vec3& position, const glm::vec3& rotationDegrees, const glm::vec3& scale,
                               float totalTime);
    /// Leaves the object where it is; no completion.
    void StopTransformation() { isTransforming = false; }

    bool IsTransforming() const { return isTransforming; }
    bool DeactivateOnCompletion() const { return deactivateOnCompletion; }
    void SetDeactivateOnCompletion(bool value) { deactivateOnCompletion = value; }
    /// 0..1 through the running (or last) move.
    float LerpFactor() const { return lerpFactor; }

    void onFrame() override;

private:
    void Apply(float t);
    engine::Rigidbody* MoveBody();

    bool isTransforming = false;
    float lerpFactor = 0.0f;
    float speed = 1.0f;  // per second; infinite for a zero-time move
    glm::vec3 initialPosition{0.0f}, targetPosition{0.0f};
    glm::quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f}, targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 initialScale{1.0f}, targetScale{1.0f};
    bool globalTransformaltion = false;
    bool transformPosition = false, transformRotation = false, transformScale = false;
    std::function<void()> onCompleteUA;
    bool useRB = false;
    engine::Ref<engine::Rigidbody> rb;
};
