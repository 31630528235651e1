#pragma once
// Keeps a rigid body at a fixed world offset from a target, turned as the target is turned,
// through kinematic moves every physics step (so it pushes what it meets instead of teleporting
// through it). The offset is the body's position minus the target's, taken at creation, or at
// the first step with a target when none was set then.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

class RigidbodyFollower : public engine::Component {
public:
    engine::Ref<engine::SceneObject> targetGO;

    void onCreate() override;
    void onPhysicsStep() override;

    /// Follows `target` from the next step, taking a new offset from there.
    void SetTarget(engine::SceneObject* target);
    /// Metres, world space; meaningful once HasOffset().
    const glm::vec3& Offset() const { return offset; }
    bool HasOffset() const { return offsetTaken; }

private:
    void TakeOffset();

    engine::Ref<engine::Rigidbody> rb;
    glm::vec3 offset{0.0f};
    bool offsetTaken = false;
};
