#include "engine/core/DebugGui.h"

#include "engine/core/World.h"

namespace engine {

// The world lists the components that override onDebugGui while they are active and enabled,
// so the pass touches only those: a world walk here would cost every frame of every build with
// debug tools on, for the one or two components that draw buttons.
void runDebugGui(World& world, DebugGui& gui) { world.runDebugGui(gui); }

}  // namespace engine
