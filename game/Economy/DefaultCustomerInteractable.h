#pragma once
// A customer spot at its own object's position (a chair, a counter place, an item on display).
// It is listed as free with the scene's CustomerInteractablesManager while it is enabled on an
// active object, and leaves the manager's lists when disabled or destroyed, so customers never
// book or walk to a spot that is gone.

#include "Economy/CustomerInteractablesManager.h"
#include "Economy/ICustomerInteractable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class DefaultCustomerInteractable : public engine::Component, public ICustomerInteractable {
public:
    engine::Ref<engine::SceneObject> lookAtTargetLocation;  ///< what a staying customer faces; may be unset
    engine::Ref<CustomerInteractablesManager> customerInteractablesManager;  ///< found on creation

    void FreeInteractable() override;
    glm::vec3 GetInteractableLocation() const override;
    engine::Transform* GetLookAtTarget() const override;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};
