#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float outBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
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

float powi(float x, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= x;
    return r;
}

// Polynomial families share one shape: in = t^n, out = 1 - (1 - t)^n, in-out = the two halves.
float polyIn(float t, int n) { return powi(t, n); }
float polyOut(float t, int n) { return 1.0f - powi(1.0f - t, n); }
float polyInOut(float t, int n) {
    return t < 0.5f ? powi(2.0f, n - 1) * powi(t, n) : 1.0f - powi(-2.0f * t + 2.0f, n) * 0.5f;
}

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

    constexpr float c1 = 1.70158f;   // back overshoot, about 10 %
    constexpr float c2 = c1 * 1.525f;
    constexpr float c3 = c1 + 1.0f;
    constexpr float c4 = 2.0f * kPi / 3.0f;   // elastic period
    constexpr float c5 = 2.0f * kPi / 4.5f;

    switch (curve) {
        case Ease::Linear: return t;
        case Ease::InQuad: return polyIn(t, 2);
        case Ease::OutQuad: return polyOut(t, 2);
        case Ease::InOutQuad: return polyInOut(t, 2);
        case Ease::InCubic: return polyIn(t, 3);
        case Ease::OutCubic: return polyOut(t, 3);
        case Ease::InOutCubic: return polyInOut(t, 3);
        case Ease::InQuart: return polyIn(t, 4);
        case Ease::OutQuart: return polyOut(t, 4);
        case Ease::InOutQuart: return polyInOut(t, 4);
        case Ease::InQuint: return polyIn(t, 5);
        case Ease::OutQuint: return polyOut(t, 5);
        case Ease::InOutQuint: return polyInOut(t, 5);
        case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                            : (std::sqrt(1.0f - powi(-2.0f * t + 2.0f, 2)) + 1.0f) * 0.5f;
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1.0f + c3 * powi(t - 1.0f, 3) + c1 * powi(t - 1.0f, 2);
        case Ease::InOutBack:
            return t < 0.5f ? (powi(2.0f * t, 2) * ((c2 + 1.0f) * 2.0f * t - c2)) * 0.5f
                            : (powi(2.0f * t - 2.0f, 2) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) * 0.5f;
        case Ease::InElastic: return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
        case Ease::OutElastic: return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) * 0.5f
                            : (std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) * 0.5f + 1.0f;
        case Ease::InBounce: return 1.0f - outBounce(1.0f - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + outBounce(2.0f * t - 1.0f)) * 0.5f;
        case Ease::Count: break;
    }
    return t;
}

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
