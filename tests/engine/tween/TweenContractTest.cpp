// Contracts the tween facility guards with asserts. In builds with assertions they stop the
// program at the call that breaks them; without, the call is refused and nothing breaks.

#include <gtest/gtest.h>

#include "engine/tween/SampledCurve.h"
#include "engine/tween/TweenManager.h"

namespace {

engine::TweenSettings over(float seconds) {
    engine::TweenSettings settings;
    settings.duration = seconds;
    return settings;
}

struct TweenContractTest : ::testing::Test {
    void SetUp() override { GTEST_FLAG_SET(death_test_style, HAT_DEATH_TEST_STYLE); }
};

}  // namespace

TEST_F(TweenContractTest, UpdatingTheManagerFromItsOwnCallbackIsRefused) {
    engine::TweenManager tweens;
    int nestedSteps = 0;
    tweens.tweenFloat("Outer", 0.0f, 1.0f, over(1.0f), [&](float) {
        tweens.tweenFloat("Inner", 0.0f, 1.0f, over(1.0f), [&](float) { ++nestedSteps; });
        tweens.update(0.1f, 0.1f);
    });
    EXPECT_DEBUG_DEATH(tweens.update(0.1f, 0.1f), "update called from a tween callback");
#ifdef NDEBUG
    // Without assertions the nested update is ignored: the inner tween has not been stepped.
    EXPECT_EQ(nestedSteps, 0);
#endif
}

TEST_F(TweenContractTest, ASampledCurveNeedsBothEndPoints) {
    engine::SampledCurve curve;
    EXPECT_DEBUG_DEATH(curve = engine::SampledCurve::fromFunction([](float t) { return t; }, 1),
                       "needs at least its two end points");
#ifdef NDEBUG
    // Without assertions the count is raised to the two end points.
    EXPECT_EQ(curve.samples().size(), 2u);
    EXPECT_FLOAT_EQ(curve.evaluate(1.0f), 1.0f);
#endif
}
