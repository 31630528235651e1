#pragma once
// One sub-mesh of an item's stack mesh: a built-in shape scaled to `size` and moved by `offset`
// in the item's own space (Y up, the item's bottom at y = 0 is the designer's choice of offset).
// Sub-mesh i is drawn with the description's material i.

#include <glm/glm.hpp>

#include "engine/render/ProceduralMesh.h"

struct StackMeshPart {
    engine::render::PrimitiveShape shape = engine::render::PrimitiveShape::Box;
    /// Extent of the part along the item's x, y, z axes, metres, each > 0 (a plane ignores y).
    glm::vec3 size{1.0f};
    /// Centre of the part in the item's space, metres.
    glm::vec3 offset{0.0f};

    /// Built-in mesh space to item space: the engine's primitive of `shape` (default sizes)
    /// scaled to `size` and moved to `offset`. Non-uniform sizes squash a capsule's caps.
    glm::mat4 MeshToItem() const;
    /// The scale that turns the built-in primitive into `size` (used for scene-object copies).
    glm::vec3 PrimitiveScale() const;
};
