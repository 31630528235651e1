/*
 * Builds a curve by sampling a function and reads it back by blending the two samples around a
 * progress value.
 */
#include "engine/tween/SampledCurve.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

SampledCurve SampledCurve::fromFunction(const std::function<float(float)>& shape, int count) {
    assert(count >= 2 && "a sampled curve needs at least its two end points");
    count = std::max(count, 2);
    std::vector<float> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) samples[static_cast<std::size_t>(i)] = shape(static_cast<float>(i) / (count - 1));
    return SampledCurve(std::move(samples));
}

float SampledCurve::evaluate(float t) const {
    if (samples_.empty()) return 0.0f;
    if (samples_.size() == 1) return samples_.front();
    const std::size_t last = samples_.size() - 1;
    // The negated comparison also sends NaN to the first sample, before it can reach the index
    // cast below.
    if (!(t > 0.0f)) return samples_.front();
    if (t >= 1.0f) return samples_.back();
    const float x = t * static_cast<float>(last);
    // With 5 samples, t = 0.6 gives x = 2.4, so i = 2 and f = 0.4. The min keeps i + 1 in range if
    // x rounds up to last.
    const auto i = std::min(static_cast<std::size_t>(x), last - 1);
    const float f = x - static_cast<float>(i);
    return samples_[i] + (samples_[i + 1] - samples_[i]) * f;
}

}  // namespace engine
