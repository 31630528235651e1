#pragma once
// What a production building makes from what: the raw goods one product unit consumes and the
// product. A plain record in designer data:
//
//   "productionBlueprint": {"itemsConsumed": [{"itemDesc": "items/log.json", "amount": 2}],
//                           "itemProduced": "items/plank.json"}

#include <cstdint>
#include <vector>

#include "Economy/NumberedStackableItem.h"
#include "Economy/StackableItemDescription.h"

struct ProductionBlueprint {
    /// Raw goods per produced unit; an empty list makes products from nothing.
    std::vector<NumberedStackableItem> itemsConsumed;
    StackableItemRef itemProduced;
    /// Multiplier of multipliedItemsCache; -1 while nothing is cached.
    int32_t multiplierCache = -1;
    std::vector<NumberedStackableItem> multipliedItemsCache;

    const std::vector<NumberedStackableItem>& ItemsConsumed() const { return itemsConsumed; }
    void SetItemsConsumed(std::vector<NumberedStackableItem> value);
    const StackableItemRef& ItemProduced() const { return itemProduced; }
    void SetItemProduced(StackableItemRef value) { itemProduced = std::move(value); }

    /// The consumption list with every amount times `multiplier`. The answer is cached per
    /// multiplier, so asking again with the same one (every frame) builds nothing; it stays
    /// valid until the next call with another multiplier or a new consumption list.
    const std::vector<NumberedStackableItem>& GetMultipliedItemsConsumed(int32_t multiplier);
};
