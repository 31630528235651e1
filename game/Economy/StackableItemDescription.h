#pragma once
// An item kind that can lie in a stack: how it is drawn there and how much height it adds.

#include <vector>

#include "Economy/ItemDescription.h"
#include "Economy/StackMeshPart.h"
#include "engine/render/MaterialInstance.h"

class StackableItemDescription : public ItemDescription {
public:
    /// The mesh drawn in a stack, as sub-meshes; empty draws nothing.
    std::vector<StackMeshPart> itemStackMesh;
    /// One per sub-mesh: material i on sub-mesh i. Extra entries on either side are not drawn.
    std::vector<engine::render::MaterialInstance> itemMaterials;
    /// Height the item adds to a stack, world units (metres), >= 0.
    float itemStackSize = 1.0f;
    /// A placed copy of the item can be used by customers.
    bool isItemCustomerInteractable = true;

    const std::vector<StackMeshPart>& ItemStackMesh() const { return itemStackMesh; }
    void SetItemStackMesh(std::vector<StackMeshPart> value) { itemStackMesh = std::move(value); }
    const std::vector<engine::render::MaterialInstance>& ItemMaterials() const { return itemMaterials; }
    void SetItemMaterials(std::vector<engine::render::MaterialInstance> value) { itemMaterials = std::move(value); }
    float ItemStackSize() const { return itemStackSize; }
    void SetItemStackSize(float value) { itemStackSize = value; }
    bool IsItemCustomerInteractable() const { return isItemCustomerInteractable; }
    void SetIsItemCustomerInteractable(bool value) { isItemCustomerInteractable = value; }
};

using StackableItemRef = std::shared_ptr<StackableItemDescription>;
