/*
 * Copies an item's data into its widgets, skipping unset ones; each UpdateItem accepts one data
 * type and leaves the widgets alone otherwise.
 */
#include "Widgets/ShopItem.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace {
void showTexts(BaseShopItem& item, const BaseShopItemData& data) {
    if (engine::ui::UiText* name = item.itemNameText.get()) name->setText(data.ItemName());
    if (engine::ui::UiText* cost = item.itemCostText.get()) cost->setText(std::to_string(data.ItemCost()));
}
}  // namespace

void ShopItem::UpdateItem() {
    // The cast gives null for missing data as well as for another type, so one test covers both.
    const auto* data = dynamic_cast<const ShopItemData*>(shopItemData.get());
    if (!data) return;
    showTexts(*this, *data);
    if (engine::ui::UiImage* image = itemImage.get()) data->ItemSprite().ApplyTo(*image);
    isBought = data->ItemBought();
    // Also brings the panel back when the new data is not bought.
    if (engine::SceneObject* panel = itemCostPanel.get()) panel->setActive(!isBought);
}

void TestShopItem::UpdateItem() {
    const auto* data = dynamic_cast<const TestShopItemData*>(shopItemData.get());
    if (data) showTexts(*this, *data);
}
