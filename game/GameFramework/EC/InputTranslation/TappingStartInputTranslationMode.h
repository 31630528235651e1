#pragma once
// Hands every record it is subscribed to, with the object its ray hit, to a designer hook.
// Nothing restricts it to tap starts: the designer connects it to the start event of a Tapping
// mode with requiresRaycast on. Like the event mode it translates also while inactive.

#include "engine/core/EventHook.h"
#include "GameFramework/EC/InputTranslation/InputTranslationMode.h"

namespace engine {
class SceneObject;
}

namespace GameFramework::EC {

class TappingStartInputTranslationMode : public InputTranslationMode {
public:
    // Designer fields.
    engine::EventHook<InputFramework::InputEventData*, engine::SceneObject*> onInput;

    engine::EventHook<InputFramework::InputEventData*, engine::SceneObject*>& OnInput() { return onInput; }

    void OnInputEvent(InputFramework::InputEventData* ied) override;
    void OnCleanup() override;
};

}  // namespace GameFramework::EC
