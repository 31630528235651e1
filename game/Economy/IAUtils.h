#pragma once
// Sale helper of the idle-arcade shop: turns a sold item into the level player's funds.

#include "engine/core/Component.h"

class ItemDescription;
class Item;

class IAUtils : public engine::Component {
public:
    /// Adds the item's itemSellingPrice to the level player's funds. Without an item, a level
    /// manager or a player it logs why and pays nothing; a price of 0 or less pays nothing.
    /// Returns whether funds were added.
    static bool SellItem(const ItemDescription* item);
    /// The same for a loose item (a designer hook passing the Item component).
    void SellLooseItem(Item* item);
};
