#pragma once
// A clickable widget: a press that begins and ends on it, while it is interactable, invokes
// onClick (bound calls in data, then the click listeners). It tints its target graphic (the
// UiGraphic on its own object unless `targetGraphic` names another) with the normal, pressed or
// disabled colour; the tint is applied in its onAfterFrame, so a change of `interactable` made in
// any frame hook shows in that frame's drawing.
//
// Data: { "type": "UiButton", "interactable": true, "targetGraphic": "Background",
//         "onClick": [ { "target": "/UI/Menu", "component": "MenuCanvas", "method": "OnStart" } ] }

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiGraphic.h"

#include <functional>

namespace engine::ui {

class UiButton : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<UiGraphic> targetGraphic;  ///< null: the UiGraphic on this object
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    EventHook<> onClick;

    SubscriptionId addClickListener(std::function<void()> listener) { return onClick.addListener(std::move(listener)); }
    bool removeClickListener(SubscriptionId id) { return onClick.removeListener(id); }

    void setInteractable(bool value);
    /// Clicks the button from code (a designer hook, the autopilot); ignored while not interactable.
    void click();
    /// Held down by a press that began on it.
    bool isPressed() const { return pressed_; }

    void onPointerDown(PointerEvent& event) override;
    void onPointerUp(PointerEvent& event) override;
    void onPointerClick(PointerEvent& event) override;
    void onEnable() override;
    void onDisable() override;
    void onAfterFrame() override;

private:
    void applyTint();
    bool pressed_ = false;
};

}  // namespace engine::ui
