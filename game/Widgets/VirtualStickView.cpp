/*
 * Draws a stick picture from drag records: a start places the base and centres the knob, updates
 * move the knob, and an end hides everything. The flag `shown` ties the records to onFrame, which
 * hides the picture once the press is gone.
 */
#include "Widgets/VirtualStickView.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "GameFramework/InputFramework/InputEventData.h"

using GameFramework::InputFramework::DraggingEndData;
using GameFramework::InputFramework::DraggingStartData;
using GameFramework::InputFramework::DraggingUpdateData;
using GameFramework::InputFramework::InputEventData;

void VirtualStickView::onStart() { Show(false); }

void VirtualStickView::onFrame() {
    // A drag whose end record never came (its mode was switched off mid-drag) ends with the press.
    if (!shown) return;
    // A missing input system counts as a released press.
    const auto* input = world().system<engine::input::InputSystem>();
    if (!input || !input->state().mouseButtonHeld()) Show(false);
}

void VirtualStickView::OnInputEvent(InputEventData& ied) {
    if (ied.As<DraggingStartData>()) {
        // Returning before Show(true) leaves the picture hidden, so the later updates of this drag
        // are ignored too.
        if (engine::ui::UiSystem::of(world()).isPointerOverUi()) return;
        // Screen pixels become canvas units: 300 pixels at a scale of 1.5 give 200.
        if (auto* own = sceneObject().getComponent<engine::ui::UiRect>())
            own->anchoredPosition = ied.ScreenPosition() / CanvasScale();
        if (auto* k = knob.get()) k->anchoredPosition = glm::vec2(0.0f);
        Show(true);
    } else if (const auto* update = ied.As<DraggingUpdateData>()) {
        if (!shown || !update->IsInputTakingPlace()) return;
        // With a unit Direction, a Magnitude of 0.5 and the default travel of 70, the knob leans
        // 35 units.
        if (auto* k = knob.get()) k->anchoredPosition = update->Direction() * update->Magnitude() * knobTravel;
    } else if (ied.As<DraggingEndData>()) {
        Show(false);
    }
}

void VirtualStickView::Show(bool visible) {
    shown = visible;
    // Only the children are switched; this object stays active, so its onFrame keeps running.
    for (engine::Transform* child : transform().children()) child->sceneObject().setActive(visible);
}

float VirtualStickView::CanvasScale() const {
    const auto* canvas = sceneObject().getComponentInParent<engine::ui::Canvas>();
    const auto* input = world().system<engine::input::InputSystem>();
    // A factor of 1 leaves pixel positions unscaled and keeps the caller's division valid.
    if (!canvas || !input) return 1.0f;
    return canvas->computeScaleFactor(glm::vec2(input->state().screenSize()));
}
