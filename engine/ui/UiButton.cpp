/*
 * Tracks whether the button is held and derives its graphic's tint from that and from
 * interactable.
 */
#include "engine/ui/UiButton.h"

namespace engine::ui {

void UiButton::setInteractable(bool value) {
    interactable = value;
    if (!interactable) pressed_ = false;
    applyTint();
}

void UiButton::click() {
    if (interactable && isActiveAndEnabled()) onClick.invoke();
}

void UiButton::onPointerDown(PointerEvent&) {
    pressed_ = interactable;
    applyTint();
}

void UiButton::onPointerUp(PointerEvent&) {
    pressed_ = false;
    applyTint();
}

void UiButton::onPointerClick(PointerEvent&) { click(); }

void UiButton::onEnable() { applyTint(); }

void UiButton::onDisable() {
    // Without this reset, a button disabled in mid-press would still look held when enabled again.
    pressed_ = false;
    applyTint();
}

void UiButton::onAfterFrame() { applyTint(); }

void UiButton::applyTint() {
    UiGraphic* graphic = targetGraphic.get();
    if (!graphic) graphic = getComponent<UiGraphic>();
    if (!graphic) return;
    // Disabled is tested first, so it wins even if interactable was cleared directly and pressed_
    // is still set.
    if (!interactable) graphic->tint = disabledColor;
    else if (pressed_) graphic->tint = pressedColor;
    else graphic->tint = normalColor;
}

}  // namespace engine::ui
