#pragma once
// Keeps its object at the weighted mean of its sources' world positions plus an offset, blended
// with the object's own position by `weight`. Applied after every frame's components and
// routines, so whatever moved the sources this frame is already seen.
//
// Data: { "type": "PositionConstraint", "sources": [ { "sourceTransform": "/CameraRig", "weight": 1 } ],
//         "weight": 1, "translationOffset": [0, 0, 0] }

#include <vector>

#include <glm/vec3.hpp>

#include "engine/constraints/ConstraintSource.h"
#include "engine/core/Component.h"

namespace engine {

class PositionConstraint : public Component {
public:
    std::vector<ConstraintSource> sources;
    float weight = 1.0f;                  ///< 0 (no effect) .. 1 (at the sources)
    glm::vec3 translationOffset{0.0f};    ///< metres, world axes
    bool constraintActive = true;

    void SetSource(int index, const ConstraintSource& source) { setConstraintSource(sources, index, source); }
    /// Moves the object now (the after-frame pass does the same).
    void Apply();
    void onAfterFrame() override { Apply(); }
};

}  // namespace engine
