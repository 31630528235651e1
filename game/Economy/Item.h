#pragma once
// A loose item lying in the world (its object has a trigger volume). When a player walks into it
// and the player's stack accepts it and has space, the item joins that stack and its object goes.

#include "Economy/StackableItemDescription.h"
#include "engine/core/Component.h"

class Item : public engine::Component {
public:
    StackableItemRef itemDesc;

    const StackableItemRef& ItemDesc() const { return itemDesc; }
    void SetItemDesc(StackableItemRef value) { itemDesc = std::move(value); }

    /// True once the item has been put on a stack; its object is being destroyed and it must
    /// not be taken a second time (two colliders of one player can enter in the same step).
    bool IsConsumed() const { return consumed; }
    /// Marks the item taken and destroys its object (at the end of the frame).
    void Consume();

    void onTriggerEnter(engine::Collider& other) override;

private:
    bool consumed = false;
};
