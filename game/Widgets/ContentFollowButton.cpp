/*
 * Shifts a rectangle vertically on pointer down and up, from the height stored at creation.
 */
#include "Widgets/ContentFollowButton.h"

#include "engine/ui/UiRect.h"

void ContentFollowButton::onCreate() {
    if (engine::ui::UiRect* rect = transformToEffect.get()) defaultValue = rect->anchoredPosition.y;
}

void ContentFollowButton::onPointerDown(engine::ui::PointerEvent&) { SetOffset(downEffectValue); }

void ContentFollowButton::onPointerUp(engine::ui::PointerEvent&) { SetOffset(upEffectValue); }

void ContentFollowButton::SetOffset(float offset) {
    // Assigns instead of adding: resting height 10 with offset -4 gives 6 on every press.
    if (engine::ui::UiRect* rect = transformToEffect.get()) rect->anchoredPosition.y = defaultValue + offset;
}
