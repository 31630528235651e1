/*
 * Copies a target's pose onto this object once per physics step, looking the target up through its
 * reference each time so that a vanished target simply leaves the object where it is.
 */
#include "GameFramework/EC/Presentation/TransformFollower.h"

#include <nlohmann/json.hpp>

#include "engine/core/FieldReaders.h"
#include "engine/core/SceneObject.h"

bool readField(const engine::Json& j, OptionalEulerDegrees& value, engine::LoadContext& ctx) {
    if (j.is_null()) {
        value = {};
        return true;
    }
    // Read into a local first, so a failed read leaves the value unchanged. [0, 0, 0] gives a set
    // rotation of zero, unlike null.
    glm::vec3 degrees{0.0f};
    if (!engine::readField(j, degrees, ctx)) return false;
    value = {true, degrees};
    return true;
}

engine::Transform* TransformFollower::TargetTransform() const {
    engine::SceneObject* target = targetTransform.get();
    return target ? &target->transform() : nullptr;
}

void TransformFollower::SetTargetTransform(engine::Transform* target) {
    // The reference is to the owning object; its transform is fetched again on use.
    targetTransform = target ? &target->sceneObject() : nullptr;
}

void TransformFollower::onPhysicsStep() { Follow(); }

void TransformFollower::Follow() {
    engine::Transform* target = TargetTransform();
    if (!target) return;
    engine::Transform& self = transform();
    self.setPosition(target->position());
    if (!doRotation) return;
    if (specificRotation.isSet)
        self.setEulerAngles(specificRotation.degrees);
    else
        self.setRotation(target->rotation());
}
