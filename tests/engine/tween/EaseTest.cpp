/*
 * Checks the easing curves two ways: rules that hold across the enum, such as end points, clamping
 * and symmetry, and single values worked out from the formulas. The sweeps run from 0 to
 * Ease::Count, so they rely on contiguous values, and the family tests rely on the order of the
 * enum.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

using engine::Ease;
using engine::ease;

namespace {

constexpr int kEaseCount = static_cast<int>(Ease::Count);

// Families in enum order after Linear: In, Out, InOut each.
constexpr int kFamilyCount = (kEaseCount - 1) / 3;
// Kind is 0 for In, 1 for Out and 2 for InOut; the leading 1 skips Linear. Family 2, kind 1 gives
// 1 + 6 + 1 = 8.
Ease member(int family, int kind) { return static_cast<Ease>(1 + family * 3 + kind); }

}  // namespace

TEST(Ease, EveryCurveIsExactlyZeroAtStartAndOneAtEnd) {
    for (int i = 0; i < kEaseCount; ++i) {
        const auto e = static_cast<Ease>(i);
        SCOPED_TRACE(engine::easeName(e));
        // Exact equality, so an animation starts and ends on its target values without a rounding
        // residue.
        EXPECT_EQ(ease(e, 0.0f), 0.0f);
        EXPECT_EQ(ease(e, 1.0f), 1.0f);
    }
}

TEST(Ease, ProgressOutsideTheUnitRangeIsClamped) {
    for (int i = 0; i < kEaseCount; ++i) {
        const auto e = static_cast<Ease>(i);
        SCOPED_TRACE(engine::easeName(e));
        EXPECT_EQ(ease(e, -0.5f), 0.0f);
        EXPECT_EQ(ease(e, 2.0f), 1.0f);
        // NaN fails every ordered comparison, so a simple clamp could let it through; it has to
        // come out as the start value.
        EXPECT_EQ(ease(e, std::nanf("")), 0.0f);
    }
}

TEST(Ease, OutIsInMirroredAndInOutIsHalfAtTheMiddle) {
    for (int f = 0; f < kFamilyCount; ++f) {
        const Ease in = member(f, 0), out = member(f, 1), inOut = member(f, 2);
        SCOPED_TRACE(engine::easeName(in));
        for (float t : {0.1f, 0.25f, 0.4f, 0.6f, 0.9f}) {
            // At t = 0.25, for example, out must equal 1 - in(0.75).
            EXPECT_NEAR(ease(out, t), 1.0f - ease(in, 1.0f - t), 1e-5f) << "t = " << t;
            // The in-out form is the in form squeezed into the first half, except for back and
            // elastic, whose in-out forms use their own overshoot and period constants.
            if (in != Ease::InBack && in != Ease::InElastic) {
                // At t = 0.4 this compares inOut(0.2) with half of in(0.4).
                EXPECT_NEAR(ease(inOut, t * 0.5f), ease(in, t) * 0.5f, 1e-5f) << "t = " << t;
            }
        }
        EXPECT_NEAR(ease(inOut, 0.5f), 0.5f, 1e-5f);
    }
}

TEST(Ease, CurvesMatchTheirClosedForms) {
    const float pi = std::numbers::pi_v<float>;
    struct Case {
        Ease e;
        float t;
        float expected;
    };
    // OutBack uses u = t - 1 = -0.5, so u^3 = -0.125 and u^2 = 0.25, which gives about 1.088.
    // InOutExpo at 0.25 is half of InExpo at 0.5.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InOutCubic, 0.25f, 0.0625f},  // 4 t^3
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(pi / 4.0f)},
        {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
        {Ease::InCirc, 0.6f, 0.2f},            // 1 - sqrt(1 - 0.36)
        {Ease::InOutCirc, 0.75f, (std::sqrt(0.75f) + 1.0f) * 0.5f},
        {Ease::InOutExpo, 0.25f, std::pow(2.0f, -5.0f) * 0.5f},
        {Ease::OutBack, 0.5f, 1.0f - 2.70158f * 0.125f + 1.70158f * 0.25f},  // about 9 % over
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f}, // first bounce touches down
        {Ease::OutBounce, 2.0f / 2.75f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ease(c.e, c.t), c.expected, 1e-5f) << engine::easeName(c.e) << " at " << c.t;
    }
}

TEST(Ease, BackAndElasticOvershoot) {
    // Values outside 0 to 1 are intended here, so only the progress may be clamped, not the
    // result.
    EXPECT_LT(ease(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(ease(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_GT(ease(Ease::OutElastic, 0.1f), 1.0f);
}

TEST(Ease, NamesRoundTrip) {
    for (int i = 0; i < kEaseCount; ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_EQ(engine::easeFromName(engine::easeName(e)), e);
    }
    EXPECT_EQ(engine::easeName(Ease::InOutCubic), std::string("InOutCubic"));
    // Lookup is case-sensitive, and an unknown or empty name gives no value instead of a default
    // curve.
    EXPECT_FALSE(engine::easeFromName("inoutcubic").has_value());
    EXPECT_FALSE(engine::easeFromName("").has_value());
}
