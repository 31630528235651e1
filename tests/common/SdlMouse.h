#pragma once
// A real window without a display (the offscreen video driver: GL over EGL) and mouse events
// pushed onto SDL's own queue, as a desktop mouse or xdotool delivers them, for tests of the
// window run's input path. Positions are window pixels, origin top-left.

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <SDL.h>

#include "engine/render/Window.h"

namespace sdltest {

/// The share of its pixel size a test window gets: 1 unless HAT_TEST_WINDOW_SCALE (0 to 1) says
/// less. Software GL under the phone build's emulator fills a 540 x 960 frame in about five
/// seconds, so tools/cross-test.sh draws quarter-size windows; tests that place the mouse in a
/// window scale their positions with it (the input's drag lengths are shares of the width).
inline float windowScale() {
    const char* text = std::getenv("HAT_TEST_WINDOW_SCALE");
    if (!text) return 1.0f;
    char* end = nullptr;
    const float scale = std::strtof(text, &end);
    return end != text && scale > 0.0f && scale <= 1.0f ? scale : 1.0f;
}
inline int scaled(int pixels) { return std::max(1, static_cast<int>(static_cast<float>(pixels) * windowScale() + 0.5f)); }

/// Starts SDL's video on the offscreen driver and opens a hidden portrait window (540 x 960 times
/// windowScale()); null when this machine has no offscreen GL context (SDL stays initialised
/// either way: SDL_Quit after).
inline std::unique_ptr<engine::render::Window> openOffscreenWindow(int width = 540, int height = 960) {
    width = scaled(width);
    height = scaled(height);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return nullptr;
    engine::render::WindowDesc desc;
    desc.width = width;
    desc.height = height;
    desc.hidden = true;
    desc.vsync = false;
    desc.msaaSamples = 0;
    return engine::render::Window::create(desc);
}

/// A left-button press or release; `which` is the mouse id (SDL_TOUCH_MOUSEID for the mouse
/// events SDL makes from touches).
inline void pushMouseButton(Uint32 type, SDL_Point at, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = at.x;
    e.button.y = at.y;
    SDL_PushEvent(&e);
}

inline void pushMouseMotion(SDL_Point at, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = at.x;
    e.motion.y = at.y;
    SDL_PushEvent(&e);
}

}  // namespace sdltest
