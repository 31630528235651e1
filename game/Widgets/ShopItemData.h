#pragma once
// What a shop hands to one of its listed items: name, cost and bought flag, plus whatever the
// kind of item shows. An item shows only the kind of data it knows (ShopItem: ShopItemData).

#include <cstdint>
#include <string>

#include "GameFramework/UI/Sprite.h"

class BaseShopItemData {
public:
    BaseShopItemData() = default;
    BaseShopItemData(std::string name, int32_t cost, bool bought)
        : itemName(std::move(name)), itemCost(cost), itemBought(bought) {}
    virtual ~BaseShopItemData() = default;

    std::string itemName;
    int32_t itemCost = 0;  ///< funds, >= 0
    bool itemBought = false;

    const std::string& ItemName() const { return itemName; }
    int32_t ItemCost() const { return itemCost; }
    bool ItemBought() const { return itemBought; }
};

class ShopItemData : public BaseShopItemData {
public:
    ShopItemData() = default;
    ShopItemData(std::string name, int32_t cost, bool bought, Sprite sprite)
        : BaseShopItemData(std::move(name), cost, bought), itemSprite(sprite) {}

    Sprite itemSprite;

    const Sprite& ItemSprite() const { return itemSprite; }
};

class TestShopItemData : public BaseShopItemData {
public:
    using BaseShopItemData::BaseShopItemData;
};
