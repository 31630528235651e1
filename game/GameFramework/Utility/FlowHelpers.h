#pragma once
#include "engine/core/EventHookHolder.h"

namespace GameFramework::Utility::FlowHelpers {

inline bool Invert(bool inBool) { return !inBool; }
/// Runs the holder's hook when `condition` holds (and the holder exists).
void ExecuteIfTrue(bool condition, engine::EventHookHolder* ueh);
void ExecuteIfFalse(bool condition, engine::EventHookHolder* ueh);
/// Runs `onTrue`'s hook when `condition` holds, else `onFalse`'s (each when it exists).
void ConditionalExecute(bool condition, engine::EventHookHolder* onTrue, engine::EventHookHolder* onFalse);
inline float Div(float numerator, float denominator) { return numerator / denominator; }

}  // namespace GameFramework::Utility::FlowHelpers
