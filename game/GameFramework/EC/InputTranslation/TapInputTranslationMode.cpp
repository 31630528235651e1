/*
 * Passes a stroke's end record to the onTap hook if the mode is active and the stroke was a tap.
 */
#include "GameFramework/EC/InputTranslation/TapInputTranslationMode.h"

#include "GameFramework/InputFramework/InputEventData.h"

namespace GameFramework::EC {

void TapInputTranslationMode::OnInputEvent(InputFramework::InputEventData* ied) {
    if (!isActive) return;
    // A null record also gives null here and is dropped.
    const auto* end = dynamic_cast<const InputFramework::SwipingEndData*>(ied);
    if (end && end->WasTap()) onTap.invoke(ied);
}

void TapInputTranslationMode::OnCleanup() {
    onTap.calls().clear();
    onTap.removeAllListeners();
}

}  // namespace GameFramework::EC
