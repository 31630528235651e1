#pragma once
// A shop: a list of purchasable items built as children of the shop's object from
// shopItemPrefab, and the purchase rule. A purchase needs the level's player controller; it
// deducts the item's cost unless the item is bought already (buying a bought item again is free
// and re-runs its purchase effects) or costs nothing, then the concrete shop records it and the
// list is rebuilt.
//
// Item i of the list is placed at firstItemPosition + i * itemSpacing (canvas units, on the
// item's own UiRect anchors), so a shop lists its items without a layout component.

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Template;
}
namespace GameFramework {
class PlayerController;
}
class BaseShopItemData;

class BaseShop : public engine::Component {
public:
    // ---- designer data
    std::shared_ptr<const engine::Template> shopItemPrefab;  ///< a template carrying a BaseShopItem
    glm::vec2 firstItemPosition{0.0f};                       ///< canvas units
    glm::vec2 itemSpacing{0.0f, -260.0f};                    ///< canvas units between two items

    // ---- state
    engine::Ref<GameFramework::PlayerController> player;  ///< the level's player controller

    /// Takes the level's player controller; without one logs
    /// "PlayerController is required for Shop to work!" and leaves the shop unable to sell.
    void InitShop();
    /// Destroys every listed item (every child of the shop's object).
    void ClearShop();
    /// Lists one item: the template as a new child, given this shop and `shopItemData`.
    void InstantiateShopItem(std::unique_ptr<BaseShopItemData> shopItemData);
    /// Rebuilds the list (empty without a player).
    void UpdateShop();
    /// False without a player, or when `deductFunds` and the player cannot pay the cost;
    /// otherwise records the purchase, rebuilds the list and returns true.
    bool OnBuy(const BaseShopItemData& shopItemData, bool deductFunds);

protected:
    /// Lists the shop's items through InstantiateShopItem.
    virtual void UpdateShopItems() = 0;
    /// Records the purchase of `itemName` by `buyer` and runs its effects.
    virtual void OnShopItemBought(GameFramework::PlayerController& buyer, const std::string& itemName) = 0;
};
