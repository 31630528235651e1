#pragma once
// One weighted source of a constraint: a scene object whose world position the constrained
// object follows or looks at. A constraint uses the weighted mean of the positions of its live
// sources; sources with weight 0, and destroyed ones, count for nothing.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

struct ConstraintSource {
    Ref<SceneObject> sourceTransform;
    float weight = 1.0f;  ///< >= 0; relative to the other sources
};

/// The weighted mean of the live sources' world positions; false (and `out` untouched) when no
/// source counts.
bool weightedSourcePosition(const std::vector<ConstraintSource>& sources, glm::vec3& out);

/// Puts `source` at `index`, growing the list with empty sources when it is shorter.
void setConstraintSource(std::vector<ConstraintSource>& sources, int index, const ConstraintSource& source);

}  // namespace engine
