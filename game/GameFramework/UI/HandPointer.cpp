/*
 * Moves a scene object to the first touch by converting screen pixels into the coordinates its
 * parent uses. The component forwards to free functions that take plain objects, so DebugCanvas
 * shares the same placement and picture code.
 */
#include "GameFramework/UI/HandPointer.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

void HandPointer::onEnable() {
    if (auto* normal = handPointerNormal.get()) normal->setActive(true);
}

void HandPointer::onFrame() {
    if (engine::SceneObject* pointer = handPointer.get()) FollowFirstTouch(*pointer);
}

void HandPointer::ChangePointerIcon(engine::render::TextureHandle normal, engine::render::TextureHandle pressed) {
    SetPointerPictures(handPointerNormal.get(), handPointerPressed.get(), normal, pressed);
}

void PlaceAtScreenPoint(engine::SceneObject& object, glm::vec2 pixel) {
    auto* rect = object.getComponent<engine::ui::UiRect>();
    // An object without a UiRect has no layout to go through, so the pixel values become its world
    // position directly.
    if (!rect) {
        object.transform().setPosition(glm::vec3(pixel, 0.0f));
        return;
    }
    engine::ui::PixelRect parentRect;
    glm::vec2 units(1.0f);
    engine::Transform* parent = object.transform().parent();
    // The search starts at the parent, so the object's own rectangle is never taken as its
    // reference.
    engine::ui::UiRect* parentUi = parent ? parent->sceneObject().getComponentInParent<engine::ui::UiRect>() : nullptr;
    if (parentUi) {
        parentRect = parentUi->screenRect();
        units = parentUi->unitScale();
    } else {
        engine::World& world = object.world();
        const glm::vec2 screen = engine::ui::UiSystem::of(world).screenSize();
        parentRect.max = screen;
        auto* canvas = parent ? parent->sceneObject().getComponentInParent<engine::ui::Canvas>() : nullptr;
        // With no rectangle above, the whole screen is the reference, scaled by the canvas factor,
        // or 1 without a canvas.
        units = glm::vec2(canvas ? canvas->computeScaleFactor(screen) : 1.0f);
    }
    // Also guards the division below; the object keeps its old anchors and position.
    if (units.x <= 0.0f || units.y <= 0.0f) return;  // nothing laid out yet
    // Both anchors go to the parent's lower-left corner, making anchoredPosition an offset from
    // it. Pixel (500, 300) with a parent minimum of (100, 100) and scale 2 gives (200, 100).
    rect->anchorMin = glm::vec2(0.0f);
    rect->anchorMax = glm::vec2(0.0f);
    rect->anchoredPosition = (pixel - parentRect.min) / units;
}

void FollowFirstTouch(engine::SceneObject& object) {
    const auto* input = object.world().system<engine::input::InputSystem>();
    if (!input || input->state().touchCount() == 0) return;
    PlaceAtScreenPoint(object, input->state().touch(0).position);
}

void SetPointerPictures(engine::SceneObject* normalImage, engine::SceneObject* pressedImage,
                        engine::render::TextureHandle normal, engine::render::TextureHandle pressed) {
    // One missing object leaves both pictures unchanged.
    if (!normalImage || !pressedImage) return;
    if (auto* image = normalImage->getComponent<engine::ui::UiImage>()) image->texture = normal;
    if (auto* image = pressedImage->getComponent<engine::ui::UiImage>()) image->texture = pressed;
}
