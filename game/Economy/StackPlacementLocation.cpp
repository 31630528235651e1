#include "Economy/StackPlacementLocation.h"

#include <algorithm>
#include <string>

#include "Economy/Stack.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

void StackPlacementLocation::onTriggerEnter(engine::Collider& other) {
    if (isFilled) return;
    Stack* stack = other.sceneObject().getComponent<Stack>();
    if (!stack || stack->Empty()) return;
    if (accptableStackableItems) {
        const StackableItemDescription* top = stack->Items().back().get();
        const auto& list = *accptableStackableItems;
        if (std::none_of(list.begin(), list.end(), [top](const StackableItemRef& a) { return a.get() == top; })) return;
    }
    placedItem = stack->Pop();
    if (showMeshOnPlace && placedItem) ShowOccupier(*placedItem);
    isFilled = true;
    onFill.invoke();
}

void StackPlacementLocation::ShowOccupier(const StackableItemDescription& item) {
    engine::SceneObject& occupier = world().createObject("Occupier", &transform());
    occupier.transform().setLocalPosition(glm::vec3(0.0f));
    occupier.transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The engine's renderers draw one mesh with one material, so each sub-mesh gets a child of
    // the occupier placed and scaled as it is drawn in a stack.
    const size_t pairs = std::min(item.itemStackMesh.size(), item.itemMaterials.size());
    for (size_t i = 0; i < pairs; ++i) {
        const StackMeshPart& part = item.itemStackMesh[i];
        engine::SceneObject& piece = world().createObject("Occupier " + std::to_string(i), &occupier.transform());
        piece.transform().setLocalPosition(part.offset);
        piece.transform().setLocalScale(part.PrimitiveScale());
        auto* renderer = piece.addComponent<engine::render::MeshRenderer>();
        renderer->shape = part.shape;
        renderer->material = item.itemMaterials[i];
    }
    if (!item.isItemCustomerInteractable) return;
    // Customers (a separate module) register their interactable under this name; without that
    // module the placed item is only shown.
    const engine::TypeInfo* interactable = engine::TypeRegistry::instance().find("DefaultCustomerInteractable");
    if (interactable && interactable->createComponent) occupier.attach(interactable->createComponent());
}
