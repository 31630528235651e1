/*
 * Registers the line with the render system while it is enabled and guards edits of single points.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

#include <string>

namespace engine::render {

void LineRenderer::onEnable() { world().getOrAddSystem<RenderSystem>().add(*this); }

// Looks the system up without creating it, so disabling does not add one just to unregister.
void LineRenderer::onDisable() {
    if (RenderSystem* system = world().system<RenderSystem>()) system->remove(*this);
}

void LineRenderer::setPoint(int index, const glm::vec3& point) {
    // With three points, indices 0 to 2 pass; this call never grows the list.
    if (index < 0 || index >= pointCount()) {
        log::error("LineRenderer on " + sceneObject().path() + ": point " + std::to_string(index) +
                   " is out of range (the line has " + std::to_string(pointCount()) + ")");
        return;
    }
    points[static_cast<size_t>(index)] = point;
}

}  // namespace engine::render
