/*
 * Maps the elapsed fraction of a blend to the incoming camera's weight, either through a fixed
 * polynomial or by interpolating the definition's keys.
 */
#include "engine/camera/BlendDefinition.h"

#include <algorithm>

namespace engine::camera {

namespace {
float customWeight(const std::vector<glm::vec2>& keys, float t) {
    if (keys.empty()) return t;
    if (t <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        const glm::vec2 a = keys[i - 1], b = keys[i];
        // Here t already lies past key i - 1, so the first key at or beyond t closes its segment.
        // Keys (0, 0), (0.5, 0.8), (1, 1) give 0.4 at t = 0.25.
        if (t > b.x) continue;
        const float span = b.x - a.x;
        return span > 0.0f ? a.y + (b.y - a.y) * (t - a.x) / span : b.y;
    }
    return keys.back().y;
}
}  // namespace

float blendWeight(const BlendDefinition& blend, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (blend.style) {
        case BlendStyle::Cut: return 1.0f;
        case BlendStyle::EaseInOut: return t * t * (3.0f - 2.0f * t);
        case BlendStyle::EaseIn: return t * t * (2.0f - t);
        case BlendStyle::EaseOut: {
            // At t = 0.5 this gives 1 - 0.25 * 1.5 = 0.625, against 0.375 for EaseIn.
            const float u = 1.0f - t;
            return 1.0f - u * u * (2.0f - u);
        }
        case BlendStyle::HardIn: return t * t * t;
        case BlendStyle::HardOut: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case BlendStyle::Linear: return t;
        case BlendStyle::Custom: return customWeight(blend.curve, t);
    }
    return t;
}

}  // namespace engine::camera
