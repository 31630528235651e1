/*
 * Exposes the speed mode to designer data with its three tuning fields.
 */
#include "GameFramework/ClickerModule/ClickerInputTypes.h"

#include "engine/core/TypeRegistry.h"
#include "GameFramework/ClickerModule/ActionSpeedInputTranslationMode.h"

namespace GameFramework::ClickerModule {

void RegisterClickerInputTypes(engine::TypeRegistry& r) {
    using M = ActionSpeedInputTranslationMode;
    // The target and current factors stay unregistered because they are running state that the
    // mode changes itself, not designer settings.
    r.dataObject<M>("ActionSpeedInputTranslationMode", "InputTranslationMode")
        .fullName("GameFramework.ClickerModule.ActionSpeedInputTranslationMode")
        .field("actionToAffect", &M::actionToAffect)
        .field("effectAmount", &M::effectAmount)
        .field("effectIncreaseSpeed", &M::effectIncreaseSpeed);
}

}  // namespace GameFramework::ClickerModule
