/*
 * Runs a purchase button whose price is recomputed after each sale from the number of purchases so
 * far. Each frame the button compares that price with the player's funds and sets its cover,
 * colour and widget to match; a click then goes through OnPressActionButton, which counts the
 * valid press and, for the Filled type, moves the bar before it may reach SuccessfulPress. The
 * player reference gates the frame work: until it is found, onFrame does nothing and the button
 * stays in its inactive state, in which clicks are dropped. Deferred callbacks hold a Ref to the
 * button and check it before use, since the button may be destroyed first.
 */
#include "GameFramework/ClickerModule/ActionButton.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "GameFramework/ClickerModule/Eq.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Presentation/AudioComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/Utility/Utils.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace GameFramework::ClickerModule {

namespace {

constexpr const char* kGlowKeyword = "GLOW_ON";
constexpr const char* kOutlineKeyword = "OUTBASE_ON";
constexpr const char* kFadeOutTrigger = "Fade Out";
const glm::vec4 kActiveColour{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kInactiveColour{0.5f, 0.5f, 0.5f, 1.0f};
// Pointer feedback: the icon and the label close up while the button is held.
constexpr glm::vec2 kIconPressed{0.0f, 65.0f};
constexpr glm::vec2 kIconReleased{0.0f, 70.0f};
constexpr glm::vec2 kLabelPressed{0.0f, -55.0f};
constexpr glm::vec2 kLabelReleased{0.0f, -50.0f};

void placeWidget(engine::Component* widget, glm::vec2 anchoredPosition) {
    if (!widget) return;
    if (auto* rect = widget->sceneObject().getComponent<engine::ui::UiRect>()) rect->anchoredPosition = anchoredPosition;
}

}  // namespace

int32_t ActionButton::Cost() const {
    constexpr float kMax = static_cast<float>(std::numeric_limits<int32_t>::max());
    if (!(cost > 0.0f)) return 0;  // also a not-a-number price
    // The limit 2147483647 has no exact float and rounds up to 2147483648, which an int32_t cannot
    // hold. Equality must therefore take the clamped branch too, or the cast would overflow.
    return cost >= kMax ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(cost);
}

float ActionButton::FillAmount() const {
    // Guards the division; a not-a-number maximum also lands here. Otherwise 25 of 100 gives 0.25,
    // and 120 of 100 is held at 1.
    if (!(maxValue_ > 0.0f)) return 0.0f;
    return std::clamp(currentValue_ / maxValue_, 0.0f, 1.0f);
}

bool ActionButton::FindPlayer() {
    if (pcRef.get()) return true;
    LevelManager* level = GameManager::Level();
    if (PlayerController* player = level ? level->playerController.get() : nullptr) pcRef = player;
    return pcRef.get() != nullptr;
}

void ActionButton::onCreate() {
    FindPlayer();
    if (auto* entity = sceneObject().getComponent<EC::Entity>()) {
        engine::Ref<ActionButton> self(this);
        entity->onEntityInitComplete.addListener([self](EC::Entity* e) {
            if (ActionButton* b = self.get(); b && e) b->audioComponent = e->GetEntityComponent<EC::AudioComponent>();
        });
    }
    if (engine::ui::UiButton* widget = button.get()) {
        engine::Ref<ActionButton> self(this);
        widget->addClickListener([self] {
            if (ActionButton* b = self.get()) b->OnPressActionButton();
        });
    }
    SetSelectionKeywords(false);
    if (engine::ui::UiSlider* bar = actionBar.get()) bar->setValue(0.0f);
    // Must come before the division below and the modulo in OnPressActionButton: a count of 0 from
    // data would divide by zero in both.
    fillCount = std::max(fillCount, 1);  // a fill needs at least one press
    deltaFill = 1.0f / static_cast<float>(fillCount);
    if (engine::ui::UiText* label = actionName.get()) label->text = text;
    if (engine::ui::UiImage* fill = fillImage.get()) fill->fillAmount = FillAmount();
    UpdateCostText();
    // The look of the state the button starts in (not affordable until a frame says otherwise),
    // so a cover left visible or hidden in data cannot disagree with isButtonActive.
    ShowActive(false);
}

void ActionButton::onStart() {
    if (FindPlayer() || reportedMissingPlayer_) return;
    reportedMissingPlayer_ = true;
    engine::log::error("PlayerController is required for ActionButton to work!");
}

void ActionButton::UpdateCostText() {
    // The curve is asked for the next purchase, counted from 1: with no purchases made it prices
    // number 1, after three it prices number 4.
    cost = Eq::Get(eqIdx, successfulPressCount + 1);
    if (engine::ui::UiText* text = costText.get()) text->text = Utility::Utils::NicifyNumber(cost);
}

void ActionButton::onFrame() {
    PlayerController* player = pcRef.get();
    if (!player) return;  // inert: there is no one to charge
    if (engine::ui::UiText* label = actionName.get(); label && label->text != text) label->text = text;
    if (engine::ui::UiImage* fill = fillImage.get()) fill->fillAmount = FillAmount();
    ApplyAffordability();
}

// Needs a non-null player, which onFrame has checked before calling. The last line runs after
// ActivateButton or DeactivateButton because ShowActive sets the widget from affordability alone;
// the action's own interactability has to be combined in afterwards.
void ActionButton::ApplyAffordability() {
    PlayerController* player = pcRef.get();
    if (cost <= static_cast<float>(player->Funds()))
        ActivateButton();
    else
        DeactivateButton();
    // The widget takes presses only when both the action and the price allow them.
    if (engine::ui::UiButton* widget = button.get()) widget->setInteractable(interactable_ && isButtonActive);
}

// Acts only on a change of state, so the cover and colour are not rewritten every frame.
void ActionButton::ActivateButton() {
    if (!isButtonActive) ShowActive(true);
}

void ActionButton::DeactivateButton() {
    if (isButtonActive) ShowActive(false);
}

void ActionButton::ShowActive(bool active) {
    if (engine::SceneObject* c = cover.get()) c->setActive(!active);
    if (engine::ui::UiButton* widget = button.get()) widget->setInteractable(active);
    if (engine::ui::UiImage* bg = bgImage.get()) bg->color = active ? kActiveColour : kInactiveColour;
    isButtonActive = active;
}

void ActionButton::OnPressActionButton() {
    // isButtonActive dates from the last frame that checked the price. Funds may have been spent
    // since, so the price is compared again below before the press counts as valid.
    if (!isButtonActive) return;
    PlayerController* player = pcRef.get();
    if (player && cost > static_cast<float>(player->Funds())) {
        onNotEnoughCurrency.invoke();
        return;
    }
    ++validPressCount;
    onValidPress.invoke();
    if (actionButtonType == ActionButtonType::Filled) {
        // With fillCount 4 the step is 0.25, so presses one to four show 0.25, 0.5, 0.75 and 1.
        // Whether the bar is full is decided by the press count, not by the bar's value, so
        // rounding in the steps cannot shift the filling press.
        if (engine::ui::UiSlider* bar = actionBar.get())
            bar->setValue(bar->value + deltaFill);
        else
            engine::log::error("Action Button Type is Filled but slider reference is null! In ActionButton, " +
                               sceneObject().name() + "!");
        // Every fillCount-th valid press fills the bar, so the button fills again and again.
        if (validPressCount % fillCount == 0) {
            if (engine::ui::UiSlider* bar = actionBar.get()) bar->setValue(0.0f);
            if (onlyPressWhenFilled) SuccessfulPress();
        }
        // Runs on every valid Filled press, not just the filling one. A purchase made just above
        // has already raised the count, so that press picks the next entry: the first purchase by
        // filling invokes entry 1, while the presses before it invoked entry 0.
        if (successfulPressCount >= 0 && static_cast<size_t>(successfulPressCount) < eventsToCallOnFillIdx.size())
            eventsToCallOnFillIdx[static_cast<size_t>(successfulPressCount)].invoke();
        // The filling press has already made its purchase above; falling through would charge it
        // twice and would turn every partial press into a purchase.
        if (onlyPressWhenFilled) return;
    }
    SuccessfulPress();
}

void ActionButton::SuccessfulPress() {
    // Checked before anything counts: a purchase that runs no action must cost nothing.
    if (performCheck_ && !performCheck_()) return;
    // The price is taken before the listeners run, so a listener that changes cost does not alter
    // what this purchase is charged. The next price is computed only after the count has gone up.
    const int32_t price = Cost();
    ++successfulPressCount;
    onSuccessfulPress.invoke();
    if (PlayerController* player = pcRef.get(); player && price > 0) player->DeductFunds(price);
    UpdateCostText();
}

void ActionButton::SetPressString(engine::ui::UiText* text) const {
    if (text) text->text = std::to_string(validPressCount);
}

void ActionButton::onPointerDown(engine::ui::PointerEvent&) {
    placeWidget(actionIcon.get(), kIconPressed);
    placeWidget(actionName.get(), kLabelPressed);
}

void ActionButton::onPointerUp(engine::ui::PointerEvent&) {
    placeWidget(actionIcon.get(), kIconReleased);
    placeWidget(actionName.get(), kLabelReleased);
}

void ActionButton::SetSelectionKeywords(bool on) {
    for (const char* keyword : {kGlowKeyword, kOutlineKeyword}) {
        if (on)
            buttonIconMaterialReference.enableKeyword(keyword);
        else
            buttonIconMaterialReference.disableKeyword(keyword);
    }
}

// Both changes are relative to the current position and scale, so each SelectButton needs one
// matching DeselectButton. Selecting twice in a row would raise the button by 300 units instead of
// 150.
void ActionButton::MoveButton(float raise, float scale) {
    if (auto* rect = sceneObject().getComponent<engine::ui::UiRect>()) rect->anchoredPosition.y += raise;
    transform().setLocalScale(transform().localScale() + glm::vec3(scale));
}

void ActionButton::SelectButton() {
    if (EC::AudioComponent* audio = audioComponent.get()) audio->PlayAudio(kSelectClip, false, 1.0f);
    SetSelectionKeywords(true);
    MoveButton(kSelectRaise, scaleModificationAmountOnSelect);
}

void ActionButton::DeselectButton() {
    SetSelectionKeywords(false);
    MoveButton(-kSelectRaise, -scaleModificationAmountOnSelect);
}

void ActionButton::StartDestruction() {
    float delay = kDestructionDelay;
    if (auto* animator = sceneObject().getComponent<engine::anim::Animator>()) {
        animator->setTrigger(kFadeOutTrigger);
        // One second is added per playing clip, whatever its length: two clips give 0.5 + 2 = 2.5
        // seconds.
        delay += static_cast<float>(animator->playingClipCount(0));
    }
    SetSelectionKeywords(false);
    engine::Ref<ActionButton> self(this);
    // The reference and the delay are passed as parameters because a coroutine copies those into
    // its own frame. Captures would live in the temporary lambda, which is gone by the time the
    // wait ends.
    startRoutine([](engine::Ref<ActionButton> button, float seconds) -> engine::Routine {
        co_await engine::wait::seconds(seconds);
        if (ActionButton* b = button.get()) b->DealWithInvalidation();
    }(self, delay));
}

void ActionButton::DealWithInvalidation() { world().destroy(&sceneObject()); }

}  // namespace GameFramework::ClickerModule
