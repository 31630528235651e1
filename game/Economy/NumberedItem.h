#pragma once
// A description with a count: "3 × wood" in recipes, orders and initial stack contents.

#include <cstdint>

#include "Economy/ItemDescription.h"

struct NumberedItem {
    ItemDescriptionRef itemDesc;
    int32_t amount = 0;  ///< items, >= 0

    const ItemDescriptionRef& ItemDesc() const { return itemDesc; }
    void SetItemDesc(ItemDescriptionRef value) { itemDesc = std::move(value); }
    int32_t Amount() const { return amount; }
    void SetAmount(int32_t value) { amount = value; }
};
