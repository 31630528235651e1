/*
 * Builds the player's action list once, then initialises the actions on creation and ticks them on
 * each unpaused frame. The optional list carries the state: absent means nothing was configured
 * and gets reported, while a present but empty list is valid and does nothing. Upgrades and
 * payouts address an action by its position and share one lookup that logs a bad index.
 */
#include "GameFramework/ClickerModule/ClickerController.h"

#include <cmath>
#include <limits>
#include <string>

#include "GameFramework/ClickerModule/ActionButton.h"
#include "GameFramework/ClickerModule/ActionDescription.h"
#include "GameFramework/GameManager.h"
#include "engine/core/Log.h"

namespace GameFramework::ClickerModule {

namespace {

// Clamps before casting, since converting an out-of-range float to an integer is undefined in C++.
// As a float the int32 maximum rounds up to 2147483648, so the test must be >= to catch that
// value; the next float below it, 2147483520, converts exactly. NaN gives 0, and 12.9 gives 12.
int32_t toInt32(float value) {
    constexpr float kMax = static_cast<float>(std::numeric_limits<int32_t>::max());
    constexpr float kMin = static_cast<float>(std::numeric_limits<int32_t>::min());
    if (std::isnan(value)) return 0;
    if (value >= kMax) return std::numeric_limits<int32_t>::max();
    if (value <= kMin) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

ClickerController::ClickerController() {
    funds = 100;
    defaultFunds = 100;
    playHapticsOnFundsChange = true;
}

// The sign of idx is tested before the cast to size_t, which would turn -1 into a huge position. A
// null entry inside the list also comes back as null.
Action* ClickerController::GetIdleAction(int idx) const {
    if (!actions || idx < 0 || static_cast<size_t>(idx) >= actions->size()) return nullptr;
    return (*actions)[static_cast<size_t>(idx)].get();
}

float ClickerController::GetIdleActionMaxAmount(const Action* ia) { return ia ? ia->MaxAmount() : 0.0f; }
float ClickerController::GetIdleActionRechargeRate(const Action* ia) { return ia ? ia->RechargeRate() : 0.0f; }
int32_t ClickerController::GetIdleActionMaxAmountInt(const Action* ia) { return toInt32(GetIdleActionMaxAmount(ia)); }
int32_t ClickerController::GetIdleActionRechargeRateInt(const Action* ia) { return toInt32(GetIdleActionRechargeRate(ia)); }

// The operation text completes the sentence "Cannot ... as there is no action"; callers skip their
// change on the null result.
Action* ClickerController::UpgradeTarget(int idx, const char* operation) const {
    Action* action = GetIdleAction(idx);
    if (!action)
        engine::log::error(std::string("Cannot ") + operation + " as there is no action at index " + std::to_string(idx) +
                           " on " + sceneObject().name() + "! In ClickerController.");
    return action;
}

void ClickerController::IncrementActionMaxAmtLevel(int idx) {
    if (Action* action = UpgradeTarget(idx, "increment the max amount level")) action->MaxAmount_Level += 1.0f;
}

void ClickerController::IncrementActionRechargeLevel(int idx) {
    if (Action* action = UpgradeTarget(idx, "increment the recharge level")) action->RechargeRate_Level += 1.0f;
}

void ClickerController::AddActionAmountToFunds(int idx) {
    if (Action* action = UpgradeTarget(idx, "add an action's amount to the funds")) AddFunds(GetIdleActionMaxAmountInt(action));
}

void ClickerController::BuildActionsFromButtons() {
    // A list supplied earlier wins, so subclasses or code can fill it before onCreate reaches this
    // step.
    if (actions) return;
    ActionList built;
    for (const engine::Ref<ActionButton>& ref : actionButtons) {
        ActionButton* button = ref.get();
        ActionDescription* description = button ? button->Description() : nullptr;
        if (!description) continue;
        // Binds the button only when the description names none, so a button chosen in data is
        // kept.
        if (!description->actionButton.isSet()) description->SetActionButton(button);
        std::shared_ptr<Action> action = CreateAction(*description);
        action->SetDescriptionOwner(button);  // the description dies with its button
        built.push_back(std::move(action));
    }
    // When no button yields an action the list stays absent, so InitActions and onFrame report it.
    if (!built.empty()) actions = std::move(built);
}

void ClickerController::BuildActionsFromDescriptions(const std::vector<ActionDescription*>& descriptions) {
    if (actions) return;
    ActionList built;
    built.reserve(descriptions.size());
    for (ActionDescription* description : descriptions) {
        if (!description) continue;
        std::shared_ptr<Action> action = CreateAction(*description);
        action->SetDescriptionOwner(this);
        built.push_back(std::move(action));
    }
    // Unlike the button path, this stores the list even when it is empty, which counts as
    // configured.
    actions = std::move(built);
}

void ClickerController::InitActionUIs() {
    if (!actions) return;
    for (const auto& action : *actions)
        if (action) action->InitActionUI();
}

void ClickerController::InitActions() {
    if (!actions) {
        engine::log::error("Cannot init actions as 'actions' was null in InitActions! In ClickerController.");
        return;
    }
    InitActionUIs();
}

bool ClickerController::UpdateActions() {
    if (!actions) return false;
    // By index, holding each action: a perform hook may replace the list (a checkpoint's
    // rollback) while it is walked.
    for (size_t i = 0; actions && i < actions->size(); ++i)
        if (std::shared_ptr<Action> action = (*actions)[i]) action->UpdateAction();
    // True means a list existed at the start, even if a hook removed it during the walk.
    return true;
}

void ClickerController::ResetActions() {
    if (!actions) return;
    for (const auto& action : *actions)
        if (action) action->Reset();
}

void ClickerController::onCreate() {
    PlayerController::onCreate();
    // Building must precede InitActions, which logs an error while the list is absent.
    BuildActionsFromButtons();
    InitActions();
}

void ClickerController::onFrame() {
    PlayerController::onFrame();
    // A pause stops only the actions; the base controller's frame has already run.
    if (GameManager::IsGamePaused()) return;
    if (!UpdateActions())
        engine::log::error("Cannot update actions as 'actions' was null in Update! In ClickerController.");
}

}  // namespace GameFramework::ClickerModule
