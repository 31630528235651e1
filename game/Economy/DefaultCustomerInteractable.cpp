#include "Economy/DefaultCustomerInteractable.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

void DefaultCustomerInteractable::onCreate() {
    // Objects of a scene are created in scene order: the manager may not have come up yet, so
    // inactive objects are searched too (its lists exist from its construction).
    customerInteractablesManager = world().findObjectOfType<CustomerInteractablesManager>(true);
    if (!customerInteractablesManager)
        engine::log::error("No CustomerInteractablesManager in the scene for the customer spot " + sceneObject().name() +
                           "! In DefaultCustomerInteractable.");
}

void DefaultCustomerInteractable::onEnable() {
    if (CustomerInteractablesManager* manager = customerInteractablesManager.get()) manager->RegisterInteractable(this);
}

void DefaultCustomerInteractable::onDisable() {
    if (CustomerInteractablesManager* manager = customerInteractablesManager.get()) manager->UnregisterInteractable(this);
}

void DefaultCustomerInteractable::onDestroy() { onDisable(); }

void DefaultCustomerInteractable::FreeInteractable() {
    if (CustomerInteractablesManager* manager = customerInteractablesManager.get()) manager->FreeCustomerInteractable(this);
}

glm::vec3 DefaultCustomerInteractable::GetInteractableLocation() const { return transform().position(); }

engine::Transform* DefaultCustomerInteractable::GetLookAtTarget() const {
    engine::SceneObject* target = lookAtTargetLocation.get();
    return target ? &target->transform() : nullptr;
}
