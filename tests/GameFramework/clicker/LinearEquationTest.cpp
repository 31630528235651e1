/*
 * Exercises the line equation y = m·x + c, which holds all four quantities and solves for one of
 * them. The mode names the three given quantities, and construction derives the fourth at once.
 * Later the setters change single quantities, and each Evaluate call recomputes its own from the
 * stored others and keeps the result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GameFramework/ClickerModule/LinearEquation.h"

using GameFramework::ClickerModule::LEQMode;
using GameFramework::ClickerModule::LinearEquation;

namespace {

struct ConstructionCase {
    // Constructor arguments in the order the mode's letters spell: MXC passes m, x, c and YMC
    // passes y, m, c. The fields on the last line are the four quantities expected afterwards.
    float f1, f2, f3;
    LEQMode mode;
    float y, m, x, c;
};

TEST(LinearEquation, EachModeDerivesTheMissingQuantityFromTheOtherThree) {
    const ConstructionCase cases[] = {
        {2, 3, 4, LEQMode::MXC, 10, 2, 3, 4},
        {10, 3, 4, LEQMode::YXC, 10, 2, 3, 4},
        {10, 2, 4, LEQMode::YMC, 10, 2, 3, 4},
        {10, 2, 3, LEQMode::YMX, 10, 2, 3, 4},
        {50, 3, 0, LEQMode::MXC, 150, 50, 3, 0},
        {-1.5f, 4, 2, LEQMode::MXC, -4, -1.5f, 4, 2},
        {0, 4, 2, LEQMode::YMC, 0, 4, -0.5f, 2},
        {7, 0.5f, 6, LEQMode::YMX, 7, 0.5f, 6, 4},
    };
    for (const ConstructionCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(k.mode) << " (" << k.f1 << ", " << k.f2 << ", " << k.f3 << ")");
        const LinearEquation eq(k.f1, k.f2, k.f3, k.mode);
        EXPECT_EQ(eq.cm, k.mode);
        EXPECT_FLOAT_EQ(eq.Y(), k.y);
        EXPECT_FLOAT_EQ(eq.M(), k.m);
        EXPECT_FLOAT_EQ(eq.X(), k.x);
        EXPECT_FLOAT_EQ(eq.C(), k.c);
    }
}

TEST(LinearEquation, ModeOnlyConstructionIsTheUnitLineInThatMode) {
    const LinearEquation mxc(LEQMode::MXC);  // y = 1·1 + 1
    EXPECT_FLOAT_EQ(mxc.Y(), 2);
    const LinearEquation yxc(LEQMode::YXC);  // m = (1 − 1) / 1
    EXPECT_FLOAT_EQ(yxc.M(), 0);
    const LinearEquation ymx(LEQMode::YMX);  // c = 1 − 1·1
    EXPECT_FLOAT_EQ(ymx.C(), 0);
}

TEST(LinearEquation, AnUnknownModeStoresOnlyTheMode) {
    // 9 matches no enumerator, so the arguments 5, 6 and 7 are dropped and the quantities read 0.
    const LinearEquation eq(5, 6, 7, static_cast<LEQMode>(9));
    EXPECT_EQ(static_cast<int>(eq.cm), 9);
    EXPECT_EQ(eq.Y(), 0);
    EXPECT_EQ(eq.M(), 0);
    EXPECT_EQ(eq.X(), 0);
    EXPECT_EQ(eq.C(), 0);
}

TEST(LinearEquation, EvaluationsSolveForOneQuantityAndStoreIt) {
    // The steps depend on each other: EvaluateX divides by the 4 that EvaluateM stored, not by the
    // initial slope 3, and EvaluateC then uses the stored x of 5.
    LinearEquation eq(3, 4, 5, LEQMode::MXC);  // y = 17
    eq.SetX(10);
    EXPECT_FLOAT_EQ(eq.Evaluate(), 35);
    EXPECT_FLOAT_EQ(eq.Y(), 35);
    eq.SetY(45);
    EXPECT_FLOAT_EQ(eq.EvaluateM(), 4);  // (45 − 5) / 10
    EXPECT_FLOAT_EQ(eq.M(), 4);
    eq.SetY(25);
    EXPECT_FLOAT_EQ(eq.EvaluateX(), 5);  // (25 − 5) / 4
    EXPECT_FLOAT_EQ(eq.X(), 5);
    eq.SetY(30);
    EXPECT_FLOAT_EQ(eq.EvaluateC(), 10);  // 30 − 4·5
    EXPECT_FLOAT_EQ(eq.C(), 10);
}

TEST(LinearEquation, AZeroDivisorGivesAnInfiniteOrUndefinedValueNotACrash) {
    // The constructor itself divides, in floating point, so a zero x or m yields inf or NaN.
    LinearEquation eq(10, 0, 4, LEQMode::YXC);  // m = 6 / 0
    EXPECT_TRUE(std::isinf(eq.M()));
    eq = LinearEquation(4, 0, 4, LEQMode::YMC);  // x = 0 / 0
    EXPECT_TRUE(std::isnan(eq.X()));
}

}  // namespace
