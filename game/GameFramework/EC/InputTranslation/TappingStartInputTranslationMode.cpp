/*
 * Forwards input records with the object they hit to the onInput hook, and empties that hook on
 * cleanup.
 */
#include "GameFramework/EC/InputTranslation/TappingStartInputTranslationMode.h"

#include "GameFramework/InputFramework/InputEventData.h"

namespace GameFramework::EC {

void TappingStartInputTranslationMode::OnInputEvent(InputFramework::InputEventData* ied) {
    // A null record is still forwarded, with a null object.
    onInput.invoke(ied, ied ? ied->InputHitGameObject() : nullptr);
}

void TappingStartInputTranslationMode::OnCleanup() {
    onInput.calls().clear();
    onInput.removeAllListeners();
}

}  // namespace GameFramework::EC
