#pragma once
#include <optional>

#include <glm/glm.hpp>

namespace Splines {

/// One measuring point of a SplineSampler.
struct SplineSample {
    std::optional<glm::vec3> location;  ///< world position, metres
    /// Arc length from the start of the spline up to this sample, metres (cumulative, despite
    /// the name).
    float distanceFromPrevious = 0.0f;
    /// Curve parameter of the sample, in segment units (0 .. Spline::SegmentCount()).
    float time = 0.0f;
};

}  // namespace Splines
