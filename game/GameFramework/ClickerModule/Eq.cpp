#include "GameFramework/ClickerModule/Eq.h"

#include <cmath>

#include "GameFramework/ClickerModule/LinearEquation.h"

namespace GameFramework::ClickerModule {

namespace {
constexpr double kSteepScale = 106.6667;      // curve 3: 106.6667 · e^(k·i) − 166.6667
constexpr double kSteepExponent = 0.9162907;  // ln 2.5
constexpr double kSteepOffset = 166.6667;
}  // namespace

float Eq::Get(int eqIdx, int i) {
    const double purchase = static_cast<double>(i);
    switch (eqIdx) {
        case 1:
            return Nicify(10.0 * purchase);
        case 2: {
            LinearEquation line(1500.0f, static_cast<float>(i), 0.0f, LEQMode::MXC);
            return Nicify(line.Y());
        }
        case 3:
            return Nicify(kSteepScale * std::exp(kSteepExponent * purchase) - kSteepOffset);
        default:
            return 0.0f;
    }
}

float Eq::Nicify(double n) {
    if (n < 5.0) return 5.0f;
    // In double, then exact: fmod is exact and n + 2 minus its remainder is a multiple of 5 that
    // the subtraction represents exactly, so a price never truncates to 4 below a round number.
    const double shifted = n + 2.0;
    return static_cast<float>(shifted - std::fmod(shifted, 5.0));
}

}  // namespace GameFramework::ClickerModule
