/*
 * Registers the component with the render system while it is enabled, and copies its lighting
 * values into a settings struct on request.
 */
#include "engine/render/LightSettings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine::render {

void LightSettings::onEnable() { world().getOrAddSystem<RenderSystem>().add(*this); }

void LightSettings::onDisable() {
    if (RenderSystem* system = world().system<RenderSystem>()) system->remove(*this);
}

void LightSettings::applyTo(RenderSettings& settings) const {
    // Comparing the squared length avoids normalizing a near-zero vector, which would yield NaN;
    // the cutoff corresponds to a length of 1e-6.
    if (glm::dot(direction, direction) > 1e-12f) {
        settings.light.direction = glm::normalize(direction);
    } else if (!reportedZeroDirection_) {
        // The flag is mutable because this method is const, and it is never cleared, so later
        // calls stay quiet.
        reportedZeroDirection_ = true;
        log::warning("LightSettings on " + sceneObject().path() + ": direction is zero; keeping the default light direction");
    }
    settings.light.color = color;
    settings.light.intensity = std::max(intensity, 0.0f);
    settings.skyAmbient = skyAmbient;
    settings.groundAmbient = groundAmbient;
    settings.rimStrength = rimStrength;
    settings.floorHeight = floorHeight;
    settings.shadowStrength = shadowStrength;
    settings.shadowFadeHeight = shadowFadeHeight;
}

}  // namespace engine::render
