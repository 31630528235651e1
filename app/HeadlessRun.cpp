/*
 * Runs a GameSession for up to a set number of frames without showing anything, then takes the
 * optional screenshot, prints the summary and closes the recording. A hidden window is created
 * only when a screenshot is asked for; otherwise the session gets a null window. A failed start,
 * screenshot or recording makes the exit code 1.
 */
#include "HeadlessRun.h"

#include <cstdio>
#include <cstdlib>

#include <SDL.h>

#include "GameSession.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Window.h"
#include "GameFramework/EC/Core/Entity.h"

namespace {
void printSummary(GameSession& session, const RunOptions& options, int frames) {
    engine::World& world = session.world();
    const auto entities = world.findObjectsOfType<GameFramework::EC::Entity>();
    int initialised = 0;
    for (auto* e : entities) initialised += e->IsEntityInitialized() ? 1 : 0;
    std::printf("hatarena: scene %d (%s) ran %d frames, %.2f s, %zu objects, %d of %zu entities initialised, seed %llu\n",
                world.scenes().activeSceneBuildIndex(),
                world.scenes().sceneName(world.scenes().activeSceneBuildIndex()).c_str(), frames, world.time().time,
                world.objectCount(), initialised, entities.size(), static_cast<unsigned long long>(options.seed));
    std::fflush(stdout);
}
}  // namespace

int runHeadless(const RunOptions& options) {
    // Silent audio unless the caller chose otherwise: no sound card is needed.
    setenv("HAT_AUDIO_OUTPUT", "silent", 0);
    std::unique_ptr<engine::render::Window> window;
    if (!options.screenshot.empty()) {
        // The last argument, 0, keeps a driver the caller has already set.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            engine::render::WindowDesc desc;
            desc.width = options.width;
            desc.height = options.height;
            desc.hidden = true;
            desc.vsync = false;
            window = engine::render::Window::create(desc);
        }
        // Not fatal: the session gets a null window and the frames still run.
        if (!window) std::fprintf(stderr, "hatarena: no offscreen GL context; the screenshot will be empty\n");
    }
    int code = 0;
    {
        // The session keeps a raw pointer to the window, so this block ends its life before
        // window.reset().
        GameSession session(options, window.get());
        if (!session.start()) return 1;
        int frames = 0;
        // A full recording ends the loop early, so `frames` holds the number that really ran,
        // which can be below options.frames.
        for (; frames < options.frames && !session.recordingFull(); ++frames) session.frame(options.frameSeconds);
        if (!options.screenshot.empty()) {
            if (!session.screenshot(options.screenshot)) code = 1;
        }
        printSummary(session, options, frames);
        if (!session.finishRecording()) code = 1;
    }
    window.reset();
    if (!options.screenshot.empty()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return code;
}
