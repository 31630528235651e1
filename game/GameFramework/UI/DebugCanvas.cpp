/*
 * Switches a hand pointer on or off when the overlay is enabled, then moves it each frame through
 * the free functions shared with HandPointer.
 */
#include "GameFramework/UI/DebugCanvas.h"

#include "GameFramework/GameManager.h"
#include "GameFramework/UI/UIManager.h"
#include "GameFramework/UI/HandPointer.h"

namespace GameFramework::UI {

void DebugCanvas::onEnable() {
    // A missing UI manager counts as pointer not wanted, so the pointer is hidden.
    const UIManager* ui = uIManager.get();
    if (ui && ui->wantPointerActive) {
        if (auto* p = handPointer.get()) p->setActive(true);
        if (auto* n = handPointerNormal.get()) n->setActive(true);
    } else {
        if (auto* p = handPointer.get()) p->setActive(false);
        if (auto* pressed = handPointerPressed.get()) pressed->setActive(false);
    }
}

void DebugCanvas::onFrame() {
    if (engine::SceneObject* pointer = handPointer.get()) FollowFirstTouch(*pointer);
}

void DebugCanvas::OnPauseButtonPressed() {
    // Without a UI manager no pause screen appears, yet the game still pauses.
    if (UIManager* ui = uIManager.get()) ui->ActivateCanvas(GameCanvas::Pause);
    GameManager::PauseGame();
}

void DebugCanvas::ChangePointerIcon(engine::render::TextureHandle normal, engine::render::TextureHandle pressed) {
    SetPointerPictures(handPointerNormal.get(), handPointerPressed.get(), normal, pressed);
}

}  // namespace GameFramework::UI
