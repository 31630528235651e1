#pragma once
// A billboard: every frame (after the frame's movers) the object takes the main camera's
// world rotation, so it looks along the camera's forward with the camera's up: it always faces
// the same way as the camera. Without a main camera it stays as it is.

#include "engine/core/Component.h"

class LookAtCamera : public engine::Component {
public:
    void onAfterFrame() override;
};
