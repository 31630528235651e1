#pragma once

#include <cstdint>
#include <string>

struct ShopItemInfo {
    std::string itemName = "Item";
    int32_t itemCost = 0;
    bool isItemBought = false;

    bool operator==(const ShopItemInfo&) const = default;
};
