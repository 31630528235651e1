#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"

namespace engine::anim {
namespace {

AnimationCurve scalarCurve(std::initializer_list<std::pair<float, float>> keys, Interpolation interp) {
    AnimationCurve c;
    c.kind = PropertyKind::MaterialFloat;
    c.propertyName = "_Offset";
    for (auto [t, v] : keys) c.keys.push_back({t, glm::vec4(v, 0, 0, 0), glm::vec4(0.0f), interp});
    return c;
}

AnimationClip clipWith(AnimationCurve curve, float length, bool loop) {
    AnimationClip clip;
    clip.name = "test";
    clip.length = length;
    clip.loop = loop;
    clip.curves.push_back(std::move(curve));
    clip.finalize();
    return clip;
}

TEST(AnimationCurve, LinearCurveSamplesTheInterpolatedValueAndHoldsItsEnds) {
    AnimationCurve c;
    c.kind = PropertyKind::LocalPosition;
    c.keys.push_back({0.0f, glm::vec4(0, 0, 0, 0), {}, Interpolation::Linear});
    c.keys.push_back({2.0f, glm::vec4(4, -2, 10, 0), {}, Interpolation::Linear});
    const AnimationClip clip = clipWith(c, 2.0f, false);
    struct Case {
        float t;
        glm::vec3 expected;
    };
    for (const Case& k : {Case{0.5f, {1, -0.5f, 2.5f}}, Case{1.0f, {2, -1, 5}}, Case{-1.0f, {0, 0, 0}},
                          Case{3.0f, {4, -2, 10}}}) {
        const glm::vec4 v = sampleCurve(clip.curves[0], k.t);
        EXPECT_NEAR(v.x, k.expected.x, 1e-5f) << "t=" << k.t;
        EXPECT_NEAR(v.y, k.expected.y, 1e-5f) << "t=" << k.t;
        EXPECT_NEAR(v.z, k.expected.z, 1e-5f) << "t=" << k.t;
    }
}

TEST(AnimationCurve, SmoothCurvePassesThroughKeysEasesOutOfFlatEndsAndFollowsCatmullTangents) {
    // Keys on a straight line: interior Catmull-Rom tangents are the slope (1/s), the ends flat.
    const AnimationClip clip =
        clipWith(scalarCurve({{0, 0}, {1, 1}, {2, 2}, {3, 3}}, Interpolation::Smooth), 3.0f, false);
    const AnimationCurve& c = clip.curves[0];
    EXPECT_FLOAT_EQ(sampleCurve(c, 1.0f).x, 1.0f);
    EXPECT_FLOAT_EQ(sampleCurve(c, 2.0f).x, 2.0f);
    EXPECT_NEAR(sampleCurve(c, 1.5f).x, 1.5f, 1e-5f);  // both tangents equal the slope: a line
    // First segment: h01(0.5) * 1 + h11(0.5) * 1 * 1 = 0.5 - 0.125
    EXPECT_NEAR(sampleCurve(c, 0.5f).x, 0.375f, 1e-5f);
}

TEST(AnimationCurve, LoopingSmoothCurveKeepsOneSlopeThroughTheSeam) {
    // The seam's neighbours are the key before the last (2 at t = 0.5 - 1) and the second key
    // (1 at t = 0.25): the slope there is (1 - 2) / 0.75 on both sides of the wrap.
    const AnimationClip clip =
        clipWith(scalarCurve({{0, 0}, {0.25f, 1}, {0.5f, 2}, {1, 0}}, Interpolation::Smooth), 1.0f, true);
    const AnimationCurve& c = clip.curves[0];
    const float h = 1e-4f;
    const float slope = -4.0f / 3.0f;
    EXPECT_NEAR((sampleCurve(c, h).x - sampleCurve(c, 0.0f).x) / h, slope, 0.01f);
    EXPECT_NEAR((sampleCurve(c, 1.0f).x - sampleCurve(c, 1.0f - h).x) / h, slope, 0.01f);
}

TEST(AnimationCurve, StepHoldsEachKeyUntilTheNext) {
    const AnimationClip clip = clipWith(scalarCurve({{0, 5}, {1, 7}}, Interpolation::Step), 1.0f, false);
    EXPECT_FLOAT_EQ(sampleCurve(clip.curves[0], 0.99f).x, 5.0f);
    EXPECT_FLOAT_EQ(sampleCurve(clip.curves[0], 1.0f).x, 7.0f);
}

TEST(AnimationCurve, RotationKeysBlendTheShortWayAndStayNormalised) {
    AnimationCurve c;
    c.kind = PropertyKind::LocalRotation;
    const glm::quat q0 = quatFromEulerDegrees({0, 0, 0});
    const glm::quat q1 = quatFromEulerDegrees({0, 90, 0});
    // The second key stored in the far hemisphere must still turn +90, not -270.
    c.keys.push_back({0.0f, glm::vec4(q0.x, q0.y, q0.z, q0.w), {}, Interpolation::Linear});
    c.keys.push_back({1.0f, -glm::vec4(q1.x, q1.y, q1.z, q1.w), {}, Interpolation::Linear});
    const AnimationClip clip = clipWith(c, 1.0f, false);
    const glm::vec4 v = sampleCurve(clip.curves[0], 0.5f);
    const glm::quat q(v.w, v.x, v.y, v.z);
    EXPECT_NEAR(glm::length(v), 1.0f, 1e-5f);
    const glm::vec3 forward = q * glm::vec3(0, 0, 1);  // yaw 45: forward turns half way to +X
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-4f);
}

TEST(AnimationCurve, EulerDegreesApplyRollThenPitchThenYaw) {
    // Pitch 90 tips forward (+Z) down to -Y; a following yaw of 90 leaves that at -Y; roll 90
    // applied first turns +X to +Y, which pitch then carries to +Z and yaw to +X.
    const glm::quat q = quatFromEulerDegrees({90, 90, 90});
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    const glm::vec3 r = q * glm::vec3(1, 0, 0);
    EXPECT_NEAR(f.y, -1.0f, 1e-5f);
    EXPECT_NEAR(r.x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine::anim
