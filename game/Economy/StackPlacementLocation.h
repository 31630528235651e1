#pragma once
// A spot (trigger volume) where a carrier sets down the top item of its stack: a display slot, a
// customer's table. It takes one item, optionally shows it, and reports the fill.

#include <optional>
#include <vector>

#include "Economy/StackableItemDescription.h"
#include "engine/core/Component.h"
#include "engine/core/EventHook.h"

class StackPlacementLocation : public engine::Component {
public:
    /// Kinds this spot accepts (the assets themselves). Unset accepts everything; a present but
    /// empty list accepts nothing.
    std::optional<std::vector<StackableItemRef>> accptableStackableItems;
    bool showMeshOnPlace = false;
    bool isFilled = false;
    engine::EventHook<> onFill;

    bool IsFilled() const { return isFilled; }
    void SetIsFilled(bool value) { isFilled = value; }
    /// The item last placed here (null before the first placement).
    const StackableItemRef& PlacedItem() const { return placedItem; }

    void onTriggerEnter(engine::Collider& other) override;

private:
    void ShowOccupier(const StackableItemDescription& item);
    StackableItemRef placedItem;
};
