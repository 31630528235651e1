#pragma once
// An event description whose maximum amount and refill time follow two linear equations of the
// upgrade level: OnValidate binds getMaxAmount(level) to maxAmountEquation with x = level, and
// getRechargeRate(level) likewise to rechargeRateEquation. Until OnValidate runs the functions
// are unset (CreateAction runs it).
//
// Data fields (besides the event description's): "maxAmountEquation", "rechargeRateEquation",
// each {"m": .., "x": .., "c": .., "y": .., "cm": "MXC"}.

#include "GameFramework/ClickerModule/EventActionDescription.h"
#include "GameFramework/ClickerModule/LinearEquation.h"

namespace GameFramework::ClickerModule {

class LinearActionDescription : public EventActionDescription {
public:
    LinearEquation maxAmountEquation{LEQMode::MXC};     ///< amount units per level
    LinearEquation rechargeRateEquation{LEQMode::MXC};  ///< seconds per level

    void OnValidate() override;
};

}  // namespace GameFramework::ClickerModule
