#pragma once
// The line y = m·x + c, the standard curve of the clicker economy (maximum amounts and refill
// times per upgrade level, button price tables).
//
// The Evaluate* operations solve for one quantity from the other three, store it and return it.
// They do not guard their divisors: a zero x (EvaluateM) or zero m (EvaluateX, YMC construction)
// yields an infinite or not-a-number float, as plain float arithmetic does.

#include "GameFramework/ClickerModule/LEQMode.h"

namespace GameFramework::ClickerModule {

class LinearEquation {
public:
    float y = 0.0f;  ///< result
    float m = 0.0f;  ///< slope
    float x = 0.0f;  ///< input (an upgrade level in the clicker module)
    float c = 0.0f;  ///< offset
    LEQMode cm = LEQMode::MXC;

    LinearEquation() = default;
    /// f1..f3 are the given quantities in the order of the mode's name; the fourth is derived.
    /// A mode outside the four stores only `cm` and leaves all quantities 0.
    LinearEquation(float f1, float f2, float f3, LEQMode mode);
    /// Same as LinearEquation(1, 1, 1, mode).
    explicit LinearEquation(LEQMode mode) : LinearEquation(1.0f, 1.0f, 1.0f, mode) {}

    float Evaluate();   ///< y = m·x + c
    float EvaluateM();  ///< m = (y − c) / x
    float EvaluateX();  ///< x = (y − c) / m
    float EvaluateC();  ///< c = y − m·x

    float Y() const { return y; }
    float M() const { return m; }
    float X() const { return x; }
    float C() const { return c; }
    void SetY(float value) { y = value; }
    void SetM(float value) { m = value; }
    void SetX(float value) { x = value; }
    void SetC(float value) { c = value; }
};

}  // namespace GameFramework::ClickerModule
