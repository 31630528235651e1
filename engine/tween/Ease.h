#pragma once
// Easing curves: map linear progress t in [0, 1] to a blend factor. Every curve returns exactly
// 0 at t = 0 and exactly 1 at t = 1; back and elastic overshoot outside [0, 1] in between.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// Families in a fixed order, each as In, Out, InOut. The numeric values are stable: data files
/// name eases by text (easeFromName), never by number, but tests walk the whole table.
enum class Ease : std::uint8_t {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Count
};

/// Blend factor for progress `t`; t is clamped to [0, 1].
float ease(Ease curve, float t);

/// "Linear", "InQuad", "OutQuad", "InOutQuad", ... (the enumerator's name).
const char* easeName(Ease curve);
/// Inverse of easeName (exact, case-sensitive); nullopt for an unknown name.
std::optional<Ease> easeFromName(std::string_view name);

}  // namespace engine
