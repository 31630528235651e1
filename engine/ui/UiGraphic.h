#pragma once
// Base of the widgets that draw (UiImage, UiText): a colour, the raycast-target switch and the
// draw call the UI system makes with the object's laid-out rectangle.

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

namespace engine::render {
class RenderList;
}

namespace engine::ui {

class UiGraphic : public Component {
public:
    glm::vec4 color{1.0f};     ///< linear RGBA 0..1; alpha 0 draws nothing (but still hits)
    bool raycastTarget = true; ///< takes the pointer: hit tests and "pointer over UI" see it

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }

    /// Multiplies `color` when drawn; buttons set it for their pressed/disabled looks. Run time only.
    glm::vec4 tint{1.0f};
    glm::vec4 drawColor() const { return color * tint; }

    /// Adds the widget's draw items for the rectangle `rect` (pixels) with `unitScale` pixels per
    /// canvas unit.
    virtual void draw(render::RenderList& list, const PixelRect& rect, glm::vec2 unitScale) const = 0;
};

}  // namespace engine::ui
