#pragma once
// A designer timer: StartTimer waits `time` seconds (game time, or real time with
// unscaledTime, which keeps running while the game is paused) and then fires onTimerElapsed.
// Each call starts its own wait, so two calls fire twice. With invokeAtGameStart the hook fires
// at once when the game starts (no wait). The waits are routines of this component: they end
// with it or when its object is deactivated.

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Routine.h"

class Timer : public engine::Component {
public:
    static constexpr float kDefaultSeconds = 2.5f;

    engine::EventHook<> onTimerElapsed;
    float time = kDefaultSeconds;  ///< seconds, >= 0
    bool unscaledTime = false;
    bool invokeAtGameStart = false;

    void StartTimer();
    /// Fires onTimerElapsed now.
    void Execute() { onTimerElapsed.invoke(); }
    /// Called by name when the game starts.
    void GameStart();

private:
    engine::Routine Wait(float seconds, bool unscaled);
};
