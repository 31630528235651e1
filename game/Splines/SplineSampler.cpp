/*
 * Turns a spline into a table of points with running distance and curve parameter, then answers
 * lookups by either key. Evaluate fills the table; each lookup binary-searches it and blends the
 * two neighbouring samples through Between and Lerp. The searches depend on both keys never
 * decreasing from one sample to the next, and on Evaluate having run since the points last moved.
 */
#include "Splines/SplineSampler.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "Splines/Spline.h"

namespace Splines {

namespace {

std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// Interpolates between the sample before `it` and `it` by the key read through `key`; the first
// sample is returned as it is.
template <class Key>
SplineSample Between(const std::vector<SplineSample>& samples, std::vector<SplineSample>::const_iterator it, float value,
                     Key key) {
    if (it == samples.begin()) return *it;
    const SplineSample& before = *(it - 1);
    const float span = key(*it) - key(before);
    // Two samples at the same key (a segment of zero length): no interpolation to do.
    if (span <= 0.0f) return *it;
    // With neighbours at 4 m and 6 m, a value of 5 gives t = 0.5, and location, distance and time
    // are all taken halfway.
    return SplineSampler::Lerp(before, *it, (value - key(before)) / span);
}

float DistanceOf(const SplineSample& s) { return s.distanceFromPrevious; }
float TimeOf(const SplineSample& s) { return s.time; }

}  // namespace

SplineSampler::SplineSampler(const Spline& spline, int steps) : targetSpline(spline), sampleSize(steps) {}

void SplineSampler::Evaluate() {
    splineSamples.clear();
    length = 0.0f;
    const int segments = targetSpline.SegmentCount();
    // Three segments in 90 steps give 1/30 of a segment per step. No segments or no steps give 0,
    // and the sampler is left cleared.
    const float step = sampleSize > 0 ? static_cast<float>(segments) / static_cast<float>(sampleSize) : 0.0f;
    if (step <= 0.0f) {
        engine::log::error("There was an error in calculating the step.");
        return;
    }
    splineSamples.reserve(static_cast<size_t>(sampleSize) + 1);
    glm::vec3 previous = targetSpline.PointAtSegmentUnits(0.0f);
    splineSamples.push_back(Sample{previous, 0.0f, 0.0f});
    for (int k = 1; k <= sampleSize; ++k) {
        // The parameter of step k is computed, not accumulated, so the last one is exactly the end.
        const float time = k == sampleSize ? static_cast<float>(segments) : static_cast<float>(k) * step;
        const glm::vec3 p = targetSpline.PointAtSegmentUnits(time);
        // Chords are summed, so the length can fall slightly short of the true curve; more steps
        // narrow the gap.
        length += glm::distance(previous, p);
        splineSamples.push_back(Sample{p, length, time});
        previous = p;
    }
}

std::optional<SplineSampler::Sample> SplineSampler::GetSampleAtDistance(float d) const {
    // The summed chords carry rounding: a distance computed elsewhere as "the whole length" may
    // lie a few ulps beyond it.
    const float slack = kLengthTolerance * std::max(1.0f, length);
    // At a length of 100 the slack is 0.001, so 100.0005 is read as 100. The floor of 1 in the
    // slack keeps it from vanishing on very short splines.
    if (d > length && d <= length + slack) d = length;
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    if (!(d >= 0.0f && d <= length)) {
        engine::log::error("Distance must be positive and less than spline length. Given distance was: " + FloatText(d));
        return std::nullopt;
    }
    const auto it = std::lower_bound(splineSamples.begin(), splineSamples.end(), d,
                                     [](const Sample& s, float value) { return s.distanceFromPrevious < value; });
    // Reached when nothing has been measured: the length is then 0, so a distance of 0 passes the
    // range test above.
    if (it == splineSamples.end()) {
        engine::log::error("Can't find curve samples.");
        return std::nullopt;
    }
    return Between(splineSamples, it, d, DistanceOf);
}

std::optional<SplineSampler::Sample> SplineSampler::GetSample(float time) const {
    // Finds the first sample at or after `time`. A negative time therefore yields the first sample
    // without an error, unlike a negative distance.
    const auto it = std::lower_bound(splineSamples.begin(), splineSamples.end(), time,
                                     [](const Sample& s, float value) { return s.time < value; });
    if (it == splineSamples.end()) {
        engine::log::error("Can't find curve samples!");
        return std::nullopt;
    }
    return Between(splineSamples, it, time, TimeOf);
}

float SplineSampler::GetDistanceAtTime(float time) const {
    if (splineSamples.empty()) return 0.0f;
    // The clamp keeps the search inside the table, so there is a sample to dereference below; the
    // empty case has to return first because back() needs an element.
    time = std::clamp(time, 0.0f, splineSamples.back().time);
    const auto it = std::lower_bound(splineSamples.begin(), splineSamples.end(), time,
                                     [](const Sample& s, float value) { return s.time < value; });
    return Between(splineSamples, it, time, TimeOf).distanceFromPrevious;
}

SplineSampler::Sample SplineSampler::Lerp(const Sample& a, const Sample& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Sample out;
    // If either location is missing there is nothing to blend, so `a` supplies it until t reaches
    // 1 and `b` from then on.
    if (a.location && b.location) out.location = glm::mix(*a.location, *b.location, t);
    else out.location = t < 1.0f ? a.location : b.location;
    out.distanceFromPrevious = a.distanceFromPrevious + (b.distanceFromPrevious - a.distanceFromPrevious) * t;
    out.time = a.time + (b.time - a.time) * t;
    return out;
}

}  // namespace Splines
