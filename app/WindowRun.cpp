#include "WindowRun.h"

#include <algorithm>
#include <cstdio>

#include <SDL.h>

#include "GameSession.h"
#include "HeadlessRun.h"
#include "engine/render/Window.h"

namespace {
constexpr int kAwayWaitMilliseconds = 100;
}  // namespace

int runWindow(const RunOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "hatarena: SDL could not start (%s); running headless\n", SDL_GetError());
        return runHeadless(options);
    }
    engine::render::WindowDesc desc;
    desc.width = options.width;
    desc.height = options.height;
    auto window = engine::render::Window::create(desc);
    if (!window) {
        SDL_Quit();
        return runHeadless(options);
    }
    int code = 0;
    {
        GameSession session(options, window.get());
        if (!session.start()) {
            code = 1;
        } else {
            uint64_t last = SDL_GetPerformanceCounter();
            const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
            for (int frame = 0; !window->closeRequested() && !session.recordingFull() &&
                                (options.frames == 0 || frame < options.frames);
                 ++frame) {
                // Minimised or in the background: no frames until something happens (at most
                // 0.1 s apart, so a close request is still seen). The event stays queued.
                if (session.awayFromWindow()) SDL_WaitEventTimeout(nullptr, kAwayWaitMilliseconds);
                const uint64_t now = SDL_GetPerformanceCounter();
                // A stall (window dragged, app in the background) must not become one huge step.
                const float seconds = std::min(0.1f, static_cast<float>(static_cast<double>(now - last) / frequency));
                last = now;
                session.frame(seconds);
                session.present();
            }
            if (!session.finishRecording()) code = 1;
        }
    }
    window.reset();
    SDL_Quit();
    return code;
}
