#include "Widgets/Shop.h"

#include <memory>

#include "GameFramework/SaveManager.h"
#include "Widgets/ShopItemData.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

using GameFramework::SaveManager;

engine::EventHook<>* Shop::GetItemEventFromName(const std::string& name) {
    for (ShopItemInfo& item : shopItems)
        if (item.itemName == name) return &item.onBuyItem;
    return nullptr;
}

void Shop::LoadCurrentItems() {
    if (!serializeShopItems) {
        currentShopItems = shopItems;
        return;
    }
    SaveValue saved = SaveManager::HandleSave(kSaveKey, ShopItemList(shopItems));
    if (ShopItemList* list = std::get_if<ShopItemList>(&saved)) {
        currentShopItems = std::move(*list);
        // Items added to the shop after the save was written would otherwise never be listed.
        for (size_t k = currentShopItems.size(); k < shopItems.size(); ++k) currentShopItems.push_back(shopItems[k]);
        return;
    }
    // No save manager (already reported) or a foreign value under the key: list the designer's
    // items, and the next purchase stores a proper list.
    if (!std::holds_alternative<std::monostate>(saved))
        engine::log::error(std::string("The save entry \"") + kSaveKey + "\" is not a list of shop items; the shop on " +
                           sceneObject().name() + " lists its own items.");
    currentShopItems = shopItems;
}

void Shop::UpdateShopItems() {
    LoadCurrentItems();
    for (size_t k = 0; k < currentShopItems.size(); ++k) {
        const ShopItemInfo& item = currentShopItems[k];
        // A save may list more items than this shop's list (items removed since): no picture.
        const Sprite sprite = k < shopItems.size() ? shopItems[k].itemSprite : Sprite{};
        InstantiateShopItem(std::make_unique<ShopItemData>(item.itemName, item.itemCost, item.isItemBought, sprite));
    }
}

namespace {
/// Marks every entry named `itemName` bought; true when there was one.
bool markBought(std::vector<ShopItemInfo>& items, const std::string& itemName) {
    bool marked = false;
    for (ShopItemInfo& item : items)
        if (item.itemName == itemName) {
            item.isItemBought = true;
            marked = true;
        }
    return marked;
}
}  // namespace

void Shop::OnShopItemBought(GameFramework::PlayerController&, const std::string& itemName) {
    const bool marked = markBought(currentShopItems, itemName);
    // Without the save, the designer's list is what the next rebuild lists: it keeps the flag,
    // or the item would be for sale again (and charged again) right after its purchase.
    if (!serializeShopItems) markBought(shopItems, itemName);
    if (marked && serializeShopItems) {
        SaveManager::Set(kSaveKey, ShopItemList(currentShopItems));
        SaveManager::Save();
    }
    if (engine::EventHook<>* hook = GetItemEventFromName(itemName)) hook->invoke();
}
