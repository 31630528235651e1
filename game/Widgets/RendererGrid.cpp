#include "Widgets/RendererGrid.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "GameFramework/EC/Core/ObjectText.h"

void RendererGrid::onCreate() {
    if (generatedInEditMode) return;
    const std::string message =
        "Grid MeshRenderer target not set in " + GameFramework::EC::ObjectText(sceneObject()) + "!";
    MakeGridObject(message.c_str());
}

void RendererGrid::onStart() {
    if (initialized && !generatedInEditMode) PlaceCells();
}

void RendererGrid::GenerateInEditMode() {
    if (!MakeGridObject("Grid MeshRenderer target not set!")) return;
    PlaceCells();
    generatedInEditMode = true;
}

bool RendererGrid::MakeGridObject(const char* missingTargetMessage) {
    engine::render::MeshRenderer* target = gridMeshRendererTarget.get();
    if (!target) {
        engine::log::error(missingTargetMessage);
        return false;
    }
    if (!gridCellPrefab) {
        engine::log::error("GridCellPrefab not set!");
        return false;
    }
    engine::SceneObject& object = world().createObject(sceneObject().name() + "_Grid", &transform());
    // The corner is a world point: placing it as a local position would shift the tiles by this
    // object's own placement.
    object.transform().setPosition(target->bounds().min);
    gridObject = &object;
    grid.cellSize = cellSize;
    grid.cellGap = cellGap;
    grid.layout = cellLayout;
    grid.swizzle = cellSwizzle;
    initialized = true;
    return true;
}

void RendererGrid::PlaceCells() {
    engine::SceneObject* parent = gridObject.get();
    if (!parent || !gridCellPrefab) return;
    for (int x = 0; x < gridXCount; ++x) {
        for (int y = 0; y < gridYCount; ++y) {
            const glm::vec3 centre = grid.CellCenterWorld(parent->transform(), {x, y, 0});
            // The template's own rotation is kept; only the position is the cell's.
            if (!gridCellPrefab->instantiate(world(), &parent->transform(), &centre, nullptr))
                return;  // broken template data, already reported
        }
    }
}
