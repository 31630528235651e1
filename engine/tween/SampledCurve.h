#pragma once
// A designer curve sampled at evenly spaced progress values, read back by linear interpolation.
// Used by tweens in place of an Ease when the shape comes from data.

#include <functional>
#include <vector>

namespace engine {

class SampledCurve {
public:
    SampledCurve() = default;
    /// samples[i] is the value at progress i / (samples.size() - 1). One sample is a constant.
    explicit SampledCurve(std::vector<float> samples) : samples_(std::move(samples)) {}
    /// Samples `shape` at `count` (>= 2) evenly spaced points of [0, 1].
    static SampledCurve fromFunction(const std::function<float(float)>& shape, int count);

    bool empty() const { return samples_.empty(); }
    const std::vector<float>& samples() const { return samples_; }

    /// Value at progress t (clamped to [0, 1]); 0 for an empty curve.
    float evaluate(float t) const;

private:
    std::vector<float> samples_;
};

}  // namespace engine
