#pragma once
// A fixed three-item shop for trying the shop screens: "Auto Fasten" for 200, "Manual Fasten"
// for 100 and "Linear Amount" for 300, none bought, each purchase logged and running its hook.

#include <string>

#include "Widgets/BaseShop.h"
#include "engine/core/EventHook.h"

class TestShop : public BaseShop {
public:
    engine::EventHook<> onBuyTT1;  ///< "Auto Fasten"
    engine::EventHook<> onBuyTT2;  ///< "Manual Fasten"
    engine::EventHook<> onBuyTT3;  ///< "Linear Amount"

protected:
    void UpdateShopItems() override;
    void OnShopItemBought(GameFramework::PlayerController& buyer, const std::string& itemName) override;
};
