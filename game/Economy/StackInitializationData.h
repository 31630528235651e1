#pragma once
#include <vector>

#include "Economy/NumberedStackableItem.h"

/// What a stack holds when it is created, pushed in list order.
struct StackInitializationData {
    std::vector<NumberedStackableItem> stackItems;

    const std::vector<NumberedStackableItem>& StackItems() const { return stackItems; }
    std::vector<NumberedStackableItem>& StackItems() { return stackItems; }
};
