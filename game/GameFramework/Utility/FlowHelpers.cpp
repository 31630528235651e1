/*
 * Runs event hooks according to a flag: the condition selects at most one holder, and a null
 * holder on the selected side makes the call do nothing.
 */
#include "GameFramework/Utility/FlowHelpers.h"

namespace GameFramework::Utility::FlowHelpers {

void ExecuteIfTrue(bool condition, engine::EventHookHolder* ueh) {
    if (condition && ueh) ueh->Execute();
}

void ExecuteIfFalse(bool condition, engine::EventHookHolder* ueh) {
    if (!condition && ueh) ueh->Execute();
}

void ConditionalExecute(bool condition, engine::EventHookHolder* onTrue, engine::EventHookHolder* onFalse) {
    if (condition) {
        if (onTrue) onTrue->Execute();
    } else if (onFalse) {
        onFalse->Execute();
    }
}

}  // namespace GameFramework::Utility::FlowHelpers
