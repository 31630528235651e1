/*
 * Projects a world point through the main camera and writes the result to the element's rect. The
 * target is settled at start, while the rect, camera, canvas and input are looked up on every
 * pass, which changes nothing if one is missing.
 */
#include "Widgets/ScreenAnchor.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

void ScreenAnchor::onStart() {
    if (!target.get()) {
        const auto* canvas = sceneObject().getComponentInParent<engine::ui::Canvas>();
        // Takes the canvas's parent, because following the canvas itself would tie the element to
        // its own holder.
        engine::Transform* holder = canvas ? canvas->transform().parent() : nullptr;
        if (holder) target = &holder->sceneObject();
    }
    Follow();
}

// After the frame: the fighters have moved and the camera has followed by then.
void ScreenAnchor::onAfterFrame() { Follow(); }

void ScreenAnchor::Follow() {
    engine::SceneObject* followed = target.get();
    auto* rect = sceneObject().getComponent<engine::ui::UiRect>();
    engine::render::CameraComponent* camera = engine::render::CameraComponent::main(world());
    const auto* canvas = sceneObject().getComponentInParent<engine::ui::Canvas>();
    const auto* input = world().system<engine::input::InputSystem>();
    if (!followed || !rect || !camera || !canvas || !input) return;
    const glm::vec3 screen = camera->worldToScreenPoint(followed->transform().position() + worldOffset);
    const bool visible = screen.z > 0.0f;
    // Switches the graphics on this object, not the object itself, which stays active; graphics on
    // children are not touched.
    for (const auto& c : sceneObject().components())
        if (auto* graphic = engine::cachedCast<engine::ui::UiGraphic>(c.get())) graphic->setEnabled(visible);
    if (!visible) return;
    // With a scale of 2, pixel (400, 300) becomes (200, 150) in canvas units.
    const float scale = canvas->computeScaleFactor(glm::vec2(input->state().screenSize()));
    rect->anchoredPosition = glm::vec2(screen.x, screen.y) / scale;
}
