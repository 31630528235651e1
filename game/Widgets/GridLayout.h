#pragma once
// A minimal cell grid for laying tiles out: the cell centres of a rectangular grid in the grid
// object's space, with the axis order ("swizzle") that maps the grid's cell axes onto the
// object's local axes. RendererGrid uses it; nothing here touches the scene.
//
// Cell (x, y, z) spans [c · (size + gap), c · (size + gap) + size] along each cell axis, so
// cell (0, 0, 0) starts at the grid origin and the gap lies after each cell. The swizzle then
// reorders the three cell axes into local ones: with XZY the cell's y runs along local Z, which
// lays a grid flat on a floor.

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

/// How cells are arranged. Only rectangles: a hexagonal or isometric layout would need
/// per-row offsets that no tile layout of the game uses yet.
enum class GridCellLayout { Rectangle = 0 };

/// Which local axis each cell axis runs along, named by the local axes taken for cell x, y, z.
enum class GridCellSwizzle { XYZ = 0, XZY = 1, YXZ = 2, YZX = 3, ZXY = 4, ZYX = 5 };

struct GridLayout {
    glm::vec3 cellSize{1.0f};  ///< metres per cell along the cell axes, each > 0
    glm::vec3 cellGap{0.0f};   ///< metres between neighbouring cells along the cell axes, >= 0
    GridCellLayout layout = GridCellLayout::Rectangle;
    GridCellSwizzle swizzle = GridCellSwizzle::XYZ;

    /// Moves a vector from cell axes to local axes.
    static glm::vec3 Swizzle(GridCellSwizzle swizzle, const glm::vec3& cellAxes);

    /// Centre of cell `cell` in the grid object's local space, metres.
    glm::vec3 CellCenterLocal(const glm::ivec3& cell) const;
    /// The same through `gridTransform`'s local-to-world placement.
    glm::vec3 CellCenterWorld(const engine::Transform& gridTransform, const glm::ivec3& cell) const;
};
