/*
 * Fills a shop with three hard-coded items and answers a purchase by comparing the item's name
 * with the same strings.
 */
#include "Widgets/TestShop.h"

#include <memory>

#include "Widgets/ShopItemData.h"
#include "engine/core/Log.h"

// Each name must equal, letter for letter, a string tested in OnShopItemBought; a name that
// matches none runs no hook.
void TestShop::UpdateShopItems() {
    InstantiateShopItem(std::make_unique<TestShopItemData>("Auto Fasten", 200, false));
    InstantiateShopItem(std::make_unique<TestShopItemData>("Manual Fasten", 100, false));
    InstantiateShopItem(std::make_unique<TestShopItemData>("Linear Amount", 300, false));
}

void TestShop::OnShopItemBought(GameFramework::PlayerController&, const std::string& itemName) {
    if (itemName == "Auto Fasten") {
        engine::log::info("Auto Fasten bought.");
        onBuyTT1.invoke();
    } else if (itemName == "Manual Fasten") {
        engine::log::info("Manual Fasten bought.");
        onBuyTT2.invoke();
    } else if (itemName == "Linear Amount") {
        engine::log::info("Linear Fasten bought.");
        onBuyTT3.invoke();
    }
}
