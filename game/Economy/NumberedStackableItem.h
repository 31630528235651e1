#pragma once
// A numbered item whose description is read as a stackable one.

#include <memory>

#include "Economy/NumberedItem.h"
#include "Economy/StackableItemDescription.h"

struct NumberedStackableItem : NumberedItem {
    NumberedStackableItem() = default;
    NumberedStackableItem(StackableItemRef desc, int32_t count) : NumberedItem{std::move(desc), count} {}

    /// The description as a stackable one; null when it is missing or of another class.
    StackableItemDescription* StackableItemDesc() const {
        return dynamic_cast<StackableItemDescription*>(itemDesc.get());
    }
    StackableItemRef StackableItemDescRef() const { return std::dynamic_pointer_cast<StackableItemDescription>(itemDesc); }
};
