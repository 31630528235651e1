/*
 * Places children in one pass with a running offset, which drops by each placed child's scaled
 * height plus the spacing, so skipped children leave no gap.
 */
#include "engine/ui/UiVerticalLayout.h"

#include "engine/core/Transform.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

void UiVerticalLayout::Arrange() {
    Transform& parent = transform();
    float y = -padding;
    for (int i = 0; i < parent.childCount(); ++i) {
        SceneObject& child = parent.child(i)->sceneObject();
        if (!child.activeSelf()) continue;
        UiRect* rect = child.getComponent<UiRect>();
        if (!rect) continue;
        rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
        rect->pivot = {0.5f, 1.0f};
        rect->anchoredPosition = {0.0f, y};
        // With padding 40, spacing 24 and unscaled children 100 high, the tops land at -40 and
        // -164.
        y -= rect->sizeDelta.y * rect->scale.y + spacing;
    }
}

}  // namespace engine::ui
