#pragma once
// A clicker action: a meter that refills over time up to a maximum and, once full, can be
// performed (by its button or automatically), which usually empties it again.
//
// The maximum and the refill time come from functions of two upgrade levels:
//   MaxAmount   = GetMaxAmount(MaxAmount_Level)       (amount units, > 0 for a useful action)
//   RechargeRate = GetRechargeRate(RechargeRate_Level) (seconds for an empty meter to fill)
// Each frame the meter gains MaxAmount / (RechargeRate · RechargeRate_Modifier) · frame time.
//
// Lifetime: an action subscribes to its button's press hook and unsubscribes when destroyed or
// invalidated, so either may go first. Functions copied from a description may call into that
// description (a linear description evaluates its own equations): keep the description alive
// as long as the action, invalidate the action first, or name the component that owns the
// description (SetDescriptionOwner) so the action turns inert when it goes. An invalidated action
// is inert: it no longer refills, performs or calls its functions.
//
// With a button, the action answers the button's perform check: a purchase on the button buys
// only while Perform() would run.
//
// Actions are shared by reference between a controller's list and its checkpoint copy; they are
// neither copied nor moved (the button's hook holds this address).

#include <functional>
#include <string>

#include "GameFramework/ClickerModule/ActionButtonLink.h"
#include "engine/core/Delegate.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"

namespace GameFramework::ClickerModule {

class Action {
public:
    using Condition = std::function<bool()>;
    using LevelFunction = std::function<float(float level)>;
    using PerformFunction = std::function<bool(Action* action)>;

    /// Missing functions get the defaults: shown and interactable always, maximum level × 100,
    /// refill time 10 / level seconds, perform empties the meter and succeeds. With a button,
    /// Perform is added to its press hook. Ends with Reset() (the meter starts full).
    Action(std::string name, IActionButton* actionButton = nullptr, Condition uiActivationCondition = {},
           LevelFunction getMaxAmount = {}, LevelFunction getRechargeRate = {}, PerformFunction performAction = {},
           Condition isInteractable = {});
    ~Action();
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // ---- State -----------------------------------------------------------------------------
    float MaxAmount_Level = 1.0f;        ///< level fed to GetMaxAmount, >= 1 in practice
    float RechargeRate_Level = 1.0f;     ///< level fed to GetRechargeRate, >= 1 in practice
    float RechargeRate_Modifier = 1.0f;  ///< factor on the refill time; below 1 refills faster
    float CurrentAmount = 0.0f;          ///< meter, 0..MaxAmount
    float VisualAmount = 0.0f;           ///< smoothed meter for display
    std::string Name;
    Condition UIActivationCondition;
    PerformFunction PerformAction;
    LevelFunction GetMaxAmount;
    LevelFunction GetRechargeRate;
    Condition IsInteractable;
    bool performingAction = false;  ///< true while PerformAction runs
    bool automaticallyPerformAction = false;
    bool destroyOnPerform = false;
    bool actionButtonInteractable = true;  ///< last interactability pushed to the button

    /// One hook for all actions of the current world (GameContext.h): invoked with the success
    /// of every completed action.
    static engine::EventHook<bool>& onAnyActionComplete();
    engine::EventHook<bool> OnActionInteractionStateChanged;
    engine::EventHook<> OnActionDestroy;

    // ---- Reads -----------------------------------------------------------------------------
    /// 0 once the action is invalidated (its functions are not called any more).
    float MaxAmount() const;
    float RechargeRate() const;
    IActionButton* ActionButton() const { return actionButton_.get(); }
    bool AutomaticallyPerformAction() const { return automaticallyPerformAction; }
    void SetAutomaticallyPerformAction(bool value) { automaticallyPerformAction = value; }
    bool DestroyOnPerform() const { return destroyOnPerform; }
    void SetDestroyOnPerform(bool value) { destroyOnPerform = value; }
    /// False once invalidated, or once the owner set by SetDescriptionOwner is destroyed.
    bool IsValid() const;
    /// The component that owns the description whose functions this action calls (a button
    /// holding its description); once it is destroyed the action is inert.
    void SetDescriptionOwner(engine::Component* owner);

    // ---- Operations ------------------------------------------------------------------------
    /// Fills the meter: CurrentAmount = VisualAmount = MaxAmount.
    void Reset();
    /// Shows or hides the button's object by UIActivationCondition; without a button logs an
    /// error (the action still works, undisplayed).
    void InitActionUI();
    /// The meter is full.
    bool CanPerform() const;
    /// Performs when the meter is full (and the action valid); otherwise does nothing.
    void Perform();
    void OnActionComplete(bool wasActionSuccessful);
    /// Invokes OnActionDestroy, leaves the button's hook and starts the button's destruction.
    void InvalidateAction();
    bool IsActionInteractable() const;
    /// Perform() would run now: valid, full and not already performing.
    bool WouldPerform() const;
    void SetupAutomaticAction(bool value) { automaticallyPerformAction = value; }
    /// One frame at the world's scaled frame time.
    void UpdateAction();
    /// One frame of `dt` scaled seconds (>= 0).
    void UpdateAction(float dt);

private:
    void LeaveButton();

    ActionButtonLink actionButton_;
    engine::Ref<engine::Component> descriptionOwner_;
    engine::SubscriptionId pressSubscription_ = 0;
    bool invalidated_ = false;
};

}  // namespace GameFramework::ClickerModule
