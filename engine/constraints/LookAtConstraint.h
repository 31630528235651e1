#pragma once
// Turns its object so that its forward axis (+Z) points at the weighted mean of its sources'
// world positions, world up kept, blended with the object's own rotation by `weight`. Applied
// after every frame's components and routines.
//
// Data: { "type": "LookAtConstraint", "sources": [ { "sourceTransform": "/Focus", "weight": 1 } ], "weight": 1 }

#include <vector>

#include "engine/constraints/ConstraintSource.h"
#include "engine/core/Component.h"

namespace engine {

class LookAtConstraint : public Component {
public:
    std::vector<ConstraintSource> sources;
    float weight = 1.0f;  ///< 0 (no effect) .. 1 (looking straight at the sources)
    bool constraintActive = true;

    void SetSource(int index, const ConstraintSource& source) { setConstraintSource(sources, index, source); }
    /// Turns the object now (the after-frame pass does the same). A source at the object's own
    /// position leaves the rotation alone.
    void Apply();
    void onAfterFrame() override { Apply(); }
};

}  // namespace engine
