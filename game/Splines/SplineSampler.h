#pragma once
// Measures a spline once, in sampleSize equal parameter steps, so that positions can be looked
// up by travelled distance (arc length) and distances by parameter. Samples run from the start
// point (distance 0, time 0) to the end point (distance Length(), time SegmentCount()), both
// included; on a looped spline the end point is the start point again, after the closing segment.
//
// Lookups interpolate linearly between neighbouring samples (a chord between two samples 1/30
// of a segment apart) and never allocate. The samples are stale once points move: the spline
// measures again when its points or loop flag change (Spline::Refresh).

#include <optional>
#include <vector>

#include "Splines/SplineSample.h"

namespace Splines {

class Spline;

class SplineSampler {
public:
    using Sample = SplineSample;

    /// Relative slack on distance lookups just past the measured length (rounding of the sum).
    static constexpr float kLengthTolerance = 1e-5f;

    /// `targetSpline` owns the sampler and outlives it. `sampleSize`: number of measuring steps.
    SplineSampler(const Spline& targetSpline, int sampleSize);

    /// Measures the spline again (allocates only when the sample count grows).
    void Evaluate();
    /// Forgets the measurement (Length() 0, every lookup fails).
    void Clear() {
        splineSamples.clear();
        length = 0.0f;
    }
    void SetSampleSize(int steps) { sampleSize = steps; }
    int SampleSize() const { return sampleSize; }

    /// The position at arc length `d` (metres, 0..Length()); none with an error for a distance
    /// outside that range or before a measurement.
    std::optional<Sample> GetSampleAtDistance(float d) const;
    /// The sample at curve parameter `time` (segment units); none with an error past the end.
    std::optional<Sample> GetSample(float time) const;
    /// Arc length up to curve parameter `time` (segment units, clamped to the measured range);
    /// 0 before a measurement.
    float GetDistanceAtTime(float time) const;

    /// Component-wise interpolation of two samples, `t` clamped to [0, 1].
    static Sample Lerp(const Sample& a, const Sample& b, float t);

    /// Measured length of the spline, metres.
    float Length() const { return length; }
    const std::vector<Sample>& Samples() const { return splineSamples; }

private:
    const Spline& targetSpline;
    int sampleSize = 0;
    std::vector<Sample> splineSamples;
    float length = 0.0f;
};

}  // namespace Splines
