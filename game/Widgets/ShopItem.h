#pragma once
// A shop item with a picture: name, cost (decimal), picture, and the cost panel hidden once
// bought.

#include "Widgets/BaseShopItem.h"

namespace engine::ui {
class UiImage;
}

class ShopItem : public BaseShopItem {
public:
    engine::Ref<engine::ui::UiImage> itemImage;

    /// Acts only on ShopItemData.
    void UpdateItem() override;
};

/// Name and cost only; acts only on TestShopItemData.
class TestShopItem : public BaseShopItem {
public:
    void UpdateItem() override;
};
