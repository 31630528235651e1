#pragma once
// One listed item of a shop: its texts, the cost panel shown until it is bought, and the buy
// button's action (OnPressBuy). The shop owns the list; an item lives until the next rebuild.

#include <memory>

#include "Widgets/ShopItemData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class UiText;
}
class BaseShop;

class BaseShopItem : public engine::Component {
public:
    // ---- designer data
    engine::Ref<engine::ui::UiText> itemNameText;
    engine::Ref<engine::ui::UiText> itemCostText;
    engine::Ref<engine::SceneObject> itemCostPanel;

    // ---- state
    engine::Ref<BaseShop> shop;
    std::unique_ptr<BaseShopItemData> shopItemData;
    bool isBought = false;

    void Init(BaseShop* owner, std::unique_ptr<BaseShopItemData> data);
    /// Buys the item from its shop (free when bought already); ignored without shop or data.
    void OnPressBuy();
    /// Shows the data (only the kind of data the item knows).
    virtual void UpdateItem() = 0;
};
