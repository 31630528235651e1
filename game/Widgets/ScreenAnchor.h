#pragma once
// Pins a UI element to a point of the 3D world: every frame its rect's pivot goes to where the
// main camera sees `target` (plus `worldOffset`), e.g. a fighter's name above its head. The
// element sits under a canvas of its own that is a child of the world object, so it lives and
// dies with that object. Hidden while the point is behind the camera.
//
// The rect must be anchored at the canvas's bottom-left corner (anchor 0, 0); positions are
// canvas units, the screen pixels divided by the canvas's scale factor.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

class ScreenAnchor : public engine::Component {
public:
    /// The followed object; unset means the object that holds this element's canvas.
    engine::Ref<engine::SceneObject> target;
    glm::vec3 worldOffset{0.0f, 2.2f, 0.0f};  ///< metres from the target's position

    void onStart() override;
    void onAfterFrame() override;

private:
    void Follow();
};
