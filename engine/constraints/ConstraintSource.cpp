/*
 * Averages source positions by weight for the constraints and edits their source lists.
 */
#include "engine/constraints/ConstraintSource.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

bool weightedSourcePosition(const std::vector<ConstraintSource>& sources, glm::vec3& out) {
    glm::vec3 sum{0.0f};
    float total = 0.0f;
    for (const ConstraintSource& source : sources) {
        const SceneObject* object = source.sourceTransform.get();
        if (!object || source.weight <= 0.0f) continue;
        // Sources at x 0 and 4 with weights 1 and 3 sum to 12, and 12 / 4 gives 3.
        sum += object->transform().position() * source.weight;
        total += source.weight;
    }
    if (total <= 0.0f) return false;
    out = sum / total;
    return true;
}

void setConstraintSource(std::vector<ConstraintSource>& sources, int index, const ConstraintSource& source) {
    if (index < 0) return;
    // Index 2 on an empty list makes three entries; the fillers weigh 0, so the mean skips them.
    if (sources.size() <= static_cast<size_t>(index)) sources.resize(static_cast<size_t>(index) + 1, ConstraintSource{{}, 0.0f});
    sources[static_cast<size_t>(index)] = source;
}

}  // namespace engine
