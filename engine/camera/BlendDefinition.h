#pragma once
// How the view moves from one virtual camera to the next when the live camera changes.

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine::camera {

/// Shapes of a blend's weight over its duration. Cut (= 0) switches in one frame. Names in data
/// are the enumerators' names ("Cut", "EaseInOut", ...).
enum class BlendStyle : std::uint8_t {
    Cut = 0,
    EaseInOut,  ///< slow start and end: 3t^2 - 2t^3 (halfway at half time)
    EaseIn,     ///< slow start, arrives at full speed: 2t^2 - t^3
    EaseOut,    ///< leaves at full speed, slow end: mirror of EaseIn
    HardIn,     ///< very slow start: t^3
    HardOut,    ///< very slow end: 1 - (1 - t)^3
    Linear,
    Custom,     ///< the definition's curve
};

struct BlendDefinition {
    BlendStyle style = BlendStyle::EaseInOut;
    float duration = 2.0f;  ///< seconds; <= 0 is a cut whatever the style
    /// Custom style only: (time, weight) keys, time in 0..1 of the duration in increasing order,
    /// weight 0 = the outgoing camera, 1 = the incoming one; straight lines between keys, the
    /// end keys held beyond them. Empty: linear.
    std::vector<glm::vec2> curve;

    bool isCut() const { return style == BlendStyle::Cut || !(duration > 0.0f); }
};

/// The weight of the incoming camera at `t` (0..1 of the duration, clamped). Exactly 0 at 0 and
/// 1 at 1 for every built-in style; a custom curve returns what its keys say.
float blendWeight(const BlendDefinition& blend, float t);

}  // namespace engine::camera
