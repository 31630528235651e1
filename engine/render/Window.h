#pragma once
// An SDL2 window with an OpenGL ES 3.0 context. Works on a desktop, under Xvfb, and with
// SDL_VIDEODRIVER=offscreen (EGL pbuffer on Mesa llvmpipe, no X server at all).
//
// Window::create returns null, after one error line naming the SDL message, when no window or
// context can be made (SDL_VIDEODRIVER=dummy, no driver, no GLES): callers fall back to the
// NullRenderer and run headless.

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine::render {

struct WindowDesc {
    std::string title = "Hat Arena";
    int width = 720;    ///< pixels, > 0
    int height = 1280;  ///< pixels, > 0 (portrait by default: phones)
    bool resizable = true;
    bool hidden = false;     ///< no visible window (tests under Xvfb)
    int msaaSamples = 4;     ///< 0 turns multisampling off; falls back to 0 if unsupported
    bool vsync = true;
};

class Window {
public:
    static std::unique_ptr<Window> create(const WindowDesc& desc);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Size of the GL surface in pixels (may differ from the window size on high-DPI screens).
    glm::ivec2 drawableSize() const { return drawableSize_; }
    int msaaSamples() const { return msaaSamples_; }
    /// True once the user asked to close (SDL_QUIT or the window's close button).
    bool closeRequested() const { return closeRequested_; }

    /// Updates the drawable size and close flag from window events; true when the event was a
    /// window event (the caller may still look at it).
    bool handleEvent(const SDL_Event& event);
    /// Drains SDL's queue: window events are handled here, every event is passed on to
    /// `forward` (input devices read them there) when it is set.
    void pollEvents(const std::function<void(const SDL_Event&)>& forward = {});
    /// Increments when the drawable size changed; compare with a stored value to react.
    uint32_t resizeCount() const { return resizeCount_; }

    void makeCurrent();
    void swapBuffers();
    SDL_Window* sdlWindow() const { return window_; }

private:
    Window() = default;
    void refreshDrawableSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    glm::ivec2 drawableSize_{0, 0};
    int msaaSamples_ = 0;
    bool closeRequested_ = false;
    uint32_t resizeCount_ = 0;
};

}  // namespace engine::render
