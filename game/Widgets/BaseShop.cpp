/*
 * Lists items for sale as child objects and handles buying them. InitShop must find a player
 * first, since without one UpdateShop only empties the list and OnBuy refuses. A successful
 * purchase rebuilds the whole list through UpdateShop.
 */
#include "Widgets/BaseShop.h"

#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "Widgets/BaseShopItem.h"
#include "Widgets/ShopItemData.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UiRect.h"

// On failure `player` keeps its earlier value.
void BaseShop::InitShop() {
    GameFramework::LevelManager* level = GameFramework::GameManager::Level();
    GameFramework::PlayerController* controller =
        level && level->HasPlayerController() ? level->playerController.get() : nullptr;
    if (!controller) {
        engine::log::error("PlayerController is required for Shop to work!");
        return;
    }
    player = controller;
}

void BaseShop::ClearShop() {
    for (engine::Transform* child : transform().children()) world().destroy(&child->sceneObject());
}

void BaseShop::InstantiateShopItem(std::unique_ptr<BaseShopItemData> shopItemData) {
    if (!shopItemPrefab) {
        engine::log::error("No shopItemPrefab to list " + shopItemData->ItemName() + " with in the shop on " +
                           sceneObject().name() + ".");
        return;
    }
    // Listed items are the children not yet on their way out (ClearShop's destruction is deferred).
    int index = 0;
    // Counted before the new object is created, so it does not count itself: with two items listed
    // the index is 2, and the third sits at firstItemPosition plus twice itemSpacing.
    for (engine::Transform* child : transform().children())
        if (!child->sceneObject().isDestroyRequested()) ++index;
    engine::SceneObject* object = world().instantiate(*shopItemPrefab, &transform());
    if (!object) return;
    BaseShopItem* item = object->getComponent<BaseShopItem>();
    if (!item) {
        engine::log::error("The shopItemPrefab of the shop on " + sceneObject().name() + " has no shop item.");
        world().destroy(object);
        return;
    }
    if (engine::ui::UiRect* rect = object->getComponent<engine::ui::UiRect>())
        rect->anchoredPosition = firstItemPosition + itemSpacing * static_cast<float>(index);
    // Ownership of the data moves to the item here, so shopItemData must not be used afterwards.
    // UpdateItem follows because Init supplies the data first.
    item->Init(this, std::move(shopItemData));
    item->UpdateItem();
}

void BaseShop::UpdateShop() {
    ClearShop();
    if (player) UpdateShopItems();
}

// Payment comes first, so a refused deduction returns with the list untouched and no item granted.
// With deductFunds false the item is granted without charge.
bool BaseShop::OnBuy(const BaseShopItemData& shopItemData, bool deductFunds) {
    GameFramework::PlayerController* buyer = player.get();
    if (!buyer) return false;
    // The data belongs to a listed item that the rebuild below destroys: keep what is needed.
    const std::string itemName = shopItemData.ItemName();
    // The player controller refuses to deduct nothing, yet a free item is still for sale.
    const int32_t cost = shopItemData.ItemCost();
    if (deductFunds && cost > 0 && !buyer->DeductFunds(cost)) return false;
    OnShopItemBought(*buyer, itemName);
    UpdateShop();
    return true;
}
