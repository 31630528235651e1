#pragma once
// Implemented by components that want every start, update and end record of the active input
// translation modes. Such a component is registered with its world's receivers when it is
// created and removed when it is destroyed (InputReceivers.h); while active and enabled it gets
// every record. The record lives only for the call.

namespace GameFramework::InputFramework {

class InputEventData;

class IInputEvent {
public:
    virtual void OnInputEvent(InputEventData& ied) = 0;

protected:
    ~IInputEvent() = default;
};

}  // namespace GameFramework::InputFramework
