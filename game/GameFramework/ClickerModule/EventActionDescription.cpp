#include "GameFramework/ClickerModule/EventActionDescription.h"

#include "GameFramework/ClickerModule/Action.h"

namespace GameFramework::ClickerModule {

EventActionDescription::EventActionDescription() {
    // Reads the flag and the hook at perform time, so data loaded after construction counts.
    performAction = [this](Action* action) {
        if (!action) return false;
        if (setActionAmountToZeroOnUse) action->CurrentAmount = 0.0f;
        eventToPerform.invoke(action);
        return true;
    };
}

}  // namespace GameFramework::ClickerModule
