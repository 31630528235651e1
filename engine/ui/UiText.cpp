/*
 * Turns a label's alignment, rectangle and scale into one text run for the render list.
 */
#include "engine/ui/UiText.h"

#include "engine/render/RenderList.h"

namespace engine::ui {

void UiText::draw(render::RenderList& list, const PixelRect& rect, glm::vec2 unitScale) const {
    const glm::vec4 c = drawColor();
    // Only the vertical scale sets the size, so uneven scaling does not stretch the letters.
    const float pixelSize = fontSize * unitScale.y;
    if (text.empty() || c.a <= 0.0f || pixelSize <= 0.0f) return;
    const int a = static_cast<int>(alignment);
    // Relies on the enum's row-by-row order: BottomLeft is 6, so 6 % 3 = 0 is left and 6 / 3 = 2
    // is bottom.
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;     // 0 top, 1 middle, 2 bottom
    render::TextRun run;
    run.pixelSize = pixelSize;
    run.color = c;
    run.bold = bold;
    run.align = column == 0 ? render::TextAlign::Left : column == 1 ? render::TextAlign::Center : render::TextAlign::Right;
    run.anchor = row == 0 ? render::TextAnchor::Top : row == 1 ? render::TextAnchor::Middle : render::TextAnchor::Bottom;
    run.position.x = column == 0 ? rect.min.x : column == 1 ? rect.center().x : rect.max.x;
    // With y up, the top edge is max.y.
    run.position.y = row == 0 ? rect.max.y : row == 1 ? rect.center().y : rect.min.y;
    list.addText(text, run);
}

}  // namespace engine::ui
