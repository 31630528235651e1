#pragma once
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

/// The immediate-mode pass for debug tools: components draw buttons in onDebugGui and act on the
/// frame a button reports a click. The UI facility implements it on screen; tests script clicks.
class DebugGui {
public:
    virtual ~DebugGui() = default;
    /// Draws a button in a screen rectangle (pixels: left, top, width, height; the origin is the
    /// top-left corner of the screen); true on the frame it was clicked.
    virtual bool button(const glm::vec4& rect, std::string_view label) = 0;
    virtual void label(const glm::vec4& rect, std::string_view text) = 0;
    /// The screen size in pixels.
    virtual glm::vec2 screenSize() const = 0;
};

/// Runs the debug pass over every active, enabled component of the world.
class World;
void runDebugGui(World& world, DebugGui& gui);

}  // namespace engine
