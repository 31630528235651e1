/*
 * Delays a hook with a coroutine that sleeps and then calls Execute.
 */
#include "Widgets/Timer.h"

#include <algorithm>

// Both settings are passed by value, so later edits do not affect a running wait.
void Timer::StartTimer() { startRoutine(Wait(std::max(0.0f, time), unscaledTime)); }

void Timer::GameStart() {
    if (invokeAtGameStart) Execute();
}

engine::Routine Timer::Wait(float seconds, bool unscaled) {
    if (unscaled)
        co_await engine::wait::unscaledSeconds(seconds);
    else
        co_await engine::wait::seconds(seconds);
    Execute();
}
