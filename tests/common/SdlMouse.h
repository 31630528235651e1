#pragma once
// A real window without a display (the offscreen video driver: GL over EGL) and mouse events
// pushed onto SDL's own queue, as a desktop mouse or xdotool delivers them, for tests of the
// window run's input path. Positions are window pixels, origin top-left.

#include <cstdlib>
#include <memory>

#include <SDL.h>

#include "engine/render/Window.h"

namespace sdltest {

/// Starts SDL's video on the offscreen driver and opens a hidden portrait window; null when this
/// machine has no offscreen GL context (SDL stays initialised either way: SDL_Quit after).
inline std::unique_ptr<engine::render::Window> openOffscreenWindow(int width = 540, int height = 960) {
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
