#pragma once
// Shared set-up of the scrubbing tests: an input manager whose Dragging mode (mode 2) turns one
// pixel of finger travel into 0.01 FrameDelta units (the pixel ratio is 10.8 / (100% of 1080
// pixels)), and scripted drags that move the finger by given pixel steps, one step per frame.
//
// FrameDelta points against the finger: a finger moving left by 10 pixels in a frame gives a
// FrameDelta.x of +0.1 in that frame.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/ScriptedInput.h"
#include "TranslationTestSupport.h"

namespace inputtest {

/// FrameDelta units per pixel of the scrub manager's Dragging mode.
inline constexpr float kUnitsPerPixel = 0.01f;

inline constexpr const char* kScrubModes = R"([{"type": "Tapping"},
    {"type": "Dragging", "fullInputScreenWidthPercentage": 100, "inputLimitModifier": 10.8}])";

inline constexpr glm::vec2 kAlongX{1.0f, 0.0f};
inline constexpr glm::vec2 kAlongY{0.0f, 1.0f};

/// Presses at `from` in the script's first frame, then moves the finger once per frame, by
/// -step × `axis` pixels for each of `steps`, and lifts it two frames after the last move (the
/// frame between carries a drag update without motion). So each step arrives as one drag update
/// whose FrameDelta is step × kUnitsPerPixel × `axis`: along kAlongX a step of 10 is the finger
/// moving 10 pixels left and a FrameDelta.x of +0.1.
inline engine::input::ScriptedInput DragAgainst(const std::vector<float>& steps, glm::vec2 axis = kAlongX,
                                                glm::vec2 from = {700.0f, 1000.0f}) {
    engine::input::ScriptedInput script;
    script.press(from, 0.0);
    glm::vec2 at = from;
    double t = 0.0;
    for (float step : steps) {
        t += kFrame;
        at -= step * axis;
        script.moveTo(at, t + kFrame * 0.25);
    }
    script.release(t + kFrame * 1.25);
    return script;
}

}  // namespace inputtest
