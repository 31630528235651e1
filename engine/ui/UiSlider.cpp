/*
 * Maps between a stored value, its 0..1 position and the pointer. Pointer input becomes a fraction
 * of the slider's rectangle, then passes through setNormalizedValue() and setValue(), so it is
 * constrained, drawn and notified like a value set from code. The visuals are only anchors on
 * other rectangles, which take effect at the next layout.
 */
#include "engine/ui/UiSlider.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float UiSlider::constrain(float v) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    // std::clamp would let NaN through, and NaN differs from itself, so setValue() would notify on
    // every call.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void UiSlider::setValue(float v) {
    const float before = value;
    setValueWithoutNotify(v);
    // Compares constrained values: setting 5 on a 0..1 slider that already holds 1 stays silent.
    if (value != before) onValueChanged.invoke(value);
}

void UiSlider::setValueWithoutNotify(float v) {
    value = constrain(v);
    updateVisuals();
}

float UiSlider::normalizedValue() const {
    const float range = maxValue - minValue;
    if (range <= 0.0f) return 0.0f;
    return std::clamp((value - minValue) / range, 0.0f, 1.0f);
}

void UiSlider::setNormalizedValue(float t) { setValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue)); }

void UiSlider::onEnable() { setValueWithoutNotify(value); }

void UiSlider::onPointerDown(PointerEvent& event) {
    if (interactable) setFromPointer(event.position);
}

void UiSlider::onDrag(PointerEvent& event) {
    if (interactable) setFromPointer(event.position);
}

void UiSlider::setFromPointer(glm::vec2 position) {
    const UiRect* rect = getComponent<UiRect>();
    if (!rect) return;
    const PixelRect& r = rect->screenRect();
    const bool vertical = direction == UiSliderDirection::BottomToTop || direction == UiSliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float extent = r.max[axis] - r.min[axis];
    if (extent <= 0.0f) return;
    float t = (position[axis] - r.min[axis]) / extent;
    // For a rectangle from x = 100 to 300, a pointer at 150 gives 0.25, or 0.75 when reversed.
    // Positions outside the rectangle are clamped in setNormalizedValue().
    if (direction == UiSliderDirection::RightToLeft || direction == UiSliderDirection::TopToBottom) t = 1.0f - t;
    setNormalizedValue(t);
}

void UiSlider::updateVisuals() {
    const float t = normalizedValue();
    const bool vertical = direction == UiSliderDirection::BottomToTop || direction == UiSliderDirection::TopToBottom;
    const bool reversed = direction == UiSliderDirection::RightToLeft || direction == UiSliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const int other = 1 - axis;
    if (UiRect* fill = fillRect.get()) {
        fill->anchorMin[other] = 0.0f;
        fill->anchorMax[other] = 1.0f;
        // At t = 0.25 the fill spans 0..0.25, or 0.75..1 when reversed.
        fill->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : t;
    }
    if (UiRect* handle = handleRect.get()) {
        const float at = reversed ? 1.0f - t : t;
        handle->anchorMin[other] = 0.0f;
        handle->anchorMax[other] = 1.0f;
        // Equal anchors make an empty anchor box on this axis, so the handle's length comes from
        // its sizeDelta alone.
        handle->anchorMin[axis] = handle->anchorMax[axis] = at;
    }
}

}  // namespace engine::ui
