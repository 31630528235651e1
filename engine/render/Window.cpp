/*
 * Creates an SDL window with a GLES 3.0 context and tracks its size and close requests. create()
 * runs in a fixed order: start SDL video, set the GL attributes, make the window, make the
 * context, then make it current before anything that depends on it. Afterwards pollEvents drains
 * SDL's queue through handleEvent, which updates the close flag and, through refreshDrawableSize,
 * the size and resize counter. The destructor undoes the steps in reverse and also cleans up after
 * a creation that stopped halfway.
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_LEAK__)
#define HAT_PIN_MODULES_FOR_LEAK_REPORTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define HAT_PIN_MODULES_FOR_LEAK_REPORTS 1
#endif
#endif

#if HAT_PIN_MODULES_FOR_LEAK_REPORTS
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine::render {

namespace {

#if HAT_PIN_MODULES_FOR_LEAK_REPORTS
// Sanitizer builds only. Mesa's driver keeps a few KB reachable only from its own globals. Once
// SDL unloads the driver at shutdown those globals are unmapped, LeakSanitizer reports the
// blocks as leaks, and their stacks read "<unknown module>", which no suppression can match.
// Keeping every loaded module mapped keeps those blocks reachable (and any report named, so
// tests/lsan.supp can suppress exactly the driver modules).
void pinLoadedModulesForLeakReports() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // RTLD_NOLOAD makes dlopen find only modules that are already loaded, and
            // RTLD_NODELETE keeps them mapped after their last dlclose. The returned handle is
            // dropped because only that flag matters. Entries with an empty name, such as the main
            // program, are skipped, and returning 0 continues the iteration.
            if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#endif

// SDL reads these attributes when a window and its context are created, so this must run before
// each attempt. The reset clears whatever an earlier attempt or other code had set.
void setContextAttributes(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

}  // namespace

std::unique_ptr<Window> Window::create(const WindowDesc& desc) {
    if (desc.width <= 0 || desc.height <= 0) {
        log::error("Cannot create window: size " + std::to_string(desc.width) + "x" + std::to_string(desc.height) +
                   " is not positive");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error(std::string("Cannot create window: SDL video did not start: ") + SDL_GetError() +
                   " (running headless)");
        return nullptr;
    }
    // From here on the object stands for one successful SDL_InitSubSystem, which its destructor
    // balances with one quit on every return path. The failure above returns before the object
    // exists, so nothing is quit that did not start.
    std::unique_ptr<Window> window(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= desc.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // Multisampling is a wish: try with it, then without.
    for (int samples : {desc.msaaSamples, 0}) {
        // The sample count is part of the window's pixel format, so each try needs a new window.
        // With msaaSamples 4 the loop tries 4 and then 0; with 0 it stops after the first pass
        // instead of repeating the same attempt.
        setContextAttributes(samples);
        window->window_ = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                           desc.width, desc.height, flags);
        if (window->window_) {
            window->context_ = SDL_GL_CreateContext(window->window_);
            if (window->context_) {
                window->msaaSamples_ = samples;
                break;
            }
            SDL_DestroyWindow(window->window_);
            // Cleared so that the destructor does not destroy the same window a second time when
            // the last attempt fails.
            window->window_ = nullptr;
        }
        if (samples == 0) break;
    }
    if (!window->context_) {
        log::error(std::string("Cannot create an OpenGL ES 3.0 window: ") + SDL_GetError() + " (running headless)");
        // ~Window quits the video subsystem once.
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->window_, window->context_);
#if HAT_PIN_MODULES_FOR_LEAK_REPORTS
    // Must come after context creation, because that is what loads the GL driver; modules loaded
    // later are not pinned.
    pinLoadedModulesForLeakReports();
#endif
    // The swap interval applies to the current context, hence after SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(desc.vsync ? 1 : 0);
    // drawableSize_ starts at 0x0, so this first reading already counts as a change and
    // resizeCount() is normally 1 when create() returns. Code that compares counts should store
    // its starting value after that.
    window->refreshDrawableSize();
    log::info("Window " + std::to_string(window->drawableSize_.x) + "x" + std::to_string(window->drawableSize_.y) +
              " on video driver " + (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?"));
    return window;
}

// The context goes before its window, and both go before the video subsystem they depend on. The
// null checks cover a window whose creation failed.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::refreshDrawableSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    const glm::ivec2 size(w, h);
    // SDL can send both SIZE_CHANGED and RESIZED for one resize; comparing sizes makes the pair
    // count once.
    if (size != drawableSize_) {
        drawableSize_ = size;
        ++resizeCount_;
    }
}

// SDL_QUIT belongs to no window and is accepted before the window ID is compared. Events of other
// windows return false, while this window's own events return true even when they change nothing
// here, such as a move.
bool Window::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        closeRequested_ = true;
        return true;
    }
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_)) return false;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: refreshDrawableSize(); break;
        case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
        default: break;
    }
    return true;
}

void Window::pollEvents(const std::function<void(const SDL_Event&)>& forward) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Handled before forwarding, so the callback already sees the new drawable size and close
        // flag.
        handleEvent(event);
        if (forward) forward(event);
    }
}

void Window::makeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

void Window::swapBuffers() { SDL_GL_SwapWindow(window_); }

}  // namespace engine::render
