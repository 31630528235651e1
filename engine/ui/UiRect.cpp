/*
 * Turns anchors, pivot, offset and size delta into a pixel rectangle. The two setters only rewrite
 * the fields; the screen rectangle follows at the next layout.
 */
#include "engine/ui/UiRect.h"

namespace engine::ui {

void UiRect::placeAt(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void UiRect::stretch(glm::vec2 insets) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    pivot = glm::vec2(0.5f);
    anchoredPosition = glm::vec2(0.0f);
    // With the pivot centred, insets of (10, 20) give a delta of (-20, -40), which takes 10 and 20
    // units off each side.
    sizeDelta = -2.0f * insets;
}

PixelRect UiRect::layout(const PixelRect& parent, glm::vec2 pixelsPerUnit, glm::vec2 anchorMin, glm::vec2 anchorMax,
                         glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 sizeDelta, glm::vec2 scale) {
    const glm::vec2 parentSize = parent.size();
    const glm::vec2 a0 = parent.min + anchorMin * parentSize;
    const glm::vec2 a1 = parent.min + anchorMax * parentSize;
    // Clamped before scaling: a 100 px anchor box with a delta of -150 px gives 0, not -50.
    const glm::vec2 size = glm::max((a1 - a0) + sizeDelta * pixelsPerUnit, glm::vec2(0.0f)) * scale;
    const glm::vec2 pivotPoint = a0 + (a1 - a0) * pivot + anchoredPosition * pixelsPerUnit;
    PixelRect r;
    r.min = pivotPoint - size * pivot;
    r.max = pivotPoint + size * (glm::vec2(1.0f) - pivot);
    return r;
}

}  // namespace engine::ui
