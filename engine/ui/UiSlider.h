#pragma once
// A value between minValue and maxValue, shown by a fill rectangle and/or a handle and set by
// pressing or dragging along the slider's own rectangle.
//
// The value is kept clamped (and rounded with wholeNumbers) by setValue(); onValueChanged fires
// only when the stored value actually changes. Writing the `value` field directly skips both:
// use it for data only (it is clamped when the slider is enabled).
//
// Visuals: the fill rectangle's anchors span from the start edge to the value, the handle's
// anchors sit at the value, along the slider's direction (the other axis spans 0..1).

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiRect.h"

#include <cstdint>

namespace engine::ui {

enum class UiSliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class UiSlider : public Component, public PointerHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;  ///< >= minValue
    bool wholeNumbers = false;
    float value = 0.0f;
    UiSliderDirection direction = UiSliderDirection::LeftToRight;
    bool interactable = true;
    Ref<UiRect> fillRect;    ///< optional
    Ref<UiRect> handleRect;  ///< optional
    EventHook<float> onValueChanged;

    /// Clamps, rounds with wholeNumbers, updates the visuals, and notifies on a change.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// 0..1 position of the value between min and max (0 when the range is empty).
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void onEnable() override;
    void onPointerDown(PointerEvent& event) override;
    void onDrag(PointerEvent& event) override;

private:
    float constrain(float v) const;
    void setFromPointer(glm::vec2 position);
    void updateVisuals();
};

}  // namespace engine::ui
