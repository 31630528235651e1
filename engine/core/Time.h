#pragma once
#include <cstdint>

namespace engine {

/// The world's clocks. All durations in seconds.
struct Time {
    /// Scaled length of the current frame; inside the physics step it reads the fixed step.
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    /// Length of one physics step, scaled time (default 0.02 s = 50 Hz).
    float fixedDeltaTime = 0.02f;
    /// 0 pauses scaled time and physics; 1 is real time.
    float timeScale = 1.0f;
    /// A longer frame is cut to this much scaled time, so a stall does not run hundreds of steps.
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0.0;          // scaled seconds since the world started
    double unscaledTime = 0.0;  // real seconds since the world started
    double fixedTime = 0.0;     // scaled seconds simulated by physics steps
    uint64_t frameCount = 0;
    bool inPhysicsStep = false;
};

}  // namespace engine
