#pragma once
// Implemented by components that want every start, update and end record of the active input
// translation modes (they are found by a scene-wide search for each record, see
// InputTranslationMode::OnAnyInput). The record lives only for the call.

namespace GameFramework::InputFramework {

class InputEventData;

class IInputEvent {
public:
    virtual void OnInputEvent(InputEventData& ied) = 0;

protected:
    ~IInputEvent() = default;
};

}  // namespace GameFramework::InputFramework
