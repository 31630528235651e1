/*
 * Evaluates easing curves chosen by enum value and converts between those values and their names.
 * ease() settles the end points first, then hands progress to a GLM function or to the elastic and
 * bounce formulas kept here. One name table, indexed by enum value, serves both directions of the
 * name lookup.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/easing.hpp>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of equal curvature that meet at height 1. At t = 1/2.75 the first gives 7.5625 /
// 7.5625 = 1, and the second starts from there.
float outBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        // Moves t to the arc's middle, so the curve dips to 0.75 at 1.5/2.75 and is back at 1 at
        // 2/2.75. The later arcs work alike with shallower dips.
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// Entries must stand in enum order, since easeName indexes by value and easeFromName turns the
// index back into one. A new curve goes at the same position in both lists.
constexpr const char* kNames[] = {
    "Linear",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InSine", "OutSine", "InOutSine",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<std::size_t>(Ease::Count));

}  // namespace

float ease(Ease curve, float t) {
    // The end points are answered here, so every formula below may be inexact at them
    // (expo never reaches 0, back's constants do not sum to exactly 1 in float).
    if (!(t > 0.0f)) return 0.0f;  // also maps NaN to 0
    if (t >= 1.0f) return 1.0f;

    // The sine takes 10t, so one swing lasts 3/10 = 0.3 of the progress; c5 is used with 20t,
    // giving 4.5/20 = 0.225.
    constexpr float c4 = 2.0f * kPi / 3.0f;   // elastic period
    constexpr float c5 = 2.0f * kPi / 4.5f;

    // The polynomial, sine, circular, exponential and back families are GLM's curves. Elastic
    // and bounce stay ours: GLM's elastic has another period and its bounce other breakpoints,
    // and data tuned against these curves must keep its feel.
    switch (curve) {
        case Ease::Linear: return t;
        case Ease::InQuad: return glm::quadraticEaseIn(t);
        case Ease::OutQuad: return glm::quadraticEaseOut(t);
        case Ease::InOutQuad: return glm::quadraticEaseInOut(t);
        case Ease::InCubic: return glm::cubicEaseIn(t);
        case Ease::OutCubic: return glm::cubicEaseOut(t);
        case Ease::InOutCubic: return glm::cubicEaseInOut(t);
        case Ease::InQuart: return glm::quarticEaseIn(t);
        case Ease::OutQuart: return glm::quarticEaseOut(t);
        case Ease::InOutQuart: return glm::quarticEaseInOut(t);
        case Ease::InQuint: return glm::quinticEaseIn(t);
        case Ease::OutQuint: return glm::quinticEaseOut(t);
        case Ease::InOutQuint: return glm::quinticEaseInOut(t);
        case Ease::InSine: return glm::sineEaseIn(t);
        case Ease::OutSine: return glm::sineEaseOut(t);
        case Ease::InOutSine: return glm::sineEaseInOut(t);
        case Ease::InExpo: return glm::exponentialEaseIn(t);
        case Ease::OutExpo: return glm::exponentialEaseOut(t);
        case Ease::InOutExpo: return glm::exponentialEaseInOut(t);
        case Ease::InCirc: return glm::circularEaseIn(t);
        case Ease::OutCirc: return glm::circularEaseOut(t);
        case Ease::InOutCirc: return glm::circularEaseInOut(t);
        case Ease::InBack: return glm::backEaseIn(t);
        case Ease::OutBack: return glm::backEaseOut(t);
        case Ease::InOutBack: return glm::backEaseInOut(t);
        // Mirror image of OutElastic, 1 - out(1 - t), with the phase moved by half a period, which
        // the leading minus makes up for.
        case Ease::InElastic: return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
        case Ease::OutElastic: return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
        // At t = 0.5 the sine is -1 and the power is 1, so both halves give 0.5 and join without a
        // jump.
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) * 0.5f
                            : (std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) * 0.5f + 1.0f;
        case Ease::InBounce: return 1.0f - outBounce(1.0f - t);
        case Ease::OutBounce: return outBounce(t);
        // Each half is a bounce at double speed and half height: t = 0.25 gives (1 -
        // outBounce(0.5)) / 2 = (1 - 0.765625) / 2, about 0.117.
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + outBounce(2.0f * t - 1.0f)) * 0.5f;
        case Ease::Count: break;
    }
    // Count, or a value outside the enum, eases linearly.
    return t;
}

// The range check keeps a bad value from indexing past the table; the "?" it yields is no curve's
// name, so easeFromName answers it with nullopt.
const char* easeName(Ease curve) {
    const auto i = static_cast<std::size_t>(curve);
    return i < static_cast<std::size_t>(Ease::Count) ? kNames[i] : "?";
}

std::optional<Ease> easeFromName(std::string_view name) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(Ease::Count); ++i) {
        if (name == kNames[i]) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace engine
