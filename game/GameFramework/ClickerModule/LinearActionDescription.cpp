/*
 * Solves each line anew per call, overwriting its x and y: m 2, c 5 at level 3 gives 11.
 */
#include "GameFramework/ClickerModule/LinearActionDescription.h"

namespace GameFramework::ClickerModule {

void LinearActionDescription::OnValidate() {
    // Captures this, so the function must not outlive the description.
    getMaxAmount = [this](float level) {
        maxAmountEquation.x = level;
        return maxAmountEquation.Evaluate();
    };
    getRechargeRate = [this](float level) {
        rechargeRateEquation.x = level;
        return rechargeRateEquation.Evaluate();
    };
}

}  // namespace GameFramework::ClickerModule
