/*
 * Turns an object towards its sources' weighted mean.
 */
#include "engine/constraints/LookAtConstraint.h"

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace engine {

void LookAtConstraint::Apply() {
    glm::vec3 target;
    if (!constraintActive || weight <= 0.0f || !weightedSourcePosition(sources, target)) return;
    Transform& t = transform();
    const glm::quat before = t.rotation();
    t.lookAt(target);
    // lookAt() has already made the full turn, so the blend starts from the saved rotation: weight
    // 0.25 keeps a quarter of it.
    if (weight < 1.0f) t.setRotation(glm::slerp(before, t.rotation(), weight));
}

}  // namespace engine
