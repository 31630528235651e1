#include "GameFramework/ClickerModule/Action.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "GameFramework/Core/GameContext.h"

namespace GameFramework::ClickerModule {

namespace {
constexpr float kDefaultMaxAmountPerLevel = 100.0f;  // amount units per max-amount level
constexpr float kDefaultRechargeSeconds = 10.0f;     // refill time at recharge level 1
constexpr float kVisualFollowRate = 10.0f;           // per second; the display closes 10 × dt of the gap
}  // namespace

Action::Action(std::string name, IActionButton* actionButton, Condition uiActivationCondition, LevelFunction getMaxAmount,
               LevelFunction getRechargeRate, PerformFunction performAction, Condition isInteractable)
    : Name(std::move(name)),
      UIActivationCondition(std::move(uiActivationCondition)),
      PerformAction(std::move(performAction)),
      GetMaxAmount(std::move(getMaxAmount)),
      GetRechargeRate(std::move(getRechargeRate)),
      IsInteractable(std::move(isInteractable)),
      actionButton_(actionButton) {
    if (!UIActivationCondition) UIActivationCondition = [] { return true; };
    if (!PerformAction)
        PerformAction = [](Action* action) {
            if (action) action->CurrentAmount = 0.0f;
            return true;
        };
    if (!GetMaxAmount) GetMaxAmount = [](float level) { return level * kDefaultMaxAmountPerLevel; };
    if (!GetRechargeRate) GetRechargeRate = [](float level) { return kDefaultRechargeSeconds / level; };
    if (!IsInteractable) IsInteractable = [] { return true; };
    if (IActionButton* button = actionButton_.get()) {
        pressSubscription_ = button->OnSuccessfulPress().addListener([this] { Perform(); });
        button->SetPerformCheck([this] { return WouldPerform(); });
        actionButtonInteractable = button->Interactable();
    }
    Reset();
}

Action::~Action() { LeaveButton(); }

engine::EventHook<bool>& Action::onAnyActionComplete() { return GameContext::Current().onAnyActionComplete; }

void Action::LeaveButton() {
    if (pressSubscription_ == 0) return;
    if (IActionButton* button = actionButton_.get()) {
        button->OnSuccessfulPress().removeListener(pressSubscription_);
        button->SetPerformCheck({});
    }
    pressSubscription_ = 0;
}

bool Action::IsValid() const {
    // An action whose functions belong to a destroyed owner must not call them any more.
    return !invalidated_ && (!descriptionOwner_.isSet() || descriptionOwner_.get());
}

void Action::SetDescriptionOwner(engine::Component* owner) { descriptionOwner_ = owner; }

float Action::MaxAmount() const { return IsValid() ? GetMaxAmount(MaxAmount_Level) : 0.0f; }

float Action::RechargeRate() const { return IsValid() ? GetRechargeRate(RechargeRate_Level) : 0.0f; }

bool Action::WouldPerform() const { return IsValid() && !performingAction && CanPerform(); }

void Action::Reset() { CurrentAmount = VisualAmount = MaxAmount(); }

void Action::InitActionUI() {
    IActionButton* button = actionButton_.get();
    if (!button) {
        engine::log::error("Action Button Reference is not set in Idle Action.");
        return;
    }
    actionButton_.component()->sceneObject().setActive(UIActivationCondition());
}

bool Action::CanPerform() const { return CurrentAmount >= MaxAmount(); }

void Action::Perform() {
    // A perform function that presses the button again (through a hook) must not recurse.
    if (!WouldPerform()) return;
    performingAction = true;
    OnActionComplete(PerformAction(this));
}

void Action::OnActionComplete(bool wasActionSuccessful) {
    performingAction = false;
    onAnyActionComplete().invoke(wasActionSuccessful);
    if (destroyOnPerform) InvalidateAction();
}

void Action::InvalidateAction() {
    if (invalidated_) return;
    invalidated_ = true;
    OnActionDestroy.invoke();
    IActionButton* button = actionButton_.get();
    LeaveButton();
    if (button) button->StartDestruction();
}

bool Action::IsActionInteractable() const { return CanPerform() && !performingAction && IsInteractable(); }

void Action::UpdateAction() {
    const engine::World* world = engine::World::current();
    UpdateAction(world ? world->time().deltaTime : 0.0f);
}

void Action::UpdateAction(float dt) {
    if (!IsValid()) return;
    const float max = MaxAmount();
    const float refillSeconds = RechargeRate() * RechargeRate_Modifier;
    // A refill time of zero or less (or not a number) fills the meter at once rather than
    // dividing by it: the meter would otherwise become infinite or NaN and never compare full.
    if (refillSeconds > 0.0f)
        CurrentAmount += max / refillSeconds * dt;
    else
        CurrentAmount = max;
    // Reaching the maximum counts as full: with refill times that are a whole number of frames
    // the automatic action then performs once per refill period, not one frame late.
    if (CurrentAmount >= max) {
        CurrentAmount = max;
        if (automaticallyPerformAction) Perform();
    }
    VisualAmount += (CurrentAmount - VisualAmount) * std::clamp(dt * kVisualFollowRate, 0.0f, 1.0f);

    if (!IsValid()) return;  // performed with destroyOnPerform
    IActionButton* button = actionButton_.get();
    if (!button) return;
    const bool interactable = IsActionInteractable();
    if (interactable != actionButtonInteractable) {
        actionButtonInteractable = interactable;
        OnActionInteractionStateChanged.invoke(interactable);
    }
    button->SetMaxValue(max);
    button->SetInteractable(actionButtonInteractable);
    button->SetCurrentValue(VisualAmount);
    button->SetText(Name);
}

}  // namespace GameFramework::ClickerModule
