/*
 * Places the resource bubble once at the start, then copies the building's batch progress into the
 * fill image on each frame; each half is skipped while a reference it needs is unset.
 */
#include "Economy/BuildingCanvas.h"

#include "Economy/ProductionBuilding.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiImage.h"

void BuildingCanvas::onStart() {
    engine::SceneObject* bubble = resourceBubble.get();
    if (!bubble) return;
    const glm::vec3 canvas = transform().position();
    const glm::vec3 own = bubble->transform().position();
    // A canvas at x 4 with an offset of 1.5 puts the bubble at x 5.5.
    bubble->transform().setPosition(
        glm::vec3(canvas.x + resourceBubbleNewPositionOffset.x, own.y, canvas.z + resourceBubbleNewPositionOffset.z));
}

void BuildingCanvas::onFrame() {
    engine::ui::UiImage* fill = progressFill.get();
    const ProductionBuilding* building = productionBuilding.get();
    if (fill && building) fill->setFillAmount(building->BatchProgress());
}
