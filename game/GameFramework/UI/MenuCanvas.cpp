#include "GameFramework/UI/MenuCanvas.h"

#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/UI/UIManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/World.h"

namespace GameFramework::UI {

namespace {
constexpr float kStartTransitionSeconds = 0.2f;
constexpr float kInputCheckDelaySeconds = 0.5f;
constexpr float kTutorialTimeoutSeconds = 5.0f;
/// The tutorial hint shows while the level counter is at most this.
constexpr int kLastTutorialLevel = 3;

engine::Routine afterSeconds(float seconds, std::function<void()> call) {
    co_await engine::wait::seconds(seconds);
    call();
}
}  // namespace

void MenuCanvas::onCreate() {
    if (engine::Transform* parent = transform().parent())
        uIAnimator = parent->sceneObject().getComponent<engine::anim::Animator>();
    RefreshActive();
}

void MenuCanvas::onFrame() { RefreshActive(); }

void MenuCanvas::RefreshActive() {
    const LevelManager* level = GameManager::Level();
    active = !(level && level->IsDoingSceneHandling());
}

void MenuCanvas::OnTapToStartPressed() {
    if (!active || hasTappedOnce) return;
    hasTappedOnce = true;
    startRoutine(StartTransition());
}

engine::Routine MenuCanvas::StartTransition() {
    GameManager::StartGame();
    if (auto* animator = uIAnimator.get()) animator->setTrigger("Start Game");
    co_await engine::wait::seconds(kStartTransitionSeconds);

    if (auto* animator = uIAnimator.get()) animator->setBool("Tutorial Section", true);
    const LevelManager* level = GameManager::Level();
    const int counter = level ? level->SuccessfulLevelsPlayed() : 0;
    if (startTutorialAtStart && counter <= kLastTutorialLevel) {
        if (auto* animator = uIAnimator.get()) {
            animator->setTrigger(tutorialTrigger);
            animator->setBool("Turn Off Tutorial", false);
        }
        // On the UI manager: this object hides below, which would end its own routines.
        engine::Ref<MenuCanvas> self(this);
        if (UIManager* ui = uIManager.get()) {
            ui->startRoutine(afterSeconds(kInputCheckDelaySeconds, [self] {
                if (MenuCanvas* menu = self.get()) menu->CheckForInput();
            }));
            ui->startRoutine(afterSeconds(kTutorialTimeoutSeconds, [self] {
                if (MenuCanvas* menu = self.get()) menu->TurnOffTutorial();
            }));
        }
    }

    sceneObject().setActive(false);
    if (UIManager* ui = uIManager.get()) {
        if (!ui->turnOffDebugging) ui->ActivateCanvas(GameCanvas::Debug);
        if (ui->needsHUD) ui->ActivateCanvas(GameCanvas::HUD);
        if (ui->needsShop) ui->ActivateCanvas(GameCanvas::Shop);
        if (ui->needsFunds) ui->ActivateCanvas(GameCanvas::Funds);
    }
}

void MenuCanvas::OnSettingsButtonPressed() {
    if (auto* animator = uIAnimator.get()) animator->setTrigger("Settings Pressed");
}

void MenuCanvas::OnHapticsButtonPressed() {
    hapticsOn = !hapticsOn;
    if (auto* on = hapticsOnIcon.get()) on->setActive(hapticsOn);
    if (auto* off = hapticsOffIcon.get()) off->setActive(!hapticsOn);
    GameManager::SwitchHaptics(hapticsOn);
}

void MenuCanvas::OnSoundButtonPressed() {
    soundOn = !soundOn;
    if (auto* on = soundOnIcon.get()) on->setActive(soundOn);
    if (auto* off = soundOffIcon.get()) off->setActive(!soundOn);
    GameManager::SwitchSound(soundOn);
}

void MenuCanvas::CheckForInput() {
    if (UIManager* ui = uIManager.get()) ui->checkForInput = true;
}

void MenuCanvas::TurnOffTutorial() {
    if (auto* animator = uIAnimator.get()) animator->setBool("Turn Off Tutorial", true);
}

}  // namespace GameFramework::UI
