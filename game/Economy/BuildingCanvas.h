#pragma once
// The display over a production building: a resource bubble set beside the building before the
// first frame, and a bar whose fill follows the building's running batch (0 while idle, full as
// the batch completes).
//
// The bubble is a world object (a screen-anchored bubble follows it); only its x and z move, by
// resourceBubbleNewPositionOffset from the canvas's own position, so designers keep its height.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class UiImage;
}
class ProductionBuilding;

class BuildingCanvas : public engine::Component {
public:
    engine::Ref<engine::SceneObject> resourceBubble;
    glm::vec3 resourceBubbleNewPositionOffset{0.0f};  ///< metres; y is not used
    /// The building whose batch the bar shows; unset shows nothing.
    engine::Ref<ProductionBuilding> productionBuilding;
    engine::Ref<engine::ui::UiImage> progressFill;

    void onStart() override;
    void onFrame() override;
};
