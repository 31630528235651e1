/*
 * Stateless formulas that turn distances, velocities and pan values into gains, rate factors and
 * directions. sampleRolloffCurve turns a key list into a table, and rolloffGain interpolates that
 * table in Custom mode, so both must use the same size and even spacing.
 */
#include "engine/audio/Attenuation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace engine::audio {

RolloffTable sampleRolloffCurve(std::span<const RolloffKey> keys) {
    RolloffTable table;
    for (int i = 0; i < kRolloffTableSize; ++i) {
        // With 33 entries the step is 1/32, so entry 16 stands for distance 0.5.
        const float x = static_cast<float>(i) / static_cast<float>(kRolloffTableSize - 1);
        float gain = 1.0f;
        if (!keys.empty()) {
            if (x <= keys.front().distance) {
                gain = keys.front().gain;
            } else if (x >= keys.back().distance) {
                gain = keys.back().gain;
            } else {
                // The two checks above leave x strictly between the first and last key, so with
                // sorted keys this finds the first key at or past x.
                for (std::size_t k = 1; k < keys.size(); ++k) {
                    if (x <= keys[k].distance) {
                        const RolloffKey& a = keys[k - 1];
                        const RolloffKey& b = keys[k];
                        const float span = b.distance - a.distance;
                        // For keys (0.2, gain 1.0) and (0.6, gain 0.5), x = 0.5 gives 1.0 - 0.5 *
                        // 0.3 / 0.4 = 0.625.
                        gain = span > 0.0f ? a.gain + (b.gain - a.gain) * (x - a.distance) / span : b.gain;
                        break;
                    }
                }
            }
        }
        table[static_cast<std::size_t>(i)] = std::clamp(gain, 0.0f, 1.0f);
    }
    return table;
}

float rolloffGain(RolloffMode mode, float distance, float minDistance, float maxDistance,
                  const RolloffTable& table) {
    switch (mode) {
        case RolloffMode::Logarithmic: {
            const float d = std::clamp(distance, minDistance, maxDistance);
            // Reduces to minDistance / d: with a minimum of 1, distance 4 gives 0.25. Past
            // maxDistance the gain holds at minDistance / maxDistance instead of reaching 0.
            return minDistance / (minDistance + (d - minDistance));
        }
        case RolloffMode::Linear: {
            // Equal bounds would divide by zero below, so the ramp becomes a step.
            if (maxDistance <= minDistance) return distance <= minDistance ? 1.0f : 0.0f;
            const float d = std::clamp(distance, minDistance, maxDistance);
            return 1.0f - (d - minDistance) / (maxDistance - minDistance);
        }
        case RolloffMode::Custom: {
            const float x = std::clamp(distance / maxDistance, 0.0f, 1.0f) * (kRolloffTableSize - 1);
            // Capped so that i + 1 stays inside the table. At maxDistance x is 32, i is 31 and t
            // is 1, which yields exactly the last entry.
            const int i = std::min(static_cast<int>(x), kRolloffTableSize - 2);
            const float t = x - static_cast<float>(i);
            return table[static_cast<std::size_t>(i)] * (1.0f - t) + table[static_cast<std::size_t>(i + 1)] * t;
        }
    }
    return 1.0f;
}

float dopplerFactor(glm::vec3 listenerPosition, glm::vec3 listenerVelocity, glm::vec3 sourcePosition,
                    glm::vec3 sourceVelocity, float dopplerLevel, float speedOfSound) {
    if (dopplerLevel <= 0.0f || speedOfSound <= 0.0f) return 1.0f;
    const glm::vec3 toListener = listenerPosition - sourcePosition;
    const float length = glm::length(toListener);
    if (length < 1e-6f) return 1.0f;
    const glm::vec3 dir = toListener / length;
    // Keeps the denominator at or above 1% of speedOfSound. Only the upper side needs a cap, since
    // negative speeds make both terms larger.
    const float cap = 0.99f * speedOfSound / dopplerLevel;
    const float vl = std::min(glm::dot(listenerVelocity, dir), cap);
    const float vs = std::min(glm::dot(sourceVelocity, dir), cap);
    return (speedOfSound - dopplerLevel * vl) / (speedOfSound - dopplerLevel * vs);
}

glm::vec3 panDirection(float pan) {
    // Maps the pan to -90..90 degrees: 0.5 becomes 45 degrees, or about (0.71, 0, -0.71).
    const float angle = std::clamp(pan, -1.0f, 1.0f) * (std::numbers::pi_v<float> * 0.5f);
    return {std::sin(angle), 0.0f, -std::cos(angle)};
}

}  // namespace engine::audio
