#pragma once
// Stacks the rectangles of its object's active children from the top down, centred, each at
// its own height (sizeDelta.y, canvas units) with `spacing` between them and `padding` above
// the first. Runs every frame before the UI system lays the canvas out, so children created or
// switched on in the frame are in place when it is drawn. A child without a UiRect is skipped.
//
// Data: { "type": "UiVerticalLayout", "spacing": 24, "padding": 40 }

#include "engine/core/Component.h"

namespace engine::ui {

class UiVerticalLayout : public Component {
public:
    float spacing = 20.0f;  ///< canvas units between two children
    float padding = 0.0f;   ///< canvas units above the first child

    /// Places the children now (the frame pass does the same).
    void Arrange();
    void onFrame() override { Arrange(); }
};

}  // namespace engine::ui
