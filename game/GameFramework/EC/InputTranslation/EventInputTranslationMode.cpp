/*
 * Passes each input record straight to the designer's hook, and empties that hook on cleanup.
 */
#include "GameFramework/EC/InputTranslation/EventInputTranslationMode.h"

namespace GameFramework::EC {

void EventInputTranslationMode::OnInputEvent(InputFramework::InputEventData* ied) { onInput.invoke(ied); }

void EventInputTranslationMode::OnCleanup() {
    onInput.calls().clear();
    onInput.removeAllListeners();
}

}  // namespace GameFramework::EC
