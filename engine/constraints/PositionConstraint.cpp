/*
 * Moves an object towards its sources' weighted mean.
 */
#include "engine/constraints/PositionConstraint.h"

#include <glm/common.hpp>

#include "engine/core/Transform.h"

namespace engine {

void PositionConstraint::Apply() {
    glm::vec3 target;
    if (!constraintActive || weight <= 0.0f || !weightedSourcePosition(sources, target)) return;
    Transform& t = transform();
    // From x 0, with target 8, offset 2 and weight 0.5, it lands at 5.
    t.setPosition(glm::mix(t.position(), target + translationOffset, glm::clamp(weight, 0.0f, 1.0f)));
}

}  // namespace engine
