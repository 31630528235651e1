/*
 * Solves a line for one unknown, at construction by mode and later through whichever Evaluate
 * function is called.
 */
#include "GameFramework/ClickerModule/LinearEquation.h"

namespace GameFramework::ClickerModule {

// The mode decides what each argument means: (2, 3, 4) as MXC gives y = 10, while (10, 3, 4) as
// YXC gives m = 2.
LinearEquation::LinearEquation(float f1, float f2, float f3, LEQMode mode) : cm(mode) {
    switch (mode) {
        case LEQMode::MXC:
            m = f1;
            x = f2;
            c = f3;
            Evaluate();
            break;
        case LEQMode::YXC:
            y = f1;
            x = f2;
            c = f3;
            EvaluateM();
            break;
        case LEQMode::YMC:
            y = f1;
            m = f2;
            c = f3;
            EvaluateX();
            break;
        case LEQMode::YMX:
            y = f1;
            m = f2;
            x = f3;
            EvaluateC();
            break;
    }
}

// Ignores cm and replaces the stored y.
float LinearEquation::Evaluate() { return y = m * x + c; }
float LinearEquation::EvaluateM() { return m = (y - c) / x; }
float LinearEquation::EvaluateX() { return x = (y - c) / m; }
float LinearEquation::EvaluateC() { return c = y - m * x; }

}  // namespace GameFramework::ClickerModule
