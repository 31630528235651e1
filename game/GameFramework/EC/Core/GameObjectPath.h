#pragma once
// A route through the scene tree from a starting object: each step is a child index (0-based,
// in sibling order) or -1 for the parent. Used to place sub-props relative to a prop's
// attachment point on the wearer.

#include <cstdint>
#include <vector>

namespace engine {
class SceneObject;
}

namespace GameFramework::EC {

struct GameObjectPath {
    std::vector<int32_t> path;

    /// The object reached from `parent` (itself for an empty path). A step that leads nowhere (a
    /// child index past the last child, -1 at a root, or a null start) gives nullptr; a step
    /// below -1 logs "Invalid GO path idx given in path!" and also gives nullptr.
    engine::SceneObject* GetGOFromPath(engine::SceneObject* parent) const;
};

}  // namespace GameFramework::EC
