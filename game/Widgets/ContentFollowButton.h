#pragma once
// Moves a button's content with the press: pointer down puts the content rectangle's anchored y
// at its resting height + downEffectValue, pointer up at the resting height + upEffectValue
// (canvas units). The resting height is the rectangle's anchored y at creation; every press
// is measured from it, so repeated presses never drift.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {
class UiRect;
}

class ContentFollowButton : public engine::Component, public engine::ui::PointerHandler {
public:
    engine::Ref<engine::ui::UiRect> transformToEffect;
    float downEffectValue = 0.0f;  ///< canvas units
    float upEffectValue = 0.0f;    ///< canvas units

    void onCreate() override;
    void onPointerDown(engine::ui::PointerEvent& event) override;
    void onPointerUp(engine::ui::PointerEvent& event) override;

    float DefaultValue() const { return defaultValue; }

private:
    void SetOffset(float offset);

    float defaultValue = 0.0f;  // canvas units
};
