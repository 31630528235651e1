/*
 * Shifts one local coordinate back and forth around the value OnInit captured and adds a spin
 * step, both read from and written to the transform, so the other two coordinates keep whatever
 * they hold.
 */
#include "GameFramework/EC/Movement/BobbingMovementMode.h"

#include "engine/core/Transform.h"

namespace GameFramework::EC {

namespace {
int IndexOf(Axis axis) { return static_cast<int>(axis) & 3; }
glm::vec3 UnitOf(Axis axis) {
    glm::vec3 unit(0.0f);
    const int i = IndexOf(axis);
    // Index 3 names no component, so it yields a zero vector, which OnUpdate takes as no spin.
    if (i < 3) unit[i] = 1.0f;
    return unit;
}
}  // namespace

void BobbingMovementMode::OnInit() {
    if (engine::Transform* t = GetTransform()) initPos = t->localPosition();
}

void BobbingMovementMode::OnUpdate(float dt) {
    engine::Transform* t = GetTransform();
    const int i = IndexOf(bobEffectAxis);
    if (!t || i > 2) return;
    glm::vec3 local = t->localPosition();
    const float lower = initPos[i] - bobAmount;
    const float upper = initPos[i] + bobAmount;
    // Starting at 1.0 with the defaults, 1.195 plus 0.6 × 0.02 gives 1.207; the next tick sets 1.2
    // and flips.
    if (local[i] >= lower && local[i] <= upper) {
        local[i] += (bobDirection ? 1.0f : -1.0f) * bobSpeed * dt;
    } else {
        local[i] = local[i] > upper ? upper : lower;
        bobDirection = !bobDirection;
    }
    t->setLocalPosition(local);
    const glm::vec3 spinAxis = UnitOf(rotationEffectAxis);
    if (spinAxis != glm::vec3(0.0f))
        t->setLocalRotation(t->localRotation() *
                            glm::angleAxis(glm::radians(rotationSpeed * rotationSpeedModifier * dt), spinAxis));
}

}  // namespace GameFramework::EC
