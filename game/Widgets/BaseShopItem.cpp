#include "Widgets/BaseShopItem.h"

#include "Widgets/BaseShop.h"

void BaseShopItem::Init(BaseShop* owner, std::unique_ptr<BaseShopItemData> data) {
    shop = owner;
    shopItemData = std::move(data);
}

void BaseShopItem::OnPressBuy() {
    BaseShop* owner = shop.get();
    if (!owner || !shopItemData) return;
    // A bought item is bought again for free, which re-runs its purchase effects (equipping).
    owner->OnBuy(*shopItemData, !shopItemData->ItemBought());
}
