#pragma once
// Scene-level lighting as a component (one per scene, usually on a "Lighting" object): the
// directional light, hemisphere ambient, rim light and blob-shadow settings. The RenderSystem
// uses the first enabled one on an active object; without one it uses its base settings.
//
// Data: { "type": "LightSettings", "direction": [-0.4, -1, 0.6], "intensity": 0.9,
//         "skyAmbient": [0.42, 0.45, 0.52], "groundAmbient": [0.25, 0.22, 0.2] }

#include "engine/core/Component.h"
#include "engine/render/RenderList.h"

#include <glm/glm.hpp>

namespace engine::render {

class LightSettings : public Component {
public:
    glm::vec3 direction = DirectionalLight{}.direction;  ///< the way light travels; any length > 0
    glm::vec3 color = DirectionalLight{}.color;          ///< linear RGB
    float intensity = DirectionalLight{}.intensity;      ///< >= 0
    glm::vec3 skyAmbient = RenderSettings{}.skyAmbient;
    glm::vec3 groundAmbient = RenderSettings{}.groundAmbient;
    float rimStrength = RenderSettings{}.rimStrength;            ///< 0..1
    float floorHeight = RenderSettings{}.floorHeight;            ///< world y of the shadow plane, metres
    float shadowStrength = RenderSettings{}.shadowStrength;      ///< 0..1
    float shadowFadeHeight = RenderSettings{}.shadowFadeHeight;  ///< metres above the floor, > 0

    void onEnable() override;
    void onDisable() override;

    /// Writes these values into `settings` (the camera and clear colour are left alone). A zero
    /// direction keeps the settings' light direction and logs once.
    void applyTo(RenderSettings& settings) const;

private:
    mutable bool reportedZeroDirection_ = false;
};

}  // namespace engine::render
