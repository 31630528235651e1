#pragma once
// A place a walk-in customer can book: a seat, a counter, an item put on display. Implemented by
// components only (the manager keeps them as checked references to the component), so a spot
// whose object is destroyed reads as gone instead of dangling.

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

class ICustomerInteractable {
public:
    virtual ~ICustomerInteractable() = default;

    /// Hands the spot back to its manager's free list.
    virtual void FreeInteractable() = 0;
    /// World position a customer walks to, metres.
    virtual glm::vec3 GetInteractableLocation() const = 0;
    /// The transform a customer faces while it stays, or null.
    virtual engine::Transform* GetLookAtTarget() const = 0;
};
