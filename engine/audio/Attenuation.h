#pragma once
// The distance, Doppler and panning laws the engine applies itself (for custom roll-off,
// partial spatial blend and per-source Doppler level, which the device cannot do per
// source). Pure functions, so tests and the device path share one definition.

#include <array>
#include <span>

#include <glm/vec3.hpp>

#include "engine/audio/AudioSourceSettings.h"

namespace engine::audio {

/// A custom roll-off curve sampled at evenly spaced normalised distances 0, 1/(N-1), ..., 1.
/// Sampled once when a source is made, so the frame loop reads a fixed table.
inline constexpr int kRolloffTableSize = 33;
using RolloffTable = std::array<float, kRolloffTableSize>;

/// Piecewise-linear through the keys (sorted by distance); flat before the first and after
/// the last. No keys gives a constant 1.
RolloffTable sampleRolloffCurve(std::span<const RolloffKey> keys);

/// Gain in [0, 1] at `distance` metres. `table` is read only for RolloffMode::Custom.
/// Requires 0 < minDistance <= maxDistance.
float rolloffGain(RolloffMode mode, float distance, float minDistance, float maxDistance,
                  const RolloffTable& table);

/// Playback-rate factor of the Doppler shift: f' / f = (c - k*vl) / (c - k*vs), where vl and
/// vs are the listener's and the source's velocities (m/s) along the line from the source to
/// the listener, k the Doppler level and c the speed of sound (m/s). Approaching raises the
/// pitch. Speeds are capped just below c/k so the factor stays finite.
float dopplerFactor(glm::vec3 listenerPosition, glm::vec3 listenerVelocity, glm::vec3 sourcePosition,
                    glm::vec3 sourceVelocity, float dopplerLevel, float speedOfSound);

/// Unit direction in listener space (x right, y up, -z ahead) for a stereo pan in [-1, 1]:
/// ahead at 0, hard left at -1, hard right at 1.
glm::vec3 panDirection(float pan);

}  // namespace engine::audio
