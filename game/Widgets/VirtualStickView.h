#pragma once
// The on-screen picture of the virtual stick: a base where the finger went down and a knob that
// leans towards the finger, drawn from the stick records of the player's dragging translation
// (it receives them as an IInputEvent broadcast, so it shows only while that mode is active).
//
// Lives on a UI object anchored at the bottom-left of a full-screen canvas rect; its children are
// the picture and are shown only during a drag. A press that starts over another UI element (the
// HIT button) draws no stick. Purely visual: steering is the translation mode's work.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "GameFramework/Core/IInputEvent.h"

namespace engine::ui {
class UiRect;
}

class VirtualStickView : public engine::Component, public GameFramework::InputFramework::IInputEvent {
public:
    engine::Ref<engine::ui::UiRect> knob;  ///< the knob's rect, a child of this object
    float knobTravel = 70.0f;               ///< canvas units the knob leans at full stick, >= 0

    bool IsShown() const { return shown; }

    void onStart() override;
    void onFrame() override;
    void OnInputEvent(GameFramework::InputFramework::InputEventData& ied) override;

private:
    void Show(bool visible);
    float CanvasScale() const;

    bool shown = false;
};
