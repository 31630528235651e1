#pragma once
// One purchasable item as the designer lists it in a shop, and as the save file keeps it under
// "shopItems". The save keeps only name, cost and the bought flag: a record read back from the
// file has no picture and no hook (the shop takes those from its own list by position), and two
// records are equal when those three members are.

#include <cstdint>
#include <string>

#include "GameFramework/UI/Sprite.h"
#include "engine/core/EventHook.h"

struct ShopItemInfo {
    std::string itemName = "Item";
    int32_t itemCost = 0;
    bool isItemBought = false;
    Sprite itemSprite;              ///< not saved
    engine::EventHook<> onBuyItem;  ///< not saved; runs after every purchase of the item

    const std::string& ItemName() const { return itemName; }
    int32_t ItemCost() const { return itemCost; }
    bool IsItemBought() const { return isItemBought; }

    bool operator==(const ShopItemInfo& other) const {
        return itemName == other.itemName && itemCost == other.itemCost && isItemBought == other.isItemBought;
    }
};
