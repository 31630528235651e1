// The purchase buttons' price curves and their rounding to multiples of 5.

#include <gtest/gtest.h>

#include <cmath>

#include "GameFramework/ClickerModule/Eq.h"

using GameFramework::ClickerModule::Eq;

namespace {

// One table row: the curve's index, the ordinal of the purchase on it counted from 1, and the
// exact price expected.
struct PriceCase {
    int eqIdx;
    int purchase;
    float price;
};

TEST(PriceCurves, EachCurvePricesItsPurchasesAsTheTableSays) {
    const PriceCase cases[] = {
        {1, 1, 10},    {1, 2, 20},    {1, 3, 30},    {1, 10, 100},  {1, 25, 250},
        {2, 1, 1500},  {2, 2, 3000},  {2, 3, 4500},  {2, 7, 10500},
        {3, 1, 100},   {3, 2, 500},   {3, 3, 1500},  {3, 4, 4000},  {3, 5, 10250}, {3, 6, 25875},
        {0, 1, 0},     {4, 3, 0},     {-1, 2, 0},
    };
    // Indices 0, 4 and -1 name no curve and price at exactly 0. That result cannot have come
    // through Nicify, which turns 0 into 5.
    for (const PriceCase& k : cases)
        EXPECT_EQ(Eq::Get(k.eqIdx, k.purchase), k.price) << "curve " << k.eqIdx << ", purchase " << k.purchase;
}

TEST(PriceCurves, SteepCurveMatchesItsExponentialBeforeRounding) {
    // 106.6667 · e^(0.9162907 · i) − 166.6667 to a multiple of 5: at most 2 up, less than 3 down.
    for (int i = 1; i <= 12; ++i) {
        // The growth factor per purchase is about 2.5: i = 2 gives 666.67 − 166.67 = 500. At i = 7
        // raw is about 64937.5, whose remainder of 2.5 rounds down to 64935.
        const double raw = 106.6667 * std::exp(0.9162907 * i) - 166.6667;
        const float price = Eq::Get(3, i);
        EXPECT_GT(price, raw - 3.0) << i;
        EXPECT_LE(price, raw + 2.0) << i;
        EXPECT_EQ(std::fmod(price, 5.0f), 0.0f) << i;
    }
}

// A remainder under 3 drops and one of 3 or more climbs: 7.9 gives 5, 8 gives 10. Results never
// fall below 5 here, even for -20.
TEST(PriceCurves, NicifyRoundsToFivesUpFromARemainderOfThree) {
    const struct {
        double n;
        float rounded;
    } cases[] = {{-20, 5}, {0, 5}, {4, 5}, {4.99, 5}, {5, 5}, {7, 5}, {7.9, 5}, {8, 10}, {12, 10},
                 {13, 15}, {99.999, 100}, {100, 100}, {102.9, 100}, {103, 105}, {1e6 + 3, 1e6 + 5}};
    for (const auto& k : cases) EXPECT_EQ(Eq::Nicify(k.n), k.rounded) << k.n;
}

}  // namespace
