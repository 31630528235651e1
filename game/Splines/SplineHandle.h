#pragma once
// One control handle of a spline point: a child object of the point whose world position shapes
// the Bézier segments on either side of it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Splines {

class SplinePoint;

class SplineHandle : public engine::Component {
public:
    /// The point this handle belongs to; found among the ancestors at creation when unset.
    engine::Ref<SplinePoint> parentPoint;

    SplinePoint* ParentPoint() const;

    void onCreate() override;
};

}  // namespace Splines
