#pragma once
#include <string_view>

namespace engine {

/// The immediate-mode pass for debug tools: components draw buttons in onDebugGui and act on the
/// frame a button reports a click. The UI facility implements it on screen; tests script clicks.
class DebugGui {
public:
    virtual ~DebugGui() = default;
    /// Draws a button; true on the frame it was clicked.
    virtual bool button(std::string_view label) = 0;
    virtual void label(std::string_view text) = 0;
};

/// Runs the debug pass over every active, enabled component of the world.
class World;
void runDebugGui(World& world, DebugGui& gui);

}  // namespace engine
