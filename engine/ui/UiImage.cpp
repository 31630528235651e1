/*
 * Turns the image's settings into one UiQuad, or into nothing when there is nothing to show.
 */
#include "engine/ui/UiImage.h"

#include "engine/render/RenderList.h"

#include <algorithm>

namespace engine::ui {

void UiImage::draw(render::RenderList& list, const PixelRect& rect, glm::vec2 unitScale) const {
    const glm::vec4 c = drawColor();
    const glm::vec2 size = rect.size();
    if (c.a <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return;
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    // Only a real fill method can empty the image; with None a fillAmount of 0 still draws the
    // whole rectangle.
    if (fillMethod != UiFillMethod::None && fill <= 0.0f) return;
    render::UiQuad quad;
    quad.position = rect.min;
    quad.size = size;
    quad.color = c;
    quad.texture = texture;
    quad.uvRect = uvRect;
    switch (fillMethod) {
        case UiFillMethod::None: quad.fill = render::FillMode::None; break;
        case UiFillMethod::Horizontal: quad.fill = render::FillMode::Horizontal; break;
        case UiFillMethod::Vertical: quad.fill = render::FillMode::Vertical; break;
        case UiFillMethod::Radial: quad.fill = render::FillMode::Radial; break;
    }
    quad.fillAmount = fillMethod == UiFillMethod::None ? 1.0f : fill;
    // The smaller axis scale keeps corners round under uneven scaling: radius 10 with unitScale
    // (2, 3) gives 20 pixels.
    quad.cornerRadius = std::max(0.0f, cornerRadius) * std::min(unitScale.x, unitScale.y);
    list.addUiQuad(quad);
}

}  // namespace engine::ui
