#pragma once
#include <cstdint>
#include <string>

/// How the game runs: a window, or headless at a fixed frame time (tests, CI, screenshots).
struct RunOptions {
    std::string contentDir = "content";
    int scene = 0;
    bool headless = false;
    int frames = 600;                  // headless and screenshot runs; 0 = until closed (window)
    uint64_t seed = 1;
    float frameSeconds = 1.0f / 60.0f;  // fixed frame time of headless runs
    int width = 540;                   // window / screenshot size in pixels (portrait phone)
    int height = 960;
    std::string screenshot;            // write the last frame as PNG (renders offscreen)
    std::string autopilot;             // a scripted-input JSON file played from the first frame
    int level = 0;                     // > 0: start at this level on a temporary save (LevelSave.h)
    bool autoplay = false;             // headless: the player's fighter plays levels by itself
    int firstLevel = 0;                // autoplay: levels firstLevel..lastLevel, in order
    int lastLevel = 0;
    std::string report;                // autoplay: the per-match JSON report file; empty = none
    std::string record;                // write the run's replay file here when it ends
    std::string replay;                // play this replay file back headless instead of a run
};
