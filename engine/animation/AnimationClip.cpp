/*
 * Prepares keyframe curves for playback and evaluates them at a given time. Finalizing derives
 * each key's tangent from its neighbours and aligns quaternion signs; sampling then only reads
 * those results, so it has to come after finalizing and again after any edit to the keys. Keys
 * must already be in ascending time order, since events are sorted here but keys are not.
 * Rotations travel as vec4 in x, y, z, w order and are blended per component, then renormalized.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine::anim {

const char* propertyKindName(PropertyKind kind) {
    switch (kind) {
        case PropertyKind::LocalPosition: return "localPosition";
        case PropertyKind::LocalRotation: return "localRotation";
        case PropertyKind::LocalScale: return "localScale";
        case PropertyKind::MaterialFloat: return "float";
        case PropertyKind::BlendShapeWeight: return "blendShape";
    }
    return "?";
}

// The product applies Z first, then X, then Y to a vector.
glm::quat quatFromEulerDegrees(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

namespace {

// Slope in value units per second, so unevenly spaced keys are weighted by their real times.
// Coinciding times give a zero slope instead of a division by zero.
glm::vec4 catmullTangent(const glm::vec4& before, float tBefore, const glm::vec4& after, float tAfter) {
    const float span = tAfter - tBefore;
    return span > 0.0f ? (after - before) / span : glm::vec4(0.0f);
}

// Same sign as `reference`, so that a blend between the two takes the short way round.
glm::vec4 sameHemisphere(const glm::vec4& q, const glm::vec4& reference) {
    return glm::dot(q, reference) < 0.0f ? -q : q;
}

void finalizeCurve(AnimationCurve& curve, bool wrapTangents, float length) {
    auto& keys = curve.keys;
    const std::size_t n = keys.size();
    if (curve.kind == PropertyKind::LocalRotation) {
        // Runs in ascending order because each key is compared with a predecessor that may itself
        // just have been flipped. It must precede the tangents, which subtract neighbouring
        // values.
        for (std::size_t i = 1; i < n; ++i) keys[i].value = sameHemisphere(keys[i].value, keys[i - 1].value);
    }
    for (std::size_t i = 0; i < n; ++i) keys[i].tangent = glm::vec4(0.0f);
    if (n < 2) return;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        keys[i].tangent = catmullTangent(keys[i - 1].value, keys[i - 1].time, keys[i + 1].value, keys[i + 1].time);
    }
    // A looping curve whose keys span the whole clip continues through the seam: the key
    // before the last stands in, one length earlier, as the first key's predecessor.
    const bool spansClip = keys.front().time <= 0.0f && keys.back().time >= length;
    // With length 1 and keys at 0, 0.25, 0.75 and 1, the predecessor sits at -0.25, so the slope
    // covers 0.5 s up to the key at 0.25.
    if (wrapTangents && spansClip && n >= 3) {
        glm::vec4 before = keys[n - 2].value;
        if (curve.kind == PropertyKind::LocalRotation) before = sameHemisphere(before, keys[0].value);
        const glm::vec4 t = catmullTangent(before, keys[n - 2].time - length, keys[1].value, keys[1].time);
        keys[0].tangent = t;
        // Sign alignment along the chain can leave the last key as the negative of the first; its
        // tangent must then be negated too.
        keys[n - 1].tangent = curve.kind == PropertyKind::LocalRotation && glm::dot(keys[n - 1].value, keys[0].value) < 0.0f ? -t : t;
    }
}

}  // namespace

void AnimationClip::finalize() {
    // Stable, so events sharing a time keep their authored order.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    for (AnimationCurve& c : curves) finalizeCurve(c, loop, length);
    // Root motion accumulates over loops instead of wrapping, so its ends stay clamped.
    finalizeCurve(rootMotion.position, false, length);
    finalizeCurve(rootMotion.rotation, false, length);
}

// Times outside the keys hold the nearest end value; nothing wraps here, so looping is up to the
// caller.
glm::vec4 sampleCurve(const AnimationCurve& curve, float seconds) {
    const auto& keys = curve.keys;
    if (keys.empty()) {
        return curve.kind == PropertyKind::LocalRotation ? glm::vec4(0, 0, 0, 1) : glm::vec4(0.0f);
    }
    if (seconds <= keys.front().time || keys.size() == 1) return keys.front().value;
    if (seconds >= keys.back().time) return keys.back().value;
    // The early returns above guarantee a key on both sides, so stepping back one is valid. Keys
    // at 1 and 3 sampled at 1.5 give s = 0.25.
    const auto next = std::upper_bound(keys.begin(), keys.end(), seconds,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float span = k1.time - k0.time;
    const float s = span > 0.0f ? (seconds - k0.time) / span : 0.0f;
    glm::vec4 v;
    switch (k0.interpolation) {
        case Interpolation::Step: v = k0.value; break;
        case Interpolation::Linear: v = k0.value + (k1.value - k0.value) * s; break;
        case Interpolation::Smooth: {
            const float s2 = s * s, s3 = s2 * s;
            const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
            const float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
            // Tangents are per second while s runs 0 to 1, hence the scaling by span.
            v = h00 * k0.value + h10 * span * k0.tangent + h01 * k1.value + h11 * span * k1.tangent;
            break;
        }
    }
    if (curve.kind == PropertyKind::LocalRotation) {
        const float len = glm::length(v);
        v = len > 1e-6f ? v / len : glm::vec4(0, 0, 0, 1);
    }
    return v;
}

// Displacement since the clip's start, not since the previous frame.
RootMotionDelta AnimationClip::rootMotionAt(float seconds) const {
    const float t = std::clamp(seconds, 0.0f, length);
    RootMotionDelta d;
    if (!rootMotion.position.keys.empty()) {
        d.position = glm::vec3(sampleCurve(rootMotion.position, t) - sampleCurve(rootMotion.position, 0.0f));
    }
    if (!rootMotion.rotation.keys.empty()) {
        const glm::vec4 q0 = sampleCurve(rootMotion.rotation, 0.0f);
        const glm::vec4 q1 = sampleCurve(rootMotion.rotation, t);
        // The turn is expressed relative to the starting orientation. glm::quat's constructor
        // takes w first, unlike the stored order.
        d.rotation = glm::normalize(glm::inverse(glm::quat(q0.w, q0.x, q0.y, q0.z)) * glm::quat(q1.w, q1.x, q1.y, q1.z));
    }
    return d;
}

}  // namespace engine::anim
