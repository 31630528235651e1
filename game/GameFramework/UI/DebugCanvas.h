#pragma once
// The debug overlay shown during play: the pause button and the on-screen hand pointer for
// recorded footage. When enabled, with the UI manager's wantPointerActive it shows the pointer
// (normal picture); otherwise it hides it. Every frame with a touch it moves the pointer to the
// first touch; frames without a touch leave it where it is.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderHandles.h"

namespace GameFramework::UI {

class UIManager;

class DebugCanvas : public engine::Component {
public:
    engine::Ref<UIManager> uIManager;
    engine::Ref<engine::SceneObject> handPointer;
    engine::Ref<engine::SceneObject> handPointerNormal;
    engine::Ref<engine::SceneObject> handPointerPressed;

    void onEnable() override;
    void onFrame() override;

    /// Shows the pause screen, then pauses the game.
    void OnPauseButtonPressed();
    /// Sets the pictures of the normal and pressed pointer images when both exist.
    void ChangePointerIcon(engine::render::TextureHandle normal, engine::render::TextureHandle pressed);
};

}  // namespace GameFramework::UI
