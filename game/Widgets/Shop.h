#pragma once
// The designer's shop: items listed in shopItems, optionally kept bought across restarts in the
// save entry "shopItems" (written on every purchase). With a save entry, names, costs and bought
// flags come from the save and pictures from shopItems at the same position; a saved item past
// the end of shopItems has no picture, and items of shopItems past the end of the save (added
// since it was written) are listed after the saved ones, not bought. Without the save entry, purchases are kept in shopItems
// for the shop's lifetime.

#include <string>
#include <vector>

#include "Widgets/BaseShop.h"
#include "GameFramework/ShopItemInfo.h"

class Shop : public BaseShop {
public:
    static constexpr const char* kSaveKey = "shopItems";

    std::vector<ShopItemInfo> shopItems;         ///< editor-set
    std::vector<ShopItemInfo> currentShopItems;  ///< what is listed: the save's copy or shopItems
    bool serializeShopItems = false;

    /// The onBuyItem hook of the first editor-set item named `name`, or null.
    engine::EventHook<>* GetItemEventFromName(const std::string& name);

protected:
    void UpdateShopItems() override;
    void OnShopItemBought(GameFramework::PlayerController& buyer, const std::string& itemName) override;

private:
    void LoadCurrentItems();
};
