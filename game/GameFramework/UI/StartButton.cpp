/*
 * Passes a pointer press on to the nearest MenuCanvas above the button, or logs an error when
 * there is none.
 */
#include "GameFramework/UI/StartButton.h"

#include "GameFramework/UI/MenuCanvas.h"
#include "engine/core/Log.h"

namespace GameFramework::UI {

void StartButton::onPointerDown(engine::ui::PointerEvent&) { Press(); }

void StartButton::Press() {
    // The search starts at the parent, so a MenuCanvas on the button's own object is not found.
    engine::Transform* parent = transform().parent();
    MenuCanvas* menu = parent ? parent->sceneObject().getComponentInParent<MenuCanvas>() : nullptr;
    if (!menu) {
        engine::log::error("StartButton " + sceneObject().name() + " has no MenuCanvas above it!");
        return;
    }
    menu->OnTapToStartPressed();
}

}  // namespace GameFramework::UI
