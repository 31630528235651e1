#pragma once
// Lays tiles over a renderer: a child object "<name>_Grid" is put at the minimum corner of the
// target renderer's world bounds at creation, and before the first frame gridXCount ×
// gridYCount copies of the cell template are made under it, each at the world centre of its
// cell (x, y, 0) of a GridLayout (cell size, gap, layout and axis order).
//
// Tiles already made with the designers' tool (generatedInEditMode) are kept: neither step runs
// again.

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "Widgets/GridLayout.h"

namespace engine {
class Template;
}
namespace engine::render {
class MeshRenderer;
}

class RendererGrid : public engine::Component {
public:
    static constexpr int kDefaultCount = 5;

    engine::Ref<engine::render::MeshRenderer> gridMeshRendererTarget;
    std::shared_ptr<const engine::Template> gridCellPrefab;
    glm::vec3 cellSize{1.0f};  ///< metres
    glm::vec3 cellGap{0.0f};   ///< metres
    GridCellLayout cellLayout = GridCellLayout::Rectangle;
    GridCellSwizzle cellSwizzle = GridCellSwizzle::XYZ;
    int gridXCount = kDefaultCount;  ///< cells, >= 0
    int gridYCount = kDefaultCount;  ///< cells, >= 0
    bool generatedInEditMode = false;

    void onCreate() override;
    void onStart() override;

    /// Both steps at once (the designers' tool), then marks the tiles as generated.
    void GenerateInEditMode();
    void ResetInEditMode() { generatedInEditMode = false; }

    engine::SceneObject* GridObject() const { return gridObject.get(); }
    const GridLayout& Grid() const { return grid; }
    bool Initialized() const { return initialized; }

private:
    bool MakeGridObject(const char* missingTargetMessage);
    void PlaceCells();

    engine::Ref<engine::SceneObject> gridObject;
    GridLayout grid;
    bool initialized = false;
};
