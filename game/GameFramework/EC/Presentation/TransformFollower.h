#pragma once
// Keeps its object on a target every physics step: the target's world position, and with
// DoRotation the target's world rotation (or a fixed SpecificRotation instead). The target is
// held by checked reference; a destroyed target stops the following.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Ref.h"

/// An Euler rotation in degrees that may be absent.
struct OptionalEulerDegrees {
    bool isSet = false;
    glm::vec3 degrees{0.0f};
};
/// Reads null (absent) or [x, y, z] degrees.
bool readField(const engine::Json& j, OptionalEulerDegrees& value, engine::LoadContext& ctx);

class TransformFollower : public engine::Component {
public:
    engine::Ref<engine::SceneObject> targetTransform;  ///< the object followed
    bool doRotation = true;
    OptionalEulerDegrees specificRotation;

    engine::Transform* TargetTransform() const;
    void SetTargetTransform(engine::Transform* target);
    bool DoRotation() const { return doRotation; }
    void SetDoRotation(bool value) { doRotation = value; }
    /// Degrees; when set, replaces the target's rotation.
    void SetSpecificRotation(const glm::vec3& degrees) { specificRotation = {true, degrees}; }
    void ClearSpecificRotation() { specificRotation = {}; }

    void onPhysicsStep() override;
    /// Moves onto the target now (the physics step does the same).
    void Follow();
};
