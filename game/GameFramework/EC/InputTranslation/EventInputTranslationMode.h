#pragma once
// Hands every record it is subscribed to to a designer hook (the arena binds the player's
// attack to the fighter's PropComponent.UseProp this way). It translates also while inactive;
// inactivity stops only its per-frame update and the IInputEvent broadcast.

#include "engine/core/EventHook.h"
#include "GameFramework/EC/InputTranslation/InputTranslationMode.h"

namespace GameFramework::EC {

class EventInputTranslationMode : public InputTranslationMode {
public:
    // Designer fields.
    engine::EventHook<InputFramework::InputEventData*> onInput;

    engine::EventHook<InputFramework::InputEventData*>& OnInput() { return onInput; }

    void OnInputEvent(InputFramework::InputEventData* ied) override;
    /// Drops the hook's bound calls and listeners.
    void OnCleanup() override;
};

}  // namespace GameFramework::EC
