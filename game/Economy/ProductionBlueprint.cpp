/*
 * Scales a blueprint's consumption list and keeps the last scaled copy for repeated calls with the
 * same multiplier.
 */
#include "Economy/ProductionBlueprint.h"

void ProductionBlueprint::SetItemsConsumed(std::vector<NumberedStackableItem> value) {
    itemsConsumed = std::move(value);
    multiplierCache = -1;  // the cached list was made from the old one
}

const std::vector<NumberedStackableItem>& ProductionBlueprint::GetMultipliedItemsConsumed(int32_t multiplier) {
    if (multiplier == multiplierCache && multipliedItemsCache.size() == itemsConsumed.size()) return multipliedItemsCache;
    multipliedItemsCache = itemsConsumed;
    // Only the copy is scaled: 2 logs per unit at multiplier 3 become 6 here.
    for (NumberedStackableItem& entry : multipliedItemsCache) entry.amount *= multiplier;
    multiplierCache = multiplier;
    return multipliedItemsCache;
}
