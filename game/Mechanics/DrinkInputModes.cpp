/*
 * Switches a drink object's input modes as one group, indices 0 to kDrinkInputModeCount - 1. A
 * null object or one without the component is skipped silently.
 */
#include "Mechanics/DrinkInputModes.h"

#include "engine/core/SceneObject.h"
#include "GameFramework/EC/InputTranslation/InputTranslationComponent.h"

namespace Mechanics {

void SetDrinkInputModes(engine::SceneObject* object, bool active) {
    auto* itc = object ? object->getComponent<GameFramework::EC::InputTranslationComponent>() : nullptr;
    if (!itc) return;
    for (int i = 0; i < kDrinkInputModeCount; ++i) {
        if (active)
            itc->ActivateMode(i);
        else
            itc->DeactivateMode(i);
    }
}

}  // namespace Mechanics
