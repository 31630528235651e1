/*
 * Computes a cell's centre along the cell axes, then reorders it into local axes; the world
 * variant adds the grid's transform.
 */
#include "Widgets/GridLayout.h"

#include <glm/vec3.hpp>

#include "engine/core/Transform.h"

glm::vec3 GridLayout::Swizzle(GridCellSwizzle swizzle, const glm::vec3& v) {
    switch (swizzle) {
        case GridCellSwizzle::XYZ: return v;
        case GridCellSwizzle::XZY: return {v.x, v.z, v.y};
        case GridCellSwizzle::YXZ: return {v.y, v.x, v.z};
        // Cell x lands on local y, y on z and z on x: (1, 2, 3) becomes (3, 1, 2).
        case GridCellSwizzle::YZX: return {v.z, v.x, v.y};
        case GridCellSwizzle::ZXY: return {v.y, v.z, v.x};
        case GridCellSwizzle::ZYX: return {v.z, v.y, v.x};
    }
    return v;
}

glm::vec3 GridLayout::CellCenterLocal(const glm::ivec3& cell) const {
    const glm::vec3 pitch = cellSize + cellGap;
    // Size 2, gap 0.5 and cell 3 give 3 * 2.5 + 1 = 8.5.
    const glm::vec3 centre = glm::vec3(cell) * pitch + cellSize * 0.5f;
    return Swizzle(swizzle, centre);
}

glm::vec3 GridLayout::CellCenterWorld(const engine::Transform& gridTransform, const glm::ivec3& cell) const {
    return gridTransform.transformPoint(CellCenterLocal(cell));
}
