#pragma once
// A kind of goods as designers describe it: name, text, icon and prices. Descriptions are shared
// assets: every stack, storage and customer that names the same file holds the same object (see
// ItemDescriptionAssets.h), so editing one through its setters changes it for all of them.
//
// Identity: typed look-ups (HasItem, GetCountOfItem, PopItemOfType, typed Take) treat two
// descriptions as the same kind when they are of the same most-derived class (SameItemKind);
// acceptance lists compare the assets themselves (pointer equality).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/DataObject.h"
#include "engine/core/Template.h"

class ItemDescription : public engine::DataObject {
public:
    std::string itemName = "DefaultResource";
    std::string itemAbout = "This is the default item.";
    /// Content-relative picture path for shop and order bubbles; empty = none.
    std::string itemIcon;
    int32_t itemUnitPrice = 10;      ///< funds per unit
    int32_t itemPurchasePrice = 10;  ///< funds the player pays
    int32_t itemSellingPrice = 10;   ///< funds the player receives
    /// Template of the loose item lying in the world; may be null.
    std::shared_ptr<const engine::Template> itemPrefab;

    const std::string& ItemName() const { return itemName; }
    void SetItemName(std::string value) { itemName = std::move(value); }
    const std::string& ItemAbout() const { return itemAbout; }
    void SetItemAbout(std::string value) { itemAbout = std::move(value); }
    const std::string& ItemIcon() const { return itemIcon; }
    void SetItemIcon(std::string value) { itemIcon = std::move(value); }
    int32_t ItemUnitPrice() const { return itemUnitPrice; }
    void SetItemUnitPrice(int32_t value) { itemUnitPrice = value; }
    int32_t ItemPurchasePrice() const { return itemPurchasePrice; }
    void SetItemPurchasePrice(int32_t value) { itemPurchasePrice = value; }
    int32_t ItemSellingPrice() const { return itemSellingPrice; }
    void SetItemSellingPrice(int32_t value) { itemSellingPrice = value; }
    const std::shared_ptr<const engine::Template>& ItemPrefab() const { return itemPrefab; }
    void SetItemPrefab(std::shared_ptr<const engine::Template> value) { itemPrefab = std::move(value); }
};

using ItemDescriptionRef = std::shared_ptr<ItemDescription>;

/// True when both exist and are of the same most-derived class (not necessarily the same asset).
bool SameItemKind(const ItemDescription* a, const ItemDescription* b);
