#pragma once
// The IInputEvent receivers of one world, in the order they were created. A component that
// implements IInputEvent is added when it is created and removed when it is destroyed (the game
// context hears of both from the world), so a record reaches its receivers without a walk of
// the world, a name lookup or a cast.
//
// Dispatch calls every receiver whose component is active and enabled and not being destroyed
// (nor its object), in creation order; receivers created before the world's game context existed
// come first, in scene order. Safe against changes during dispatch: a receiver added while a record is
// dispatched first gets the next record; one removed is not called again, not even later in the
// same dispatch. Removal during dispatch only clears the entry; the list is compacted when the
// outermost dispatch ends. A receiver may dispatch further records from its handler (nested).
// Dispatching allocates nothing; adding may grow the list.

#include <cstddef>
#include <vector>

#include "engine/core/ObjectId.h"

namespace engine {
class Component;
}

namespace GameFramework::InputFramework {

class IInputEvent;
class InputEventData;

class InputReceivers {
public:
    InputReceivers();

    /// Adds `receiver`, implemented by `component`; a component already present is left in place.
    void Add(const engine::Component& component, IInputEvent& receiver);
    /// Removes the receiver of `component`, if present.
    void Remove(const engine::Component& component);
    /// Hands `ied` to every live receiver, in order.
    void Dispatch(InputEventData& ied);
    /// Receivers present (active or not).
    size_t Count() const;

private:
    struct Entry {
        engine::ObjectId component;  // null once removed during a dispatch
        IInputEvent* receiver;       // valid while `component` resolves
    };
    void Compact();

    std::vector<Entry> entries_;
    int dispatching_ = 0;
    bool removedDuringDispatch_ = false;
};

}  // namespace GameFramework::InputFramework
