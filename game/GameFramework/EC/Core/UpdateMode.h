#pragma once

namespace GameFramework::EC {

/// Which engine tick drives an entity component's OnUpdate.
enum class UpdateMode {
    Normal = 0,  // every frame, with the frame time
    Fixed = 1,   // every physics step, with the physics step time
    Late = 2,    // after every frame, with the frame time
    None = 3,    // never
};

}  // namespace GameFramework::EC
