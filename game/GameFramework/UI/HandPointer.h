#pragma once
// An on-screen hand that follows the finger, for recorded footage and tutorials. When enabled it
// shows the normal picture; every frame with a touch it moves `handPointer` to the first touch
// (screen plane, depth 0). Frames without a touch leave it where it is.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderHandles.h"

class HandPointer : public engine::Component {
public:
    engine::Ref<engine::SceneObject> handPointer;
    engine::Ref<engine::SceneObject> handPointerNormal;
    engine::Ref<engine::SceneObject> handPointerPressed;

    void onEnable() override;
    void onFrame() override;

    /// Sets the pictures of the normal and pressed images when both objects exist.
    void ChangePointerIcon(engine::render::TextureHandle normal, engine::render::TextureHandle pressed);
};

/// Puts `object` at `pixel` (screen pixels, origin bottom-left): through its UiRect inside the
/// nearest laid-out ancestor rectangle when it has one, else at world (x, y, 0).
void PlaceAtScreenPoint(engine::SceneObject& object, glm::vec2 pixel);
/// PlaceAtScreenPoint at the first touch of this frame; nothing without a touch.
void FollowFirstTouch(engine::SceneObject& object);
/// The pictures of two pointer images, set only when both objects exist.
void SetPointerPictures(engine::SceneObject* normalImage, engine::SceneObject* pressedImage,
                        engine::render::TextureHandle normal, engine::render::TextureHandle pressed);
