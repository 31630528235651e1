#pragma once
#include <cstdint>
#include <string>

/// A run without window or sound: loads a scene and ticks it at a fixed frame time.
struct HeadlessRunOptions {
    std::string contentDir = "content";
    int scene = 0;
    int frames = 600;
    uint64_t seed = 1;
    float frameSeconds = 1.0f / 60.0f;
};

/// Returns the process exit code; prints a one-line summary on stdout.
int runHeadless(const HeadlessRunOptions& options);
