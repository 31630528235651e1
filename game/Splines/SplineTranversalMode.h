#pragma once
namespace Splines {

/// How a spline movement progresses: at constant speed along the curve (metres per second) or
/// through the curve parameter (points per second, so the speed varies with segment length).
enum class SplineTranversalMode { DistanceBased = 0, TimeBased = 1 };

}  // namespace Splines
