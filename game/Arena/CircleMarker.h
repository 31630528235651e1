#pragma once
#include "engine/core/Component.h"

/// A circle on the horizontal plane around its object's position, used as a spawn area.
class CircleMarker : public engine::Component {
public:
    float width = 5.0f;  ///< metres, the circle's diameter, >= 0
};
