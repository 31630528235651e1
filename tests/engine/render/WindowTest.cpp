/*
 * Drives Window::create through a refused size, a video driver that cannot give a GL context, and
 * a live resize. SDL video state and SDL_VIDEODRIVER belong to the whole process, so the tests
 * depend on what ran before them and skip when their setup is not available.
 */
#include "engine/core/Log.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

using namespace engine;
using namespace engine::render;

TEST(Window, NonPositiveSizeIsRefusedWithALogLine) {
    LogCapture capture;
    WindowDesc desc;
    desc.width = 0;
    EXPECT_EQ(Window::create(desc), nullptr);
    // Only the width is set, so the 1280 in the expected text is WindowDesc's default height.
    EXPECT_TRUE(capture.contains(LogLevel::Error, "Cannot create window: size 0x1280 is not positive"));
}

TEST(Window, DriverWithoutGlGivesNullSoTheCallerRunsHeadless) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "SDL video already running in this process";
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied because the setenv below may invalidate the pointer getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    LogCapture capture;
    WindowDesc desc;
    desc.hidden = true;
    EXPECT_EQ(Window::create(desc), nullptr);
    ASSERT_EQ(capture.texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(capture.texts(LogLevel::Error)[0].find("(running headless)"), std::string::npos);
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));  // the failed attempt shut video down again
    if (previous)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

TEST(Window, ResizeIsReportedAsTheNewDrawableSize) {
    // The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowDesc desc;
    desc.width = 120;
    desc.height = 200;
    desc.hidden = true;
    auto window = Window::create(desc);
    if (!window) GTEST_SKIP() << "no OpenGL ES 3 context available";
    EXPECT_EQ(window->drawableSize(), glm::ivec2(120, 200));
    const uint32_t before = window->resizeCount();
    SDL_SetWindowSize(window->sdlWindow(), 300, 150);  // portrait to landscape
    // The new size is checked only after the event queue has been pumped.
    window->pollEvents();
    EXPECT_EQ(window->drawableSize(), glm::ivec2(300, 150));
    EXPECT_GT(window->resizeCount(), before);
}
